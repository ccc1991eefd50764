// The shell: the console, the main window and the road from start-up to a live edit.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "core/qtcompat.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "link/usbbus.h"
#include "params/effectcatalogue.h"
#include "params/parcol.h"
#include "tests/support/dockfixture.h"
#include "tests/support/fulldisk.h"

#include <QAction>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace
{

// Collects the colour editors under the host view shown at the moment, at any depth. Without a
// host view the list is empty, so callers check that before they take first(). The pointers belong
// to that view and die with it, so ask again after a view change.
QVector<ParColForm *> editorsOf(MainWindow *window)
{
    QVector<ParColForm *> editors;
    if (window->hostView()) {
        for (ParColForm *editor : window->hostView()->findChildren<ParColForm *>()) {
            editors.append(editor);
        }
    }
    return editors;
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot ending in _data supplies
// the rows for the test of the same name. Each test builds its own dock, window fixture or
// process, so nothing carries over from one to the next.
class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void consoleKeepsTheLast1000Blocks();
    void consoleIsReadOnly();
    void windowWithoutModule();
    void startUpRoadReachesTheEditor();
    void hostViewReplacementAndRemoval();
    void sliderMoveReachesTheModule();
    void moduleChangeMovesTheSlider();
    void reloadFollowsTheViewSwitchedOnTheModule();
    void editorFollowsTheModulesOwnViewSwitch_data();
    void editorFollowsTheModulesOwnViewSwitch();
    void unplugRemovesTheEditor();
    void failedEditClosesAfterTheEditorReturns();
    void programsAnswerWithoutADisplay_data();
    void programsAnswerWithoutADisplay();
    void demoRefusesAModuleOfNoKind_data();
    void demoRefusesAModuleOfNoKind();
    void demoScreenshotNotWritten_data();
    void demoScreenshotNotWritten();
};

// Fills the console exactly to its limit, then one step over. The caption and the numbers 1 to 999
// make 1000 blocks, so the caption is still first at that point.
void TestApp::consoleKeepsTheLast1000Blocks()
{
    ConsoleDock dock;
    dock.appendLine(QStringLiteral("caption"));
    for (int i = 1; i <= 999; ++i) {
        dock.appendLine(QString::number(i));
    }
    QCOMPARE(dock.lines().size(), 1000);
    QCOMPARE(dock.lines().first(), QStringLiteral("caption"));
    // One call with a line break adds two blocks. That would make 1002, so the two oldest, the
    // caption and "1", go and "2" becomes the first line.
    dock.appendLine(QStringLiteral("two\nblocks"));
    QCOMPARE(dock.lines().size(), 1000);
    QCOMPARE(dock.lines().first(), QStringLiteral("2"));
    QCOMPARE(dock.lines().last(), QStringLiteral("blocks"));
}

void TestApp::consoleIsReadOnly()
{
    ConsoleDock dock;
    auto *text = dock.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"));
    QVERIFY(text->isReadOnly());
    QVERIFY(!text->isUndoRedoEnabled());
    QCOMPARE(dock.windowTitle(), QStringLiteral("Log")); // as the View menu names it
}

void TestApp::windowWithoutModule()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    MainWindow *window = f.window;
    // 900 x 768 where the screen holds it, less on a smaller one (the offscreen screen of
    // the tests is 800 x 600).
    const QSize available = window->screen()->availableGeometry().size();
    // The limits leave some room around 900 x 768, so the exact size is asked for only where it
    // surely fits.
    if (available.width() >= 1000 && available.height() >= 900) {
        QCOMPARE(window->size(), QSize(900, 768));
    } else {
        // Each side is judged alone: it has its full size or comes within 50 pixels of the space
        // available. With 800 x 600 available, the width must lie in 751 to 800 and the height in
        // 551 to 600.
        QVERIFY(window->width() <= qMin(900, available.width()));
        QVERIFY(window->height() <= qMin(768, available.height()));
        QVERIFY(window->width() == 900 || window->width() > available.width() - 50);
        QVERIFY(window->height() == 768 || window->height() > available.height() - 50);
    }
    QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
    // value() gives an empty string past the end of the list, so a log that is too short fails the
    // comparison instead of stopping the program.
    QCOMPARE(f.lines().value(0), QStringLiteral("Glintfield ver.1.12"));
    QCOMPARE(f.lines().value(1), QStringLiteral("Scan for devices..."));
    QCOMPARE(f.lines().value(2), QStringLiteral("Scan complete. No connected device."));
    QVERIFY(!window->restoreAction()->isEnabled());
    QVERIFY(!window->exportAction()->isEnabled());
    QCOMPARE(window->restoreAction()->text(), QStringLiteral("Restore From Backup"));
    QCOMPARE(window->exportAction()->text(), QStringLiteral("Export Backup"));
    QCOMPARE(window->centralWidget(), window->scrollArea());
    QVERIFY(!window->scrollArea()->widget());
    QVERIFY(console->isHidden());
    QCOMPARE(f.dock()->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(window->dockWidgetArea(f.dock()), Qt::LeftDockWidgetArea);

    auto *dock = f.dock();
    QVERIFY(dock->findChild<QPushButton *>(QStringLiteral("scanButton"))->isEnabled());
    // Nothing to save to without a module: the button follows the connection.
    QVERIFY(!dock->findChild<QPushButton *>(QStringLiteral("saveButton"))->isEnabled());
    QVERIFY(!dock->findChild<QPushButton *>(QStringLiteral("reloadButton"))->isEnabled());
    // isHidden() asks whether the widget itself was hidden. A child of a parent not yet shown is
    // invisible too, but does not count as hidden.
    QVERIFY(dock->findChild<QListWidget *>(QStringLiteral("configurationList"))->isHidden());
    QVERIFY(dock->findChild<QWidget *>(QStringLiteral("label"))->isHidden());
}

void TestApp::startUpRoadReachesTheEditor()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    const QStringList lines = f.lines();
    // Only these four lines are held to their place and order. The ones checked below may stand
    // anywhere in the log, so lines added after the first four do not break the test.
    QCOMPARE(lines.mid(0, 4), (QStringList{"Glintfield ver.1.12", "Scan for devices...",
                                           "Scan complete. Found 1 device.", "Device connected"}));
    QVERIFY(lines.contains(QStringLiteral("Resource memory: 4MB, sector 4KB")));
    QVERIFY(lines.contains(QStringLiteral("Resource memory slots: 128")));
    QVERIFY(lines.contains(QStringLiteral("Found configurations: 9")));
    // Counts the configurations that were really listed with their parameters, so the total
    // announced in the line above is checked against the nine lines themselves.
    QCOMPARE(
        lines.filter(QRegularExpression(QStringLiteral("^Configuration .*, parameters: \\d+$")))
            .size(),
        9);
    QVERIFY(lines.contains(QStringLiteral("Configuration VU Meter Effect, parameters: 63")));
    // Leaving out the first letter finds both "Error" and "error".
    QVERIFY(lines.filter(QStringLiteral("rror")).isEmpty());
    QVERIFY(lines.filter(QStringLiteral("Unknown")).isEmpty());
    QVERIFY(f.window->restoreAction()->isEnabled());
    QVERIFY(f.window->exportAction()->isEnabled());

    // The module shows its first view, the VU meter of host 1: one editor per colour.
    const int active = f.module->viewMode() + 1;
    // Host 0 is the global one, so the module's views start at host 1: view mode 0 is host 1.
    QCOMPARE(f.dock()->activeViewHost(), active);
    HostEntry *host = f.dock()->host(active);
    int colours = 0;
    // A place in the host can be empty, so the pointer is tested before its type. The bool adds 0
    // or 1 to the count.
    for (int i = 0; i < host->size(); ++i) {
        colours += host->parameter(i) && host->parameter(i)->typeCode() == ParTypeCol;
    }
    // Without this, a host with no colours and a window with no editors would agree at 0 and the
    // comparison below would prove nothing.
    QVERIFY(colours > 0);
    QCOMPARE(editorsOf(f.window).size(), colours);
    QCOMPARE(f.window->scrollArea()->widget(), f.window->hostView());
}

