// The dock's own controls, as a user clicks them: they follow the connection and the
// operation gate, and nothing (re)connects under a running operation.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "tests/support/dockfixture.h"
#include "tests/support/insidewait.h"
#include "tests/support/scriptedprompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace
{

const QString Connected = QStringLiteral("Device connected");
const QString Scanning = QStringLiteral("Scan for devices...");
constexpr uint16_t SaveToDevice = 0x0014;

template <typename T> T *control(UsbDock *dock, const char *name)
{
    return dock->findChild<T *>(QLatin1String(name));
}

// As a user chooses a row: a click opens the list, Return takes the row under the cursor.
// A disabled box takes neither.
void chooseRow(QComboBox *box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *view = box->view();
    if (!view->isVisible()) {
        return;
    }
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Waits as a user would for the entries to come back after the start-up reload.
bool waitFree(UsbDock *dock)
{
    return QTest::qWaitFor([dock] { return !dock->operationGate()->isBusy(); });
}

} // namespace

class TestGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dockControlsWaitForTheBackup_data();
    void dockControlsWaitForTheBackup();
    void controlsFollowTheConnection();
    void listFollowsArrivalsAndDepartures();
    void closedConnectionIsNeverComplete_data();
    void closedConnectionIsNeverComplete();

private:
    // Runs a backup or restore with that folder on a new dock and module, which leaves after
    // that many messages (0: stays); returns whether it left.
    bool runBackupOrRestore(bool restore, const QString &folder, int unplugAfter, QString *end,
                            int *received);
};

void TestGate::dockControlsWaitForTheBackup_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("device list") << "devicesBox";
    QTest::newRow("scan") << "scanButton";
    QTest::newRow("load current function") << "reloadButton";
    QTest::newRow("save to device") << "saveButton";
    QTest::newRow("a rescan timer") << QString(); // as the firmware road sets one
}

// The user reaches for the dock while a backup holds the module, or a rescan comes due:
// nothing happens, and the backup ends on the connection it began on, with whole files.
void TestGate::dockControlsWaitForTheBackup()
{
    QFETCH(QString, name);
    VirtualOrvane::Setup setup;
    setup.presetsWord = 3u << 16 | 0x20;
    WindowFixture f(setup);
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(waitFree(f.dock()));
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    f.module->clearTrace();
    const int scans = f.lines().count(Scanning);

    QWidget *widget = name.isEmpty() ? nullptr : f.dock()->findChild<QWidget *>(name);
    QVERIFY(name.isEmpty() || widget);
    bool enabled = true;
    const auto reach = [&] {
        enabled = widget && widget->isEnabled();
        if (!widget) {
            QTimer::singleShot(0, f.dock(), &UsbDock::scan);
        } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
            chooseRow(box, 0);
        } else {
            QTest::mouseClick(widget, Qt::LeftButton);
        }
    };
    const InsideWait inside([&] { return f.dock()->operationGate()->isBusy(); }, reach);
    auto *toolBar = f.window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    QTest::mouseClick(toolBar->widgetForAction(f.window->exportAction()), Qt::LeftButton);

    QVERIFY(inside.ran());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(prompts.records.last().text.section('\n', 0, 0), QStringLiteral("Backup complete"));
    QCOMPARE(f.lines().count(Connected), 1);
    QCOMPARE(f.lines().count(Scanning), scans);
    QVERIFY(f.module->sentByProgram(SaveToDevice).isEmpty());
    // Every preset file holds the preset's settings, not only its name.
    for (int number : {1, 3}) {
        QSettings file(folder.filePath(QStringLiteral("preset%1.evp").arg(number)),
                       QSettings::IniFormat);
        QVERIFY(file.childGroups().contains(QStringLiteral("view")));
        QVERIFY(file.allKeys().size() > 2);
    }
    QVERIFY(!enabled);
}

void TestGate::controlsFollowTheConnection()
{
    DockFixture f({}, DockFixture::Plug::Nothing);
    auto *scan = control<QPushButton>(f.dock, "scanButton");
    auto *reload = control<QPushButton>(f.dock, "reloadButton");
    auto *save = control<QPushButton>(f.dock, "saveButton");
    auto *box = control<QComboBox>(f.dock, "devicesBox");
    QVERIFY(scan->isEnabled());
    QVERIFY(box->isEnabled());
    QVERIFY(!reload->isEnabled());
    QVERIFY(!save->isEnabled());

    f.module = f.bus.plugIn();
    QVERIFY(f.deliverHotplug(1));
    QVERIFY(f.waitReady());
    QVERIFY(waitFree(f.dock));
    QVERIFY(reload->isEnabled());
    QVERIFY(save->isEnabled());
    {
        const OperationGuard busy(f.dock->operationGate());
        for (QWidget *widget : {static_cast<QWidget *>(scan), static_cast<QWidget *>(reload),
                                static_cast<QWidget *>(save), static_cast<QWidget *>(box)}) {
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        }
    }
    QVERIFY(scan->isEnabled() && reload->isEnabled() && save->isEnabled() && box->isEnabled());
    f.module->clearTrace();
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(f.module->sentByProgram(SaveToDevice).size(), 1);

    f.bus.unplug(f.module);
    QVERIFY(f.deliverHotplug(2));
    QTRY_VERIFY(!f.dock->isConnected());
    QVERIFY(!reload->isEnabled());
    QVERIFY(!save->isEnabled());
    QVERIFY(scan->isEnabled());
}

