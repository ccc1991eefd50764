// Finding, connecting and losing the module, on the simulated bus.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "link/usbbus.h"
#include "link/usblistener.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

// These tests drive a UsbDock over a simulated bus and check three things: the lines it logs, its
// connection state and the messages the virtual module received. Each slot builds its own
// DockFixture, then plugs, unplugs or breaks something on the bus and lets the event loop run
// through the QTRY macros until the effect shows. An opened connection sends one 0x0001 message,
// so the count of those tells how often a module was connected. Checks made without waiting are
// deliberate: they pin what must already be done when a call returns.
class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithTheFirstModuleFound();
    void listsTwoModulesAndConnectsTheFirst();
    void rescanKeepsALiveConnection();
    void choosingTheConnectedModuleReconnects();
    void scanFindingNothingLeavesTheConnection();
    void scanAskedForUnderAnOperationRunsAfterIt();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row.
    void missingDriverOffersTheInstaller_data();
    void missingDriverOffersTheInstaller();
    void failedOpenSteps_data();
    void failedOpenSteps();
    void unplugDisconnectsOnceAndAllowsReconnecting();
    void waitEndsAsTheConnectionCloses();
    void sendErrorClosesFromTheEventLoop();
    void failedCountRequestNeverBecomesReady();
    void staleMessagesAfterADisconnectActOnNothing();
    void repliesOfAClosedConnectionAreNotTakenByTheNext();
    void stalledEndpointIsCleared();
    void stallThatStaysDoesNotSpin();
    void listErrorKeepsTheRows();
    void destroyingTheDockWhileConnected();
};

// The default fixture has a module on the bus before the dock starts, so no scan is asked for
// here. The log is compared without waiting: scan and connect must be over when the fixture is
// built.
void TestConnection::startsWithTheFirstModuleFound()
{
    DockFixture f;
    const QStringList expected = {QStringLiteral("Scan for devices..."),
                                  QStringLiteral("Scan complete. Found 1 device."),
                                  QStringLiteral("Device connected")};
    QCOMPARE(f.lines().mid(0, 3), expected);
    QTRY_COMPARE(f.module->sentByProgram(0x0001).size(), 1);
    QCOMPARE(f.module->sentByProgram(0x0001).first().size(), 2);
    QVERIFY(f.dock->isConnected());
    // Connected is not yet ready: the button stays disabled until the module has been read
    // further.
    QVERIFY(!f.dock->findChild<QPushButton *>(QStringLiteral("reloadButton"))->isEnabled());
}

// A scan asked for while an operation runs (a rescan timer in its wait) does not list or
// connect under it, and is not lost either: it runs once the operation ended. Without
// hotplug nothing else would find the module.
void TestConnection::scanAskedForUnderAnOperationRunsAfterIt()
{
    // With hotplug missing, plugging in reports nothing, so the scan asked for below is the only
    // one that can find the module.
    DockFixture f({}, DockFixture::Plug::Nothing, DockFixture::Hotplug::Missing);
    const QString scanning = QStringLiteral("Scan for devices...");
    // This one is the scan made at the start, which found an empty bus.
    QCOMPARE(f.countLines(scanning), 1);
    f.module = f.bus.plugIn();
    {
        const OperationGuard operation(f.dock->operationGate());
        bool asked = false;
        // Asked for from inside the operation's wait, as its timer would.
        QTimer::singleShot(0, f.dock, [&] {
            f.dock->scan();
            asked = true;
        });
        // Waiting for the flag proves that the scan was really asked for. Without it, the
        // unchanged count below could just mean that the timer had not fired yet.
        QVERIFY(waitUntil([&] { return asked; }, 5000, 100));
        QCOMPARE(f.countLines(scanning), 1);
        QVERIFY(!f.dock->isConnected());
    }
    // The guard's scope has ended, which lets the postponed scan run from the event loop: 1 scan
    // at the start + 1 postponed = 2.
    QTRY_VERIFY(f.dock->isConnected());
    QCOMPARE(f.countLines(scanning), 2);
    QVERIFY(f.waitReady());
}