void TestApp::hostViewReplacementAndRemoval()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    // A QPointer turns null when its object is destroyed, which is how the test sees that the old
    // view is really gone and not just taken out of the scroll area.
    QPointer<HostViewForm> first = f.window->hostView();
    f.window->displayHostView(2);
    QTRY_VERIFY(first.isNull());
    QPointer<HostViewForm> second = f.window->hostView();
    QVERIFY(second);
    // Asking for the host already shown still builds a new view: the old one is destroyed although
    // the index is the same.
    f.window->displayHostView(2);
    QTRY_VERIFY(second.isNull());
    QVERIFY(f.window->hostView());
    // -1 stands for no host. The view has to be gone when the call returns, so the checks below do
    // not wait.
    f.window->displayHostView(-1);
    QVERIFY(!f.window->hostView());
    QVERIFY(!f.window->scrollArea()->widget());
}

void TestApp::sliderMoveReachesTheModule()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(!editorsOf(f.window).isEmpty());
    ParColForm *editor = editorsOf(f.window).first();
    const int host = f.dock()->activeViewHost();
    // The editor's index is the parameter's place within its host, and it serves for both the
    // module's value and the dock's copy.
    const int place = editor->index;
    f.module->clearTrace();

    auto *green = editor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    // The target must differ from the present value, because a slider set to the value it already
    // has emits no valueChanged() and nothing would be sent.
    const int target = green->value() == 17 ? 18 : 17;
    green->setValue(target);

    // Read without waiting: the message has to reach the module before setValue() returns, and one
    // move makes exactly one message.
    const QVector<QByteArray> sent = f.module->sentByProgram(0x0013);
    QCOMPARE(sent.size(), 1);
    const int colour = f.module->parameterValue(host, place);
    // Green takes the six bits from bit 5 up. A target of 17 is stored as 17 << 5 = 0x220, and
    // shifting and masking gives 17 again.
    QCOMPARE((colour >> 5) & 0x3F, target);
    // The dock's own copy must hold the whole colour the module holds, red and blue included, not
    // only the green that was moved.
    QCOMPARE(int(static_cast<ParCol *>(f.dock()->host(host)->parameter(place))->colour), colour);
}

