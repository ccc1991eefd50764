// The window around what the dock offers: menus, the status line, the log on demand.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "editors/hostviewform.h"
#include "tests/support/dockfixture.h"
#include "tests/support/insidewait.h"
#include "tests/support/scriptedprompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace
{

QAction *entry(MainWindow *window, const QString &menu, const QString &text)
{
    return window->menuEntry(menu, text);
}

// Writes a rectangle for the failure messages: left 10, top 20, width 300 and height 200 give
// "10,20 300x200".
QString placeOf(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What of a shown window lies outside its screen's free area, or outside the window itself
// (a button pushed past its bottom): empty when the whole window can be used.
QString partsOutOfReach(const QWidget *window)
{
    const QRect available = window->screen()->availableGeometry();
    QStringList out;
    // frameGeometry() includes the title bar and the borders, so a window whose title bar lies
    // above the screen counts as out of reach too.
    if (!available.contains(window->frameGeometry())) {
        out << QStringLiteral("the window at %1 on %2")
                   .arg(placeOf(window->frameGeometry()), placeOf(available));
    }
    // The window's inner area in screen coordinates, without its frame. The buttons are mapped to
    // the same coordinates, which makes the rectangles comparable.
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QRect place(button->mapToGlobal(QPoint()), button->size());
        // isVisibleTo() leaves out buttons hidden on purpose, such as those on a page not shown.
        // The others must lie in both areas: in a window 600 high, a button at 620 is reported
        // even on a screen that could hold it.
        if (button->isVisibleTo(window) && !(inside.contains(place) && available.contains(place))) {
            out << QStringLiteral("\"%1\" at %2").arg(button->text(), placeOf(place));
        }
    }
    return out.join(QLatin1String(", "));
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesFollowTheConnection_data();
    void entriesFollowTheConnection();
    void viewEntriesWaitForTheViewHost();
    void entriesReachTheDock_data();
    void entriesReachTheDock();
    void statusLineTellsWhereTheConnectionStands();
    void errorLinesShowInTheStatusBar();
    void logOpensOnDemand();
    void logFollowsNewLinesAtItsEnd();
    void toolbarSaysWhatItsActionsDo();
    void quitWaitsForTheOperation_data();
    void quitWaitsForTheOperation();
    void loaderWithoutAnUpdateSaysWhatToDo();
    void aboutNamesTheModulesVersions();
    void deviceAccessSaysWhatToDo();
    void windowOpensWithinTheScreen_data();
    void windowOpensWithinTheScreen();
    void dialogsOpenWithinTheScreen_data();
    void dialogsOpenWithinTheScreen();
    void editorsFitTheWindowsWidth();
};

void TestWindow::entriesFollowTheConnection_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("needsModule");
    QTest::addColumn<QKeySequence>("shortcut");
    const QKeySequence none;
    QTest::newRow("load preset") << "File"
                                 << "Load Preset..." << true << QKeySequence(QKeySequence::Open);
    QTest::newRow("save preset") << "File"
                                 << "Save Preset..." << true << QKeySequence(QKeySequence::Save);
    QTest::newRow("export") << "File"
                            << "Export Backup..." << true << none;
    QTest::newRow("restore") << "File"
                             << "Restore From Backup..." << true << none;
    QTest::newRow("snapshot") << "File"
                              << "Save Screen Snapshot..." << true << none;
    QTest::newRow("quit") << "File"
                          << "Quit" << false << QKeySequence(QKeySequence::Quit);
    QTest::newRow("scan") << "Device"
                          << "Scan" << false << QKeySequence(QKeySequence::Refresh);
    QTest::newRow("reload") << "Device"
                            << "Load Current Fnctn" << true << none;
    QTest::newRow("save to device") << "Device"
                                    << "Save To Device" << true << none;
    QTest::newRow("presets") << "Device"
                             << "Presets..." << true << none;
    QTest::newRow("resources") << "Device"
                               << "Resources..." << true << none;
    QTest::newRow("features") << "Device"
                              << "Features..." << true << none;
    QTest::newRow("load info") << "Device"
                               << "Load Info..." << true << none;
}