void TestConnection::listsTwoModulesAndConnectsTheFirst()
{
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane *first = f.bus.plugIn();
    VirtualOrvane *second = f.bus.plugIn();
    // A device with other ids must not be listed, so the box holds 2 rows and not 3.
    f.bus.addForeignDevice(0x1234, 0x5678);
    f.dock->scan();

    auto *box = f.dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("ORVANE (1:%1)").arg(first->address()));
    QCOMPARE(box->itemText(1), QStringLiteral("ORVANE (1:%1)").arg(second->address()));
    QVERIFY(f.hasLine(QStringLiteral("Scan complete. Found 2 devices.")));
    QTRY_COMPARE(first->sentByProgram(0x0001).size(), 1);
    // Only the first row is opened; the second module must not have received anything that starts
    // a connection.
    QCOMPARE(second->sentByProgram(0x0001).size(), 0);
}

// The second module is chosen on purpose: a rescan that fell back to the first row would show as
// index 0 and as one more disconnect.
void TestConnection::rescanKeepsALiveConnection()
{
    DockFixture f({}, DockFixture::Plug::Nothing);
    f.bus.plugIn();
    VirtualOrvane *second = f.bus.plugIn();
    f.dock->scan();
    auto *box = f.dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    // The scan has already connected row 0, so this call closes that connection before it opens
    // row 1.
    f.dock->openUsb(1);
    QTRY_COMPARE(second->sentByProgram(0x0001).size(), 1);

    f.dock->scan();
    QCOMPARE(f.countLines(QStringLiteral("Device disconnected")), 1); // only from openUsb(1)
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(f.dock->isConnected());
    // Still one 0x0001 message: the rescan did not close and silently reopen the module.
    QCOMPARE(second->sentByProgram(0x0001).size(), 1);
}

// Unlike a rescan, opening the row that is already connected closes and opens it again. That makes
// 1 disconnect, 2 connects and a second 0x0001 message to the same module.
void TestConnection::choosingTheConnectedModuleReconnects()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    f.dock->openUsb(0);
    QCOMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    QCOMPARE(f.countLines(QStringLiteral("Device connected")), 2);
    QTRY_COMPARE(f.module->sentByProgram(0x0001).size(), 2);
}

void TestConnection::scanFindingNothingLeavesTheConnection()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    // The module stays plugged in and its open connection keeps working; only reading its
    // descriptor fails. The scan therefore counts no device, which must not be taken for a
    // disconnect.
    f.bus.failDescriptor(f.module, UsbError::Io);
    f.dock->scan();
    QVERIFY(f.hasLine(QStringLiteral("Failed to get device descriptor")));
    QVERIFY(f.hasLine(QStringLiteral("Scan complete. No connected device.")));
    QVERIFY(f.dock->isConnected());
    QVERIFY(!f.hasLine(QStringLiteral("Device disconnected")));
}

void TestConnection::missingDriverOffersTheInstaller_data()
{
    // The button travels as an int, a type that test columns already know, and is turned back into
    // Prompts::Button in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opensInstaller");
    QTest::newRow("yes") << int(Prompts::Yes) << true;
    QTest::newRow("no") << int(Prompts::No) << false;
}

void TestConnection::missingDriverOffersTheInstaller()
{
    QFETCH(int, answer);
    QFETCH(bool, opensInstaller);
    // The prompts are set up before the scan, because the box opens while scan() runs and needs
    // its answer ready.
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("USB error"),
                         Prompts::Button(answer));
    DockFixture f({}, DockFixture::Plug::Nothing);
    f.bus.plugIn()->failOpen(UsbError::NotSupported);
    f.dock->scan();

    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(
        prompts.records.first().text,
        QStringLiteral("USB driver is not installed! Do you want to proceed with installation?"));
    QCOMPARE(prompts.openedUrls.size(), opensInstaller ? 1 : 0);
    // The list is empty after "no", so its first element may be looked at only on this branch.
    if (opensInstaller) {
        QVERIFY(
            prompts.openedUrls.first().toLocalFile().endsWith(QStringLiteral("/zadig-2.5.exe")));
    }
    QVERIFY(!f.dock->isConnected());
    // This error is answered with the box alone: no "Failed to connect" line follows the scan's
    // summary.
    QCOMPARE(f.lines().last(), QStringLiteral("Scan complete. Found 1 device."));
}

