// What the window tells the user of each action: whose turn it is while an operation runs,
// the line an action leaves in the status bar and the log, the title.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "diagnostics/screendock.h"
#include "editors/hostviewform.h"
#include "firmware/firmwareimages.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace
{

// What the window shows at one moment.
struct Shown {
    // The defaults are chosen so that a snapshot that was never taken fails its checks: gateHeld
    // stays false, so the test cannot pass when the question did not come up.
    bool gateHeld = false;
    bool working = false;
    QString turn;
    bool devicesEnabled = false;
    bool exportEnabled = false;
    QString screen;
};

// Copies the state into plain values, so that a snapshot taken inside a callback can still be
// checked after the operation has ended and the window has changed. The combo box is looked up by
// object name and used directly, so the dock has to hold a "devicesBox".
Shown shownBy(const WindowFixture &f)
{
    Shown shown;
    shown.gateHeld = f.dock()->operationGate()->isBusy();
    shown.working = f.window->statusLine()->isWorkingShown();
    shown.turn = f.window->statusLine()->turnText();
    shown.devicesEnabled = f.dock()->findChild<QComboBox *>("devicesBox")->isEnabled();
    shown.exportEnabled = f.window->exportAction()->isEnabled();
    shown.screen = f.window->screenDock()->stateText();
    return shown;
}

} // namespace

// Qt Test runs each slot once for every row its _data partner adds, or once if it has none. Every
// test builds its own WindowFixture, so no connection or window state passes from one to the next.
class TestFeedback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void busyShowsOnlyWhileTheModuleWorks_data();
    void busyShowsOnlyWhileTheModuleWorks();
    void actionsLeaveALine_data();
    void actionsLeaveALine();
    void backupAndRestoreSayHowMany();
    void titleFollowsWhatIsShown();
    void editingStaysAfterTheResourcesDialog_data();
    void editingStaysAfterTheResourcesDialog();
    void firmwareUpdateSaysWhatItDoes();
    void dialogClosedByAnUnplugSaysWhy_data();
    void dialogClosedByAnUnplugSaysWhy();
    void unpluggedEditorAreaHasNothingToScroll();
};

void TestFeedback::busyShowsOnlyWhileTheModuleWorks_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("worksFirst"); // the module is read before the question
    // The folder is asked for before any reading, so with worksFirst false the snapshot of the
    // working state is not checked.
    QTest::newRow("backup folder") << "File"
                                   << "Export Backup..."
                                   << "directory"
                                   << "Backup folder" << false;
    QTest::newRow("features") << "Device"
                              << "Features..."
                              << "dialog"
                              << "Features" << true;
}

// The gate stays held behind the question, but the window says it waits for the user: no
// busy indicator, nothing greyed, the screen not "Paused".
void TestFeedback::busyShowsOnlyWhileTheModuleWorks()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(bool, worksFirst);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    f.window->screenDock()->show();
    // The screen has to be live first: only from there does a later "Paused while an operation
    // runs" tell something about the operation.
    QTRY_COMPARE(f.window->screenDock()->stateText(), QStringLiteral("Live"));
    const Shown idle = shownBy(f);
    QVERIFY(!idle.working && idle.turn.isEmpty());

    ScriptedPrompts prompts;
    Shown asked;
    // The snapshot has to be taken in this callback, because the question is already answered when
    // trigger() returns. Comparing the title keeps other prompts from overwriting it.
    prompts.whileAsked = [&](const ScriptedPrompts::Record &record) {
        if (record.title == title) {
            asked = shownBy(f);
        }
    };
    if (kind == QLatin1String("dialog")) {
        prompts.expectDialog(title, [](QDialog *) { return int(QDialog::Rejected); });
    } else {
        // An empty path is what Qt's file dialogs return when the user cancels, so no folder is
        // needed here.
        prompts.expectFile(kind, title, QString());
    }
    Shown working;
    // WhoseTurn::instance() outlives this function, while the lambda below refers to locals. This
    // object is declared after them and so is destroyed first, which cuts the connection before
    // they go.
    QObject context;
    connect(WhoseTurn::instance(), &WhoseTurn::turnChanged, &context, [&](WhoseTurn::Turn turn) {
        // Each turn of the module overwrites the snapshot, so the last one is what gets checked.
        if (turn == WhoseTurn::Turn::Module) {
            working = shownBy(f);
        }
    });
    f.window->menuEntry(menu, entry)->trigger();

    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    // This check gives the ones below their meaning: the gate is held, yet the device list and the
    // export action stay enabled. Their state must therefore follow whose turn it is, not the gate
    // alone.
    QVERIFY(asked.gateHeld);
    QVERIFY(!asked.working);
    QCOMPARE(asked.turn, QStringLiteral("Waiting for you"));
    QVERIFY(asked.devicesEnabled);
    QVERIFY(asked.exportEnabled);
    QVERIFY(asked.screen != QLatin1String("Paused while an operation runs"));
    // The same gate, now with the module at work: the controls are greyed and the screen is
    // paused, the reverse of what the question showed.
    if (worksFirst) {
        QVERIFY(working.gateHeld);
        QVERIFY(working.working);
        QCOMPARE(working.turn, QStringLiteral("Working..."));
        QVERIFY(!working.devicesEnabled);
        QVERIFY(!working.exportEnabled);
        QCOMPARE(working.screen, QStringLiteral("Paused while an operation runs"));
    }
    // Turning the question down must also end the operation: after settling, neither the indicator
    // nor a turn text may be left over.
    QVERIFY(f.settle());
    QVERIFY(!f.window->statusLine()->isWorkingShown());
    QVERIFY(f.window->statusLine()->turnText().isEmpty());
}