// Takes one entry through five states: no module, connected, busy, free again, unplugged.
// needsModule decides what is expected in the first and the last, and in part while busy.
void TestWindow::entriesFollowTheConnection()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(bool, needsModule);
    QFETCH(QKeySequence, shortcut);
    WindowFixture f({}, DockFixture::Plug::Nothing);
    QAction *action = entry(f.window, menu, text);
    QVERIFY2(action, qPrintable(text));
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isEnabled(), !needsModule);

    // The fixture has plugged nothing in, so its module pointer is set by hand here, and the
    // unplugging below uses it.
    f.module = f.bus.plugIn();
    f.dock()->scan();
    QVERIFY(f.waitReady());
    QVERIFY(action->isEnabled());
    {
        // While an operation runs, nothing that would start another can be chosen.
        const OperationGuard busy(f.dock()->operationGate());
        // Scan needs no module and yet must be off while busy, so it is named on its own. Quit has
        // needsModule false and another text, so it stays on; the entries that need a module are
        // off.
        QCOMPARE(action->isEnabled(), !needsModule && text != QLatin1String("Scan"));
    }
    // The guard has left its block and released the gate, and the entry must be back at once,
    // without an event having run.
    QVERIFY(action->isEnabled());
    f.bus.unplug(f.module);
    QTRY_VERIFY(!f.dock()->isConnected());
    // Only the loss of the connection is polled. By the time isConnected() is false the entry must
    // already have followed.
    QCOMPARE(action->isEnabled(), !needsModule);
}

void TestWindow::viewEntriesWaitForTheViewHost()
{
    // No definition comes, so the view selector and the view host stay unknown after the
    // start-up: the entries that need them are off, the others on.
    WindowFixture f({}, DockFixture::Plug::Nothing);
    f.module = f.bus.plugIn();
    f.module->dropReplies(0x0212);
    f.dock()->scan();
    QVERIFY(f.waitReady());
    QCOMPARE(f.dock()->activeViewHost(), -1);
    const QVector<QAction *> needView = {entry(f.window, "File", "Load Preset..."),
                                         entry(f.window, "File", "Save Preset..."),
                                         entry(f.window, "File", "Export Backup..."),
                                         entry(f.window, "File", "Restore From Backup..."),
                                         f.window->exportAction(),
                                         f.window->restoreAction()};
    for (QAction *action : needView) {
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    }
    QVERIFY(entry(f.window, "Device", "Presets...")->isEnabled());
    QAction *reload = entry(f.window, "Device", "Load Current Fnctn");
    QVERIFY(reload->isEnabled());

    // Once the view selector is in they follow it.
    f.module->dropReplies(0x0212, 0, 0);
    reload->trigger();
    QTRY_VERIFY(f.dock()->activeViewHost() > 0);
    QVERIFY(f.settle());
    for (QAction *action : needView) {
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    }
}

void TestWindow::entriesReachTheDock_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("reload") << "Device"
                            << "Load Current Fnctn" << 0x0012;
    QTest::newRow("save to device") << "Device"
                                    << "Save To Device" << 0x0014;
    QTest::newRow("scan") << "Device"
                          << "Scan" << -1;
}

void TestWindow::entriesReachTheDock()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(int, code);
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    // The start-up has already talked to the module. Without clearing the trace, a message from
    // then could pass for the one the entry sends.
    f.module->clearTrace();
    // The start-up scan has written this line before, so the test counts how often it stands there
    // and expects one more.
    const int scans = f.lines().count(QStringLiteral("Scan for devices..."));
    entry(f.window, menu, text)->trigger();
    if (code < 0) {
        QCOMPARE(f.lines().count(QStringLiteral("Scan for devices...")), scans + 1);
    } else {
        // A message may leave only after the event loop has run, so it is polled for, while the
        // scan's line must be there when trigger() returns.
        QTRY_VERIFY(!f.module->sentByProgram(uint16_t(code)).isEmpty());
    }
}