void TestApp::moduleChangeMovesTheSlider()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(!editorsOf(f.window).isEmpty());
    ParColForm *editor = editorsOf(f.window).first();
    const int host = f.dock()->activeViewHost();
    auto *red = editor->findChild<QSlider *>(QStringLiteral("redSlider"));
    auto *green = editor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    auto *blue = editor->findChild<QSlider *>(QStringLiteral("blueSlider"));

    const int target = 0x8210; // red 16, green 16, blue 16
    // The colour must really change, or the sliders could already stand at the expected values.
    QVERIFY(f.module->parameterValue(host, editor->index) != target);
    f.module->clearTrace();
    f.module->setParameterValue(host, editor->index, target);
    // Red and blue have five bits and green six, and all three sliders use the six-bit scale: 16
    // of red or blue shows as 32, while green's 16 stays 16. Only the first check waits, as the
    // three sliders move in one update.
    QTRY_COMPARE(red->value(), 32);
    QCOMPARE(green->value(), 16);
    QCOMPARE(blue->value(), 32);

    // The module's own colour is shown, not sent back to it.
    QCoreApplication::processEvents();
    QVERIFY(f.module->sentByProgram(0x0013).isEmpty());
    QCOMPARE(f.module->parameterValue(host, editor->index), target);
}

void TestApp::reloadFollowsTheViewSwitchedOnTheModule()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    const int before = f.dock()->activeViewHost();
    // A module that does not report its view switch: only the button brings the editor over.
    f.module->dropReplies(0x0013);
    f.module->touch();
    // Lets everything pending finish first, so the check below shows that the editor stayed on the
    // old view and was not merely late.
    QVERIFY(f.settle());
    QCOMPARE(f.window->hostView()->hostIndex(), before);

    // The reload runs inside click(), so the new state can be compared as soon as it returns.
    f.dock()->findChild<QPushButton *>(QStringLiteral("reloadButton"))->click();
    const int after = f.module->viewMode() + 1;
    QVERIFY(after != before);
    QCOMPARE(f.dock()->activeViewHost(), after);
    auto *list = f.dock()->findChild<QListWidget *>(QStringLiteral("configurationList"));
    QCOMPARE(list->currentRow(), after);
    QVERIFY(f.window->hostView());
    // Bold marks the shown view and the global host in row 0, and the row of the view that was
    // left goes back to the normal weight. The casts are there because weight() returns an int in
    // Qt 5 and an enum in Qt 6.
    QCOMPARE(int(list->item(after)->font().weight()), QtCompat::HeaviestFontWeight);
    QCOMPARE(int(list->item(0)->font().weight()), QtCompat::HeaviestFontWeight);
    QCOMPARE(int(list->item(before)->font().weight()), int(QFont().weight()));
}