void TestFeedback::actionsLeaveALine_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fileTitle"); // of the save dialog, empty for none
    QTest::addColumn<QString>("line");
    QTest::newRow("save to device")
        << "Device"
        << "Save To Device" << QString() << "Save To Device sent to the Orvane.";
    QTest::newRow("snapshot") << "File"
                              << "Save Screen Snapshot..."
                              << "Save Image"
                              << "Snapshot saved: shot.png";
}

void TestFeedback::actionsLeaveALine()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, fileTitle);
    QFETCH(QString, line);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    // A row without a file title scripts no prompt at all, so a dialog that came up there would be
    // unexpected.
    if (!fileTitle.isEmpty()) {
        prompts.expectFile(QStringLiteral("save"), fileTitle, folder.filePath("shot.png"));
    }
    f.window->menuEntry(menu, entry)->trigger();
    QVERIFY(f.settle());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    // Exactly one line is asked for, so an action that reports twice fails just as one that says
    // nothing.
    QCOMPARE(f.lines().count(line), 1);
    QCOMPARE(f.window->statusBar()->currentMessage(), line);
}

// The end boxes keep their first line and say on the second what went where; the status
// bar and the log say it too. A restore puts settings of no one name into the module.
void TestFeedback::backupAndRestoreSayHowMany()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    QTemporaryDir folder;
    // The messages show the folder with the platform's own separators, so the expected text has to
    // be converted in the same way.
    const QString where = QDir::toNativeSeparators(folder.path());
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    f.window->exportAction()->trigger();
    QVERIFY(f.settle());
    const QString backedUp = QStringLiteral("3 presets and 3 images backed up into %1.").arg(where);
    // The box text is the fixed first line, a line break and then the very sentence that goes to
    // the log and the status bar.
    QCOMPARE(prompts.records.last().text, QStringLiteral("Backup complete\n") + backedUp);
    QCOMPARE(f.lines().count(backedUp), 1);
    QCOMPARE(f.window->statusBar()->currentMessage(), backedUp);

    // Stands in for an edited preset, so that the plain title at the end can only come from the
    // restore. Qt replaces "[*]" with the modified mark while windowModified is set.
    f.window->setWindowTitle(QStringLiteral("Meterdeck - mine.evp[*]"));
    f.window->setWindowModified(true);
    // The restore reads the folder the backup has just filled, which is why it counts 3 presets
    // and 3 images again.
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Restore"), Prompts::Yes);
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Restore"), Prompts::Ok);
    f.window->restoreAction()->trigger();
    QVERIFY(f.settle());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    const QString restored = QStringLiteral("3 presets and 3 images restored from %1.").arg(where);
    QCOMPARE(prompts.records.last().text, QStringLiteral("Restore complete\n") + restored);
    QCOMPARE(f.lines().count(restored), 1);
    QCOMPARE(f.window->statusBar()->currentMessage(), restored);
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck"));
}