void TestConnection::failedOpenSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("lines");
    const QString hint = QStringLiteral(
        "Access to the Orvane was denied. Install the udev rule shipped with Meterdeck "
        "(70-orvane.rules) and plug the Orvane in again.");
    // Only a failed open puts the error code in the line, and only denied access adds the hint as
    // a second line. The other two steps log a fixed text without the code.
    QTest::newRow("open, access") << "open" << int(UsbError::Access)
                                  << QStringList{"Failed to connect. Error: -3", hint};
    QTest::newRow("open, io") << "open" << int(UsbError::Io)
                              << QStringList{"Failed to connect. Error: -1"};
    QTest::newRow("configuration")
        << "configuration" << int(UsbError::Busy) << QStringList{"Failed to connect"};
    QTest::newRow("claim") << "claim" << int(UsbError::Busy)
                           << QStringList{"Failed to interface device"};
}

void TestConnection::failedOpenSteps()
{
    QFETCH(QString, step);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane *module = f.bus.plugIn();
    if (step == QLatin1String("open")) {
        module->failOpen(code);
    } else if (step == QLatin1String("configuration")) {
        // The three setters fail successive steps of one connect. A step name other than "open"
        // and "configuration" ends in the claim branch, so a new row needs its own branch here.
        module->failSetConfiguration(code);
    } else {
        module->failClaim(code);
    }
    f.dock->scan();
    // Takes as many lines from the end as are expected: with 5 lines logged and 2 expected, mid(3)
    // gives the last two. Anything logged after the failure would break the match.
    QCOMPARE(f.lines().mid(f.lines().size() - lines.size()), lines);
    QVERIFY(!f.dock->isConnected());
    QVERIFY(!f.hasLine(QStringLiteral("Device connected")));
    QVERIFY(module->sentByProgram(0x0001).isEmpty());
}

void TestConnection::unplugDisconnectsOnceAndAllowsReconnecting()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    auto *reload = f.dock->findChild<QPushButton *>(QStringLiteral("reloadButton"));
    QTRY_VERIFY(reload->isEnabled());
    // The spy starts once the module is ready, so it counts only the close caused by the
    // unplugging.
    QSignalSpy closed(f.dock, &UsbDock::connectionClosed);

    f.bus.unplug(f.module);
    QTRY_VERIFY(!f.dock->isConnected());
    QTest::qWait(50); // further io errors may still be queued: they must change nothing
    QCOMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    QCOMPARE(closed.count(), 1);
    // The first argument of the last recorded change must be false, so whoever listens to the
    // signal learns that the module is gone.
    QCOMPARE(f.changes->last().value(0).toBool(), false);
    QVERIFY(!reload->isEnabled());
    QCOMPARE(f.dock->hostCount(), 0);

    // This is a new module object whose trace starts empty, so a single 0x0001 message means
    // exactly one new connection.
    VirtualOrvane *again = f.bus.plugIn();
    f.dock->scan();
    QTRY_COMPARE(again->sentByProgram(0x0001).size(), 1);
    QVERIFY(f.dock->isConnected());
}