void TestApp::editorFollowsTheModulesOwnViewSwitch_data()
{
    QTest::addColumn<bool>("duringReload");
    QTest::newRow("nothing running") << false;
    QTest::newRow("while a reload waits") << true;
}

// The module switches its view itself (its knob, a touch): the editor, the parameters dock
// and the status line go to the new view as Load Current Fnctn would take them, once.
void TestApp::editorFollowsTheModulesOwnViewSwitch()
{
    QFETCH(bool, duringReload);
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    const int before = f.dock()->activeViewHost();
    QCOMPARE(f.window->hostView()->hostIndex(), before);
    f.module->clearTrace();
    if (duringReload) {
        // The switch is reported while the reload the user started waits: the module
        // switches once the global host's definitions, with the old view, are on their way.
        bool touched = false;
        const QMetaObject::Connection touch =
            QObject::connect(f.dock(), &UsbDock::parameterUpdated, f.window, [&](int host) {
                // The signal comes again for further parameters and for the second reload. Without
                // the flag each would touch the module again and switch the view once more.
                if (host == 0 && !touched) {
                    touched = true;
                    f.module->touch();
                }
            });
        f.dock()->findChild<QPushButton *>(QStringLiteral("reloadButton"))->click();
        // The lambda holds a reference to touched, which ends with this block, so the connection
        // must go first.
        QObject::disconnect(touch);
        QVERIFY(touched);
    } else {
        f.module->touch();
    }
    const int after = f.module->viewMode() + 1;
    QVERIFY(after != before);
    QTRY_COMPARE(f.window->hostView()->hostIndex(), after);
    QVERIFY(f.settle());
    // Compared again after settling: a reload that finishes late must not take the editor back to
    // the old view.
    QCOMPARE(f.window->hostView()->hostIndex(), after);
    QCOMPARE(f.dock()->activeViewHost(), after);
    QCOMPARE(f.window->parametersDock()->shownHosts(), (QVector<int>{0, after}));
    QCOMPARE(f.window->statusLine()->text(),
             QStringLiteral("Editing: %1").arg(effectName(f.dock()->host(after)->effect)));
    auto *list = f.dock()->findChild<QListWidget *>(QStringLiteral("configurationList"));
    QCOMPARE(list->currentRow(), after);
    QCOMPARE(int(list->item(after)->font().weight()), QtCompat::HeaviestFontWeight);
    // One reload for the switch, after the user's own when one ran.
    const int places = f.dock()->host(0)->size();
    // A reload asks once for each place of host 0, so the requests count the reloads. If host 0
    // had 10 places, the switch alone would make 10 requests, and 20 with the user's reload before
    // it. More would mean that the switch was followed twice.
    QCOMPARE(parameterRequests(f.module, 0), (duringReload ? 2 : 1) * places);
    QVERIFY(f.lines().filter(QStringLiteral("rror")).isEmpty());
}

void TestApp::unplugRemovesTheEditor()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    f.bus.unplug(f.module);
    // The window learns of the unplugging through the event loop, so this check waits. The rest
    // must already hold once the editor is gone.
    QTRY_VERIFY(!f.window->hostView());
    QVERIFY(!f.window->scrollArea()->widget());
    QVERIFY(!f.window->restoreAction()->isEnabled());
    QCOMPARE(f.lines().count(QStringLiteral("Device disconnected")), 1);
}

// A slider move's send fails. The connection closes from the event loop, after the editor
// and its host are done with the change.
void TestApp::failedEditClosesAfterTheEditorReturns()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(!editorsOf(f.window).isEmpty());
    ParColForm *editor = editorsOf(f.window).first();
    auto *green = editor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    QSignalSpy closed(f.dock(), &UsbDock::connectionClosed);

    // Endpoint 0x01 is the OUT direction, the one edits are sent on. The fault is used up by the
    // first transfer that meets it.
    f.module->failNextTransfer(0x01, UsbError::Io);
    green->setValue(green->value() == 17 ? 18 : 17);
    // The editor must outlive setValue(): closing within it would destroy the slider while its own
    // signal is still being handled.
    QVERIFY(f.window->hostView());
    QTRY_VERIFY(!f.window->hostView());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.lines().count(QStringLiteral("Device disconnected")), 1);
    QVERIFY(!f.window->restoreAction()->isEnabled());
}