void TestWindow::statusLineTellsWhereTheConnectionStands()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    StatusLine *status = f.window->statusLine();
    // What to do is said once, in the editor area; the status bar says the state.
    const QString noModule = QStringLiteral("No module found: plug in the Orvane and press Scan");
    const QString notConnected = QStringLiteral("Not connected");
    QCOMPARE(status->text(), notConnected);
    QCOMPARE(status->hint(), noModule);

    f.module = f.bus.plugIn();
    f.dock()->scan();
    QCOMPARE(status->text(), QStringLiteral("Connecting..."));
    QVERIFY(f.waitReady());
    QCOMPARE(status->connection(), QStringLiteral("Connected: ORVANE (1:5), firmware 1.12"));
    QTRY_VERIFY(f.window->hostView());
    QCOMPARE(status->text(), QStringLiteral("Editing: VU Meter Effect"));
    QCOMPARE(status->connection(), QStringLiteral("Connected: ORVANE (1:5), firmware 1.12"));
    QVERIFY(status->hint().isEmpty());

    f.bus.unplug(f.module);
    QTRY_COMPARE(status->text(), notConnected);
    QCOMPARE(status->hint(), noModule);
    QVERIFY(status->connection().isEmpty());
}

void TestWindow::errorLinesShowInTheStatusBar()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    appendLine(QStringLiteral("Scan for devices..."));
    QVERIFY(f.window->statusBar()->currentMessage().isEmpty());
    appendLine(QStringLiteral("Failed to connect. Error: -3"));
    QCOMPARE(f.window->statusBar()->currentMessage(),
             QStringLiteral("Failed to connect. Error: -3"));
}

void TestWindow::logOpensOnDemand()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(console->isHidden());
    // The log has its place at the bottom even while hidden, so opening it does not have to choose
    // one.
    QCOMPARE(f.window->dockWidgetArea(console), Qt::BottomDockWidgetArea);
    QAction *log = entry(f.window, QStringLiteral("View"), QStringLiteral("Log"));
    QVERIFY(log);
    log->trigger();
    QVERIFY(!console->isHidden());
    // The same entry closes the log again, so it has to follow the dock's state and not just show
    // it.
    log->trigger();
    QVERIFY(console->isHidden());
}

void TestWindow::toolbarSaysWhatItsActionsDo()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    QCOMPARE(f.window->restoreAction()->toolTip(),
             QStringLiteral(
                 "Put a backup from a folder into the Orvane: every preset slot and image slot"));
    QCOMPARE(f.window->exportAction()->toolTip(),
             QStringLiteral("Save every preset and image of the Orvane into a folder"));
}

void TestWindow::logFollowsNewLinesAtItsEnd()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QScrollBar *bar = console->findChild<QPlainTextEdit *>()->verticalScrollBar();
    // Lines that came while the log was closed: it opens at its end.
    for (int i = 0; i < 1200; ++i) { // past the log's limit, where the first lines go
        appendLine(QStringLiteral("line %1").arg(i));
    }
    entry(f.window, QStringLiteral("View"), QStringLiteral("Log"))->trigger();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    for (int i = 0; i < 50; ++i) {
        appendLine(QStringLiteral("shown %1").arg(i));
    }
    QCOMPARE(bar->value(), bar->maximum());
    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    appendLine(QStringLiteral("one more"));
    QVERIFY(bar->value() <= kept); // the reader's place, or the same line as the top ones go
    QVERIFY(bar->value() < bar->maximum());
    bar->setValue(bar->maximum());
    appendLine(QStringLiteral("and another"));
    QCOMPARE(bar->value(), bar->maximum());
}

