// The window around what the dock offers: menus, the status line, the log on demand.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "link/usbdock.h"
#include "tests/support/dockfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

namespace {

QAction *entry(MainWindow *window, const QString &menu, const QString &text)
{
    return window->menuEntry(menu, text);
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesFollowTheConnection_data();
    void entriesFollowTheConnection();
    void entriesReachTheDock_data();
    void entriesReachTheDock();
    void statusLineTellsWhereTheConnectionStands();
    void errorLinesShowInTheStatusBar();
    void logOpensOnDemand();
};

void TestWindow::entriesFollowTheConnection_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("needsModule");
    QTest::addColumn<QKeySequence>("shortcut");
    const QKeySequence none;
    QTest::newRow("load preset") << "File" << "Load Preset..." << true << QKeySequence(QKeySequence::Open);
    QTest::newRow("save preset") << "File" << "Save Preset..." << true << QKeySequence(QKeySequence::Save);
    QTest::newRow("export") << "File" << "Export Backup..." << true << none;
    QTest::newRow("restore") << "File" << "Restore From Backup..." << true << none;
    QTest::newRow("snapshot") << "File" << "Save Screen Snapshot..." << true << none;
    QTest::newRow("quit") << "File" << "Quit" << false << QKeySequence(QKeySequence::Quit);
    QTest::newRow("scan") << "Device" << "Scan" << false << QKeySequence(QKeySequence::Refresh);
    QTest::newRow("reload") << "Device" << "Load Current Fnctn" << true << none;
    QTest::newRow("save to device") << "Device" << "Save To Device" << true << none;
    QTest::newRow("presets") << "Device" << "Presets..." << true << none;
    QTest::newRow("resources") << "Device" << "Resources..." << true << none;
    QTest::newRow("features") << "Device" << "Features..." << true << none;
    QTest::newRow("load info") << "Device" << "Load Info..." << true << none;
}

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

    f.module = f.bus.plugIn();
    f.dock()->scan();
    QVERIFY(f.waitReady());
    QVERIFY(action->isEnabled());
    {
        // While an operation runs, nothing that would start another can be chosen.
        const OperationGuard busy(f.dock()->operationGate());
        QCOMPARE(action->isEnabled(), !needsModule && text != QLatin1String("Scan"));
    }
    QVERIFY(action->isEnabled());
    f.bus.unplug(f.module);
    QTRY_VERIFY(!f.dock()->isConnected());
    QCOMPARE(action->isEnabled(), !needsModule);
}

void TestWindow::entriesReachTheDock_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("reload") << "Device" << "Load Current Fnctn" << 0x0012;
    QTest::newRow("save to device") << "Device" << "Save To Device" << 0x0014;
    QTest::newRow("scan") << "Device" << "Scan" << -1;
}

void TestWindow::entriesReachTheDock()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(int, code);
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    f.module->clearTrace();
    const int scans = f.lines().count(QStringLiteral("Scan for devices..."));
    entry(f.window, menu, text)->trigger();
    if (code < 0) {
        QCOMPARE(f.lines().count(QStringLiteral("Scan for devices...")), scans + 1);
    } else {
        QTRY_VERIFY(!f.module->sentByProgram(uint16_t(code)).isEmpty());
    }
}

void TestWindow::statusLineTellsWhereTheConnectionStands()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    StatusLine *status = f.window->statusLine();
    const QString noModule = QStringLiteral("No module found: plug in the Orvane and press Scan");
    QCOMPARE(status->text(), noModule);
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
    QTRY_COMPARE(status->text(), noModule);
    QCOMPARE(status->hint(), noModule);
    QVERIFY(status->connection().isEmpty());
}

void TestWindow::errorLinesShowInTheStatusBar()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    appendLine(QStringLiteral("Scan for devices..."));
    QVERIFY(f.window->statusBar()->currentMessage().isEmpty());
    appendLine(QStringLiteral("Failed to connect. Error: -3"));
    QCOMPARE(f.window->statusBar()->currentMessage(), QStringLiteral("Failed to connect. Error: -3"));
}

void TestWindow::logOpensOnDemand()
{
    WindowFixture f({}, DockFixture::Plug::Nothing);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(console->isHidden());
    QCOMPARE(f.window->dockWidgetArea(console), Qt::BottomDockWidgetArea);
    QAction *log = entry(f.window, QStringLiteral("View"), QStringLiteral("Log"));
    QVERIFY(log);
    log->trigger();
    QVERIFY(!console->isHidden());
    log->trigger();
    QVERIFY(console->isHidden());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