// Each row names a program, one option and a piece of text its standard output must contain. The
// rest of the output is left free, so help texts can grow.
void TestApp::programsAnswerWithoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("answer");
    const QString hardware = QStringLiteral(MD_PROGRAM_PATH);
    const QString demo = QStringLiteral(MD_DEMO_PROGRAM_PATH);
    QTest::newRow("meterdeck --help") << hardware << "--help"
                                      << "Usage: ";
    QTest::newRow("meterdeck -h") << hardware << "-h"
                                  << "--version";
    QTest::newRow("meterdeck --version") << hardware << "--version"
                                         << "1.12";
    QTest::newRow("demo --help") << demo << "--help"
                                 << "--touch-every <SECONDS>";
    QTest::newRow("demo --help-all") << demo << "--help-all"
                                     << "--quit-after <SECONDS>";
    QTest::newRow("demo --help names the module's options as meterdeckctl does")
        << demo << "--help"
        << "--demo-firmware, --firmware <KIND>";
    QTest::newRow("demo --version") << demo << "--version"
                                    << "1.12";
}

// Asking a program what it is needs no display: on a terminal without one, or in a build.
void TestApp::programsAnswerWithoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QFETCH(QString, answer);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: inherited from the test run, it could name a platform that needs
    // no display and hide a program that asks for one. Only the child's environment changes.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {option});
    QVERIFY2(process.waitForFinished(30000), qPrintable(process.errorString()));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    // The exit status comes first, because the exit code means something only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, qPrintable(errors));
    QVERIFY2(output.contains(answer), qPrintable(output));
}

// Either spelling of an option must lead to the same message, which names the --demo- form.
void TestApp::demoRefusesAModuleOfNoKind_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("firmware") << QStringList{"--firmware", "new"} << "--demo-firmware takes";
    QTest::newRow("firmware by meterdeckctl's name")
        << QStringList{"--demo-firmware", "new"} << "--demo-firmware takes";
    QTest::newRow("flash") << QStringList{"--flash", "empty"} << "--demo-flash takes";
    QTest::newRow("flash by meterdeckctl's name")
        << QStringList{"--demo-flash", "empty"} << "--demo-flash takes";
}

// The demo reads the virtual module's options as meterdeckctl --demo does, by either name.
void TestApp::demoRefusesAModuleOfNoKind()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QProcess process;
    process.start(QStringLiteral(MD_DEMO_PROGRAM_PATH), arguments);
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // A refused option ends with 2, which sets it apart from the 1 of a run that started but could
    // not write its picture.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(errors.contains(error), qPrintable(errors));
}

void TestApp::demoScreenshotNotWritten_data()
{
    FullTarget::addRows();
}

// The demo's picture of its window that found no room: the run says so and ends with 1.
void TestApp::demoScreenshotNotWritten()
{
    QFETCH(int, kind);
    // The kind travels through the test data as an int and is cast back here. The target is made
    // before the program starts and outlives it, as it is asked again at the end.
    const FullTarget target(FullTarget::Kind(kind), QStringLiteral("shot.png"));
    // A kind of full target that cannot be had on this system is skipped with its reason, not
    // counted as a failure.
    if (!target.skipReason().isEmpty()) {
        QSKIP(qPrintable(target.skipReason()));
    }
    QProcess process;
    process.start(QStringLiteral(MD_DEMO_PROGRAM_PATH),
                  {"--quit-after", "0.2", "--screenshot", target.path()});
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The message has to name the path as it was given, tell the system's reason and end its line.
    QVERIFY2(
        errors.contains(QString("Cannot write %1: No space left on device\n").arg(target.path())),
        qPrintable(errors));
    QVERIFY(target.untouched());
}

// Makes a main() with a QApplication, which the widgets in these tests need before the first of
// them is built.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