void TestWindow::quitWaitsForTheOperation_data()
{
    QTest::addColumn<bool>("shortcut"); // Ctrl+Q, or else the window's close box
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("requests"); // how often the user asks to quit during the backup
    QTest::newRow("Ctrl+Q, stay") << true << false << 1;
    QTest::newRow("Ctrl+Q, wait for the end") << true << true << 1;
    QTest::newRow("close box, stay") << false << false << 1;
    QTest::newRow("close box, wait for the end") << false << true << 1;
    // Agreed once: the program asks no more, and the quit stands.
    QTest::newRow("Ctrl+Q twice, wait for the end") << true << true << 2;
    QTest::newRow("close box twice, wait for the end") << false << true << 2;
}

// Quitting under a backup would end the event loops its waits run: the program asks, and
// quits only once the backup is over.
void TestWindow::quitWaitsForTheOperation()
{
    QFETCH(bool, shortcut);
    QFETCH(bool, wait);
    QFETCH(int, requests);
    WindowFixture f;
    f.window->show();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    QTRY_VERIFY(!f.dock()->operationGate()->isBusy());
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Quit"),
                         wait ? Prompts::Yes : Prompts::No);
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    bool visibleAfterQuit = false;
    const auto askToQuit = [&] {
        QAction *quit = entry(f.window, QStringLiteral("File"), QStringLiteral("Quit"));
        if (shortcut && !quit->shortcut().isEmpty()) {
            QTest::keySequence(f.window, quit->shortcut());
        } else if (shortcut) {
            quit->trigger(); // no platform binding here: the entry the keys stand for
        } else {
            f.window->close();
        }
    };
    const auto quitDuring = [&] {
        for (int request = 0; request < requests; ++request) {
            askToQuit();
        }
        visibleAfterQuit = f.window->isVisible();
    };
    const InsideWait inside([&] { return f.dock()->operationGate()->isBusy(); }, quitDuring);
    auto *toolBar = f.window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    QTest::mouseClick(toolBar->widgetForAction(f.window->exportAction()), Qt::LeftButton);

    QVERIFY(inside.ran());
    QVERIFY(visibleAfterQuit);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(prompts.records[1].text,
             QStringLiteral("An operation on the Orvane is still running. Quit once it has "
                            "ended?"));
    QCOMPARE(prompts.records.last().text.section('\n', 0, 0), QStringLiteral("Backup complete"));
    if (wait) {
        QTRY_VERIFY(!f.window->isVisible());
    } else {
        QTest::qWait(20);
        QVERIFY(f.window->isVisible());
    }
}

// The module sits in its loader and the user cancelled the orientation question: the
// window says where it stands instead of "Connecting...".
void TestWindow::loaderWithoutAnUpdateSaysWhatToDo()
{
    ScriptedPrompts prompts;
    prompts.expectItem(QStringLiteral("Firmware"), QString());
    VirtualOrvane::Setup loader;
    loader.firmwareVersion = 0xFF00;
    WindowFixture f(loader);
    const QString text = QStringLiteral("Module in its update loader: Device > Update Firmware...");
    QTRY_COMPARE(f.window->statusLine()->text(), text);
    QCOMPARE(f.window->statusLine()->hint(), text);
    QVERIFY(entry(f.window, QStringLiteral("Device"), QStringLiteral("Update Firmware..."))
                ->isEnabled());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

// As the status bar shows them ("firmware 1.12"), then the words the module sent; long
// after the version line has left the log.
void TestWindow::aboutNamesTheModulesVersions()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    for (int i = 0; i < 1000; ++i) {
        appendLine(QStringLiteral("line %1").arg(i));
    }
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("About Meterdeck"),
                         Prompts::Ok);
    entry(f.window, QStringLiteral("Help"), QStringLiteral("About Meterdeck"))->trigger();
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join("; ")));
    const QString text = prompts.records.last().text;
    // The versions once, as the status bar shows them; what the program is and its licence.
    QCOMPARE(text.count(QStringLiteral("Orvane: firmware 1.12, io 1.03, hardware 0.02")), 1);
    QVERIFY2(!text.contains(QLatin1String("frm:112")), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("Meterdeck 1.12\n")));
    QVERIFY(text.contains(QLatin1String("Sets up the Orvane USB display module")));
    QVERIFY(text.contains(QLatin1String("No licence has been chosen for Meterdeck yet.")));
}