void TestGate::listFollowsArrivalsAndDepartures()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    auto *box = control<QComboBox>(f.dock, "devicesBox");
    const QString first = box->itemText(0);
    QCOMPARE(box->count(), 1);

    VirtualOrvane *second = f.bus.plugIn();
    QVERIFY(f.deliverHotplug(1));
    QTRY_COMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), first); // the connection stays where it was
    QCOMPARE(f.lines().count(Connected), 1);

    f.bus.unplug(f.module);
    QVERIFY(f.deliverHotplug(2));
    QTRY_VERIFY(!f.dock->isConnected());
    QCOMPARE(box->count(), 1);
    QVERIFY(box->findText(first) < 0);

    f.bus.unplug(second);
    QVERIFY(f.deliverHotplug(3));
    QCOMPARE(box->count(), 0);
}

void TestGate::closedConnectionIsNeverComplete_data()
{
    QTest::addColumn<bool>("restore");
    // The module leaves after it received that many messages; -5: five before the last.
    QTest::addColumn<int>("messages");
    QTest::newRow("backup, at the start") << false << 10;
    QTest::newRow("backup, in the presets") << false << 150;
    QTest::newRow("backup, in the last reload") << false << -5;
    QTest::newRow("restore, in the presets") << true << 100;
    QTest::newRow("restore, in the images") << true << 200;
    QTest::newRow("restore, in the last reload") << true << -5;
}

// The module leaves in the middle: whatever was done, the end box does not say complete.
void TestGate::closedConnectionIsNeverComplete()
{
    QFETCH(bool, restore);
    QFETCH(int, messages);
    QTemporaryDir folder;
    QString end;
    int received = 0;
    if (restore) {
        runBackupOrRestore(false, folder.path(), 0, &end, &received);
        QCOMPARE(end, QStringLiteral("Backup complete"));
    }
    if (messages < 0) {
        // A whole run on a module of the same state counts what it takes.
        runBackupOrRestore(restore, folder.path(), 0, &end, &received);
        QCOMPARE(end,
                 restore ? QStringLiteral("Restore complete") : QStringLiteral("Backup complete"));
        messages += received;
    }
    const bool gone = runBackupOrRestore(restore, folder.path(), messages, &end, &received);
    QVERIFY(gone);
    QVERIFY2(end != QLatin1String("Backup complete") && end != QLatin1String("Restore complete"),
             qPrintable(end));
}

bool TestGate::runBackupOrRestore(bool restore, const QString &folder, int unplugAfter,
                                  QString *end, int *received)
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = 3u << 16 | 0x20;
    DockFixture f(setup);
    if (!f.waitReady() || !f.waitEnumerated() || !waitFree(f.dock)) {
        return false;
    }
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    for (const char *kind : {"information", "warning", "critical"}) {
        for (const char *title : {"Backup", "Restore", "Save", "Load"}) {
            prompts.allowButton(QLatin1String(kind), QLatin1String(title), Prompts::Ok);
        }
    }
    // Replacing an earlier backup, and a restore, ask first.
    prompts.allowButton(QStringLiteral("question"), QStringLiteral("Backup"), Prompts::Yes);
    prompts.allowButton(QStringLiteral("question"), QStringLiteral("Restore"), Prompts::Yes);
    f.module->clearTrace();
    if (unplugAfter > 0) {
        f.module->unplugAfterMessages(unplugAfter);
    }
    restore ? f.dock->loadAll() : f.dock->saveAll();
    // The end box's first line; the counts follow on the second.
    *end = prompts.records.isEmpty() ? QString() : prompts.records.last().text.section('\n', 0, 0);
    *received = 0;
    for (const VirtualOrvane::TraceEntry &entry : f.module->trace()) {
        *received += entry.toModule ? 1 : 0;
    }
    return !f.module->isOnBus();
}

QTEST_MAIN(TestGate)
#include "tst_gate.moc"