// A wait that looks at the connection ends when it closes, woken by the close itself: its
// fallback timer is longer than the backstop that turns a missed wake-up into a failure.
void TestConnection::waitEndsAsTheConnectionCloses()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    QTimer::singleShot(0, f.dock, [&f] { f.bus.unplug(f.module); });
    bool backstop = false;
    // The timer is tied to the dock and goes with it, so a test that passes early is not called
    // back afterwards.
    QTimer::singleShot(5000, f.dock, [&backstop] {
        backstop = true;
        wakeWaiters();
    });
    // The condition turns true for the close and for the backstop alike, so the check after it
    // decides which of them ended the wait.
    QVERIFY(waitUntil([&] { return !f.dock->isConnected() || backstop; }, 60000, 60000));
    QVERIFY(!backstop);
}

void TestConnection::sendErrorClosesFromTheEventLoop()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    DebugCapture debug;
    QSignalSpy closed(f.dock, &UsbDock::connectionClosed);
    // The failure is armed just before the command, so the command's own send is the transfer that
    // meets it.
    f.module->failNextTransfer(0x01, UsbError::Io);
    f.dock->cmdPresetSave();
    QVERIFY(debug.contains(QStringLiteral("Error send -1")));
    // The link is failed at once, but nothing is torn down under the caller of the send.
    QVERIFY(!f.dock->isConnected());
    // No event loop has run since the send, so the signal is still to come and the hosts still
    // exist.
    QCOMPARE(closed.count(), 0);
    QVERIFY(f.dock->hostCount() > 0);
    // With the trace emptied, the check after the next send shows that it was refused before
    // anything reached the module.
    f.module->clearTrace();
    QVERIFY(!f.dock->module()->sendPacket(Packet::withCode(Msg::SaveToDevice, 2)));
    QVERIFY(f.module->trace().isEmpty());

    QTRY_COMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    // A little more time for a second close to show itself, which the counts below would catch.
    QTest::qWait(20);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    QCOMPARE(f.dock->hostCount(), 0);
}

void TestConnection::failedCountRequestNeverBecomesReady()
{
    // Without a status word the configuration count request is the first send after the
    // version request; without resource memory the connection would be ready at once.
    VirtualOrvane::Setup setup;
    setup.hasStatusWord = false;
    setup.flashIdentifier = 0;
    DockFixture f(setup);
    // Armed before the event loop runs again: the count request goes out only once the version's
    // answer is handled, so it is the transfer that fails.
    f.module->failNextTransfer(0x01, UsbError::Io);
    QTRY_COMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    QTest::qWait(150);
    // Every recorded change is checked, not just the last: a brief "ready" followed by the
    // disconnect would otherwise pass.
    for (const QList<QVariant> &change : *f.changes) {
        QVERIFY(!change.value(0).toBool());
    }
    QVERIFY(!f.dock->findChild<QPushButton *>(QStringLiteral("reloadButton"))->isEnabled());
}

void TestConnection::staleMessagesAfterADisconnectActOnNothing()
{
    // The old firmware's version message is in the ring when the connection ends: it must
    // not raise the upgrade question for a module that is gone (the fixture fails on it).
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = 0x0100;
    DockFixture f(setup);
    QElapsedTimer clock;
    clock.start();
    // Sleeps instead of running the event loop, which would dispatch the message. The receive
    // thread goes on filling the ring meanwhile, and the clock ends the loop after 2 s if nothing
    // comes.
    while (!f.dock->listener()->peekMessage() && clock.elapsed() < 2000) {
        QThread::msleep(1);
    }
    // The loop may also have ended by its time limit; without a message in the ring the rest would
    // prove nothing.
    QVERIFY(f.dock->listener()->peekMessage());
    f.dock->closeUsb();
    QVERIFY(!f.dock->listener()->peekMessage());
    // Any event already posted for the dropped message gets its chance to run here.
    QTest::qWait(50);
    QVERIFY(f.module->sentByProgram(0x0002).isEmpty());
}