// The box leads somewhere on its own: the rule, the commands that load it, the replug.
void TestWindow::deviceAccessSaysWhatToDo()
{
    // The box is opened without a module, which is the state a user without access to the device
    // is in.
    WindowFixture f({}, DockFixture::Plug::Nothing);
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Device Access"),
                         Prompts::Ok);
    entry(f.window, QStringLiteral("Help"), QStringLiteral("Device Access..."))->trigger();
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join("; ")));
    const QString text = prompts.records.last().text;
    // Only these parts are fixed, and the wording around them is free. The two commands are one
    // part because the rules must be reloaded before they are triggered.
    for (const char *part : {"/lib/udev/rules.d/70-orvane.rules",
                             "sudo udevadm control --reload-rules && sudo udevadm trigger",
                             "plug it in again", "press Scan", "/share/doc/meterdeck"}) {
        QVERIFY2(text.contains(QLatin1String(part)), qPrintable(text));
    }
}

void TestWindow::windowOpensWithinTheScreen_data()
{
    QTest::addColumn<QSize>("savedSize");
    QTest::addColumn<QPoint>("savedPosition");
    // A default QSize is not valid, and the test takes that as the sign to save no layout at all.
    QTest::newRow("no saved layout") << QSize() << QPoint();
    QTest::newRow("saved on a larger screen") << QSize(2400, 1800) << QPoint(300, 200);
    // This size would fit the screen, but the place lies outside it, so the window has to be moved
    // and not just made smaller.
    QTest::newRow("saved beyond the screen's corner") << QSize(700, 500) << QPoint(1500, 1100);
}

// At a scale factor of 2 the default size is larger than most screens; a layout saved on a
// larger screen may be too. The window must open where all of it can be reached.
void TestWindow::windowOpensWithinTheScreen()
{
    QFETCH(QSize, savedSize);
    QFETCH(QPoint, savedPosition);
    // The layout is kept only by a program that names its settings: these go to a folder of
    // the test's own.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("MeterdeckWindowTest"));
    const auto unnamed = qScopeGuard([] { QCoreApplication::setOrganizationName(QString()); });
    QSettings().clear();
    if (savedSize.isValid()) {
        // What a window of that size at that place saves.
        QWidget earlier;
        earlier.setGeometry(QRect(savedPosition, savedSize));
        const QByteArray geometry = earlier.saveGeometry();
        QSettings().setValue(QStringLiteral("window/geometry"), geometry);
    }

    WindowFixture f({}, DockFixture::Plug::Nothing);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    const QRect available = f.window->screen()->availableGeometry();
    const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                              .arg(f.window->frameGeometry().x())
                              .arg(f.window->frameGeometry().y())
                              .arg(f.window->frameGeometry().width())
                              .arg(f.window->frameGeometry().height())
                              .arg(available.width())
                              .arg(available.height());
    QVERIFY2(available.contains(f.window->frameGeometry()), qPrintable(where));
    // The status bar and the device dock are on the screen with it.
    QVERIFY(available.contains(
        QRect(f.window->statusBar()->mapToGlobal(QPoint()), f.window->statusBar()->size())));
    QVERIFY(available.contains(QRect(f.dock()->mapToGlobal(QPoint()), f.dock()->size())));
}