// The preset's name until a value is changed, then marked; a new connection clears it.
void TestFeedback::titleFollowsWhatIsShown()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck"));
    ScriptedPrompts prompts;
    QString name;
    bool replied = false;
    prompts.expectDialog(QStringLiteral("Presets"), [&](QDialog *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>("slotsTree");
        auto *load = dialog->findChild<QPushButton *>("loadButton");
        // Rows count from zero and presets from one: item 2 is the preset the log later calls
        // "Preset 3".
        tree->setCurrentItem(tree->topLevelItem(2));
        if (QTest::qWaitFor([&] { return load->isEnabled(); })) {
            // The name is read before the click, while the row is certain to show what is about to
            // be loaded.
            name = tree->topLevelItem(2)->text(1);
            load->click();
            // The two records are this dialog and the information box that follows the load.
            // Waiting for the second keeps the dialog open until the module has replied.
            replied = QTest::qWaitFor([&] { return prompts.records.size() == 2; });
        }
        return int(QDialog::Accepted);
    });
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Preset"), Prompts::Ok);
    f.window->menuEntry("Device", "Presets...")->trigger();
    QVERIFY(f.settle());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    // QVERIFY leaves its function with a plain return, which a lambda returning int cannot do. The
    // callback therefore only notes its results and they are checked here; an empty name means
    // that the load button never became enabled.
    QVERIFY(!name.isEmpty());
    QVERIFY(replied);
    QCOMPARE(f.lines().count(QStringLiteral("Preset 3 loaded.")), 1);
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - %1").arg(name));

    // The load's reload may show another view: the editor to change is the one shown then.
    QTRY_VERIFY(f.window->hostView() && !f.window->hostView()->findChildren<QSlider *>().isEmpty());
    QSlider *slider = f.window->hostView()->findChildren<QSlider *>().first();
    slider->setFocus();
    // The key has to change the value or the title would stay unmarked: a slider already at its
    // maximum would ignore Right, so there it is moved left.
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - %1*").arg(name));

    // Closes the connection from the program's side, with the module still plugged in.
    f.dock()->closeUsb();
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck"));
}

void TestFeedback::editingStaysAfterTheResourcesDialog_data()
{
    QTest::addColumn<bool>("discard");
    QTest::newRow("close") << false;
    QTest::newRow("discard") << true;
}

// Leaving the dialog reads the slot table again; the view being edited stays on the left.
void TestFeedback::editingStaysAfterTheResourcesDialog()
{
    QFETCH(bool, discard);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    const QString editing = f.window->statusLine()->text();
    // Makes sure a view really is being edited, since two equal texts without one would prove
    // nothing at the end.
    QVERIFY(editing.startsWith(QLatin1String("Editing: ")));
    const QString connection = f.window->statusLine()->connection();
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("Resources"), [&](QDialog *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>("slotsTree");
        // Deleting a slot leaves a change that is not yet saved, so the close button then brings
        // up the warning scripted below. In the "close" row nothing is changed and no warning is
        // expected.
        if (discard) {
            tree->setCurrentItem(tree->topLevelItem(0));
            dialog->findChild<QPushButton *>("delButton")->click();
        }
        dialog->findChild<QPushButton *>("closeButton")->click();
        // Hands back the result the close button has set, rather than one chosen by the test.
        return dialog->result();
    });
    if (discard) {
        prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Resources"),
                             Prompts::Discard);
    }
    f.window->menuEntry("Device", "Resources...")->trigger();
    QVERIFY(f.settle());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(f.window->statusLine()->text(), editing);
    QCOMPARE(f.window->statusLine()->connection(), connection);
}