void TestConnection::repliesOfAClosedConnectionAreNotTakenByTheNext()
{
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane *module = f.bus.plugIn();
    // The first connection's info replies are still on their way when it is closed.
    module->delayReplies(0x0211, 300, module->hostCount());
    f.dock->scan();
    // One 0x0011 request per host has gone out while all the replies are held back, so the close
    // below leaves every one of them owed.
    QTRY_COMPARE(module->sentByProgram(0x0011).size(), module->hostCount());
    f.dock->openUsb(0);
    // Forgets the changes recorded up to here, so that what the waits see belongs to the second
    // connection.
    f.changes->clear();
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    // An old reply taken for a new one would show as a wrong number of hosts or as an out-of-range
    // line.
    QCOMPARE(f.dock->hostCount(), module->hostCount());
    for (const QString &line : f.lines()) {
        QVERIFY2(!line.startsWith(QLatin1String("Configuration out of range")), qPrintable(line));
    }
}

void TestConnection::stalledEndpointIsCleared()
{
    DebugCapture debug;
    DockFixture f;
    QVERIFY(f.waitReady());
    QSignalSpy changed(f.dock, &UsbDock::parameterChanged);
    f.module->stallInOnce();
    QTRY_VERIFY(debug.contains(QStringLiteral("pipe")));
    // Reading goes on after the halt was cleared: what the module sends next arrives.
    f.module->touch();
    QTRY_VERIFY(!changed.isEmpty());
    QVERIFY(f.dock->isConnected());
    QVERIFY(!f.hasLine(QStringLiteral("Device disconnected")));
    // One stall, one clearing: the halt is not cleared again on reads that succeed.
    QCOMPARE(f.module->clearHaltCount(), 1);
}

void TestConnection::stallThatStaysDoesNotSpin()
{
    DebugCapture debug;
    DockFixture f;
    QVERIFY(f.waitReady());
    // The clock starts before the stall, so the elapsed time covers all the tries that are
    // counted.
    QElapsedTimer clock;
    clock.start();
    f.module->stallInForGood();
    // A busy machine may give the receive thread its first try late.
    QTRY_VERIFY(debug.contains(QStringLiteral("pipe")));
    QTest::qWait(200);
    // One error pause between tries: about one line in 5 ms, not one per microsecond.
    const int lines = debug.lines().count(QStringLiteral("pipe"));
    // After 200 ms a 5 ms pause gives about 40 lines, while the limit is 200 / 2 + 10 = 110. The
    // limit grows with the time really elapsed, so a slow machine does not fail the test.
    QVERIFY2(lines < clock.elapsed() / 2 + 10, qPrintable(QString::number(lines)));
}

void TestConnection::listErrorKeepsTheRows()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    auto *box = f.dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    QCOMPARE(box->count(), 1);
    // Here listing the bus fails as a whole, so the scan knows nothing about what is plugged in.
    // The old row and the connection must both stay.
    f.bus.failDeviceList(UsbError::NoMem);
    f.dock->scan();
    QVERIFY(f.hasLine(QStringLiteral("Error getting list of devices")));
    QCOMPARE(box->count(), 1);
    QVERIFY(f.dock->isConnected());
}

void TestConnection::destroyingTheDockWhileConnected()
{
    auto f = std::make_unique<DockFixture>();
    QVERIFY(f->waitReady());
    // The module and the listener are fetched now, because the dock that leads to the listener is
    // deleted below.
    VirtualOrvane *module = f->module;
    QVERIFY(f->dock->listener()->isRunning());
    UsbListener *listener = f->dock->listener();
    QSignalSpy destroyed(listener, &QObject::destroyed);
    delete f->dock;
    // Cleared so that the fixture does not touch the deleted dock when it is destroyed itself.
    f->dock = nullptr;
    // Checked without running the event loop: the listener must be gone when the dock's destructor
    // returns, not at some later time.
    QCOMPARE(destroyed.count(), 1);
    // The module was let go: it can be opened again at once.
    UsbDock again(&f->bus);
    // The same module has now been connected once by each dock, which makes 2. The new dock scans
    // by itself when it is created.
    QTRY_COMPARE(module->sentByProgram(0x0001).size(), 2);
    QVERIFY(again.isConnected());
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