void TestWindow::dialogsOpenWithinTheScreen_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("presets") << "Device"
                             << "Presets..."
                             << "Presets";
    QTest::newRow("resources") << "Device"
                               << "Resources..."
                               << "Resources";
    QTest::newRow("features") << "Device"
                              << "Features..."
                              << "Features";
    QTest::newRow("load info") << "Device"
                               << "Load Info..."
                               << "Load info";
    QTest::newRow("colour helper") << "View"
                                   << "Color Helper"
                                   << "Color Helper";
    QTest::newRow("restore progress") << "File"
                                      << "Restore From Backup..."
                                      << "Resources update...";
}

// A dialog laid out for a large screen, or at a scale factor of 2, must still open where its
// buttons can be reached: the screen here (800 x 600) is smaller than the largest of them.
void TestWindow::dialogsOpenWithinTheScreen()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, title);
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    QTRY_VERIFY(f.window->hostView());
    QTRY_VERIFY(!f.dock()->operationGate()->isBusy());
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    for (const QString &kind :
         {QStringLiteral("question"), QStringLiteral("information"), QStringLiteral("warning")}) {
        prompts.allowButton(kind, QStringLiteral("Backup"), Prompts::Ok);
        prompts.allowButton(kind, QStringLiteral("Restore"),
                            kind == QLatin1String("question") ? Prompts::Yes : Prompts::Ok);
    }
    if (text.startsWith(QLatin1String("Restore"))) {
        for (int i = 0; i < 2; ++i) {
            prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"),
                               folder.path());
        }
        f.dock()->saveAll(); // something to restore
    }
    // The modal ones are shown inside the script, as a modal loop would show them; the others
    // are looked for while they are open.
    bool seen = false;
    QString out;
    const auto look = [&](QWidget *window) {
        if (!seen && window->isVisible() && window->windowTitle() == title) {
            seen = QTest::qWaitForWindowExposed(window);
            out = partsOutOfReach(window);
        }
    };
    prompts.allowDialog(title, [&](QDialog *dialog) {
        dialog->show();
        look(dialog);
        dialog->hide();
        return int(QDialog::Rejected);
    });
    const auto shown = [&]() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title) {
                return window;
            }
        }
        return nullptr;
    };
    const auto lookedAt = [&] {
        if (QWidget *window = shown()) {
            look(window);
        }
        return seen;
    };
    // A restore's progress is open only while the restore waits for the module.
    const InsideWait inside([&] { return shown() != nullptr; }, lookedAt);
    entry(f.window, menu, text)->trigger();
    QTRY_VERIFY(lookedAt());
    QVERIFY2(out.isEmpty(), qPrintable(out));
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

// The colour editors narrow to the room between the docks: no slider's right end is hidden
// behind a sideways scroll bar.
void TestWindow::editorsFitTheWindowsWidth()
{
    WindowFixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QScrollArea *area = f.window->scrollArea();
    HostViewForm *view = f.window->hostView();
    // The loop at the end would pass without a single slider, so the test first waits until there
    // is at least one.
    QTRY_VERIFY(!view->findChildren<QSlider *>().isEmpty());
    // Laid out: the tiles are never narrower than they can be.
    QTRY_VERIFY(view->width() >= view->minimumSizeHint().width());
    // A maximum of 0 means that the view is no wider than the viewport and there is nothing to
    // scroll to sideways.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    for (const QSlider *slider : view->findChildren<QSlider *>()) {
        // The slider's right end in viewport coordinates. One that starts at 500 and is 200 wide
        // ends at 700 and fails in a viewport 690 wide. This also finds a slider cut off inside a
        // view that itself fits.
        const QPoint end = slider->mapTo(area->viewport(), QPoint(slider->width(), 0));
        QVERIFY2(end.x() <= area->viewport()->width(),
                 qPrintable(QStringLiteral("a slider ends at %1 of %2")
                                .arg(end.x())
                                .arg(area->viewport()->width())));
    }
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