// The question names both versions and offers No first; the status bar says what runs
// through both restarts, and a line says what the module came back with.
void TestFeedback::firmwareUpdateSaysWhatItDoes()
{
    QTemporaryDir images;
    FirmwareImages::setFolder(images.path());
    // The folder is a static setting that would reach later tests. The guard resets it on a failed
    // check too, and, being declared after the temporary folder, does so before that folder is
    // deleted.
    const auto unset = qScopeGuard([] { FirmwareImages::setFolder(QString()); });
    const QByteArray left = testFirmwareImage(1);
    const QByteArray right = testFirmwareImage(2);
    // Orientation 0 is the left image and 1 the right. The files get the same bytes as the virtual
    // module's setup below, so both sides agree on the images.
    for (int orientation : {0, 1}) {
        QFile file(FirmwareImages::path(orientation));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(orientation == 0 ? left : right);
    }
    VirtualOrvane::Setup setup;
    // The high byte is the major version and the low byte is shown as two hex digits: 0x0100 reads
    // as "1.00" and 0x0112 as "1.12".
    setup.firmwareVersion = 0x0100;
    setup.leftImage = left;
    setup.rightImage = right;
    setup.restartDelayMs = 100;
    ScriptedPrompts prompts;
    // The three answers are scripted before the fixture is built, because the old version alone
    // brings up the first question, with no menu entry triggered.
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Firmware"), Prompts::Yes);
    prompts.expectItem(QStringLiteral("Firmware"), QStringLiteral("Encoder on the Left"));
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Firmware"), Prompts::Ok);
    // What the status bar says at each step once the update is under way (the three
    // questions answered): as the image goes in, and as the module leaves and comes back.
    QStringList meanwhile;
    WindowFixture f(setup);
    f.module->holdDisplay(true); // the finger on the display: it restarts into its loader
    QObject context;
    connect(f.dock()->module(), &Module::firmwareProgress, &context,
            [&] { meanwhile << f.window->statusLine()->text(); });
    // Three records mean that all questions are answered. Without that condition the "Device
    // connected" of the first connection would be noted too, before the update has begun.
    console->addLineObserver([&](const QString &line) {
        if (prompts.records.size() == 3 && (line == QLatin1String("Device connected") ||
                                            line == QLatin1String("Device disconnected"))) {
            meanwhile << f.window->statusLine()->text();
        }
    });
    // All the conditions are needed together: the module is also ready before the update, and the
    // sector writes are done before it has restarted and reported its new version.
    QTRY_VERIFY_WITH_TIMEOUT(f.module->sectorWrites() == 50 && f.dock()->module()->isReady() &&
                                 f.dock()->firmwareVersion() == 0x0112,
                             30000);
    QVERIFY(f.settle());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(prompts.records.first().text,
             QStringLiteral("The device is running with old firmware. Proceed with upgrade?\n"
                            "Firmware 1.00 on the Orvane now, 1.12 after the update."));
    // The script answers Yes, but a user who just presses Return must not start an update.
    QCOMPARE(prompts.records.first().defaultButton, Prompts::No);
    // Keeps the comparison below from passing on next to nothing: with an empty list both sides
    // would be 0. It also makes sure there is a last entry to remove.
    QVERIFY(meanwhile.size() > 4);
    // Once it is ready again the update is over: the last entry is that connection's.
    meanwhile.removeLast();
    // The count equals the size only if every entry has this text, so a single "Not connected"
    // during a restart would fail here.
    QCOMPARE(meanwhile.count(QStringLiteral("Updating firmware...")), meanwhile.size());
    const QString updated = QStringLiteral("Firmware updated to 1.12");
    QCOMPARE(f.lines().count(updated), 1);
    QCOMPARE(f.window->statusBar()->currentMessage(), updated);
    QVERIFY(f.window->statusLine()->text() != QLatin1String("Updating firmware..."));
}

void TestFeedback::dialogClosedByAnUnplugSaysWhy_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::newRow("presets") << "Presets..."
                             << "Presets"
                             << "Presets closed: the Orvane was disconnected.";
    QTest::newRow("resources") << "Resources..."
                               << "Resources"
                               << "Resources closed: the Orvane was disconnected.";
}

void TestFeedback::dialogClosedByAnUnplugSaysWhy()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, line);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScriptedPrompts prompts;
    bool closed = false;
    prompts.expectDialog(title, [&](QDialog *dialog) {
        // A new QDialog already has the result Rejected, so the wait below would succeed at once.
        // Setting Accepted first means that only a real closing of the dialog can bring Rejected
        // back.
        dialog->setResult(QDialog::Accepted);
        f.bus.unplug(f.module);
        closed = QTest::qWaitFor([&] { return dialog->result() == QDialog::Rejected; });
        return dialog->result();
    });
    f.window->menuEntry("Device", entry)->trigger();
    // Checked out here because QVERIFY cannot be used in the callback, which returns a value. It
    // stays false if the dialog was still open when the wait ran out.
    QVERIFY(closed);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(f.lines().count(line), 1);
    QCOMPARE(f.window->statusBar()->currentMessage(), line);
}

// The editor taken away with the connection leaves no scroll bar of its own behind.
void TestFeedback::unpluggedEditorAreaHasNothingToScroll()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    QScrollBar *bar = f.window->scrollArea()->verticalScrollBar();
    // The window is made too low for the editor so that the scroll bar appears. Without this step
    // a bar that was hidden all along would pass the last check.
    f.window->resize(f.window->width(), 300);
    QTRY_VERIFY(bar->isVisible());
    f.bus.unplug(f.module);
    QTRY_VERIFY(!f.window->hostView());
    // Waited for separately, since the scroll area may update its bar only after the editor is
    // gone.
    QTRY_VERIFY(!bar->isVisible());
    QCOMPARE(f.window->statusLine()->hint(),
             QStringLiteral("No module found: plug in the Orvane and press Scan"));
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
