// Modules plugged in and out while the program runs, where the bus reports it and where not.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "tests/support/dockfixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <memory>

namespace
{
const QString Scanning = QStringLiteral("Scan for devices...");
const QString Disconnected = QStringLiteral("Device disconnected");

int readyCount(const QSignalSpy &changes)
{
    int count = 0;
    for (const QList<QVariant> &arguments : changes) {
        count += arguments.value(0).toBool() ? 1 : 0;
    }
    return count;
}
} // namespace

class TestHotplug : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrivalConnects_data();
    void arrivalConnects();
    void departureClosesAndReplugConnectsAgain();
    void arrivalWaitsForTheRunningOperation_data();
    void arrivalWaitsForTheRunningOperation();
    void otherDevicesLeaveTheConnectionAlone();
};

void TestHotplug::arrivalConnects_data()
{
    QTest::addColumn<bool>("reported");
    QTest::newRow("hotplug") << true;
    QTest::newRow("no hotplug") << false;
}

void TestHotplug::arrivalConnects()
{
    QFETCH(bool, reported);
    DockFixture f({}, DockFixture::Plug::Nothing,
                  reported ? DockFixture::Hotplug::Reported : DockFixture::Hotplug::Missing);
    QCOMPARE(f.lines().last(), QStringLiteral("Scan complete. No connected device."));

    VirtualOrvane *module = f.bus.plugIn();
    if (reported) {
        QVERIFY(f.deliverHotplug(1));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!f.dock->isConnected());
        QCOMPARE(f.countLines(Scanning), 1);
        f.dock->scan(); // only the user's scan finds it
    }
    const QStringList expected = {Scanning, QStringLiteral("Scan complete. Found 1 device."),
                                  QStringLiteral("Device connected")};
    // What the module answers meanwhile may follow them.
    QCOMPARE(f.lines().mid(2, expected.size()), expected);
    QTRY_COMPARE(module->sentByProgram(0x0001).size(), 1);
    QVERIFY(f.waitReady());
}

void TestHotplug::departureClosesAndReplugConnectsAgain()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    const int address = f.module->address();

    f.bus.unplug(f.module);
    f.bus.replug(f.module);
    // The receive thread meanwhile reports read errors of the old connection, queued behind
    // the arrival: they must not close the new one.
    QThread::msleep(20);
    QVERIFY(f.deliverHotplug(2));
    QCOMPARE(f.countLines(Disconnected), 1);
    QVERIFY(f.dock->isConnected());
    QVERIFY(f.module->address() != address);
    QTRY_COMPARE(readyCount(*f.changes), 2);
    QVERIFY(f.dock->isConnected());
    QCOMPARE(f.countLines(Disconnected), 1);
    QCOMPARE(f.countLines(QStringLiteral("Device connected")), 2);
}

void TestHotplug::arrivalWaitsForTheRunningOperation_data()
{
    QTest::addColumn<bool>("another");
    QTest::newRow("one operation") << false;
    QTest::newRow("another one starting as it ends") << true;
}

// An operation whose module left goes on waiting out its limits; a module plugged in
// meanwhile must not be connected under it, so that its requests go to no new connection,
// nor under one that starts before the connection is made.
void TestHotplug::arrivalWaitsForTheRunningOperation()
{
    QFETCH(bool, another);
    DockFixture f;
    QVERIFY(f.waitReady());
    std::unique_ptr<OperationGuard> next;
    {
        const OperationGuard operation(f.dock->operationGate());
        f.bus.unplug(f.module);
        f.bus.replug(f.module);
        QVERIFY(f.deliverHotplug(2));
        QCoreApplication::processEvents();
        QVERIFY(!f.dock->isConnected());
    }
    if (another) {
        next = std::make_unique<OperationGuard>(f.dock->operationGate());
        QCoreApplication::processEvents();
        QVERIFY(!f.dock->isConnected());
        next.reset();
    }
    QTRY_VERIFY(f.dock->isConnected());
    QTRY_COMPARE(readyCount(*f.changes), 2);
}

void TestHotplug::otherDevicesLeaveTheConnectionAlone()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    VirtualOrvane *second = f.bus.plugIn();
    QVERIFY(f.deliverHotplug(1));
    f.bus.addForeignDevice(0x1234, 0x5678); // not watched: never reported
    f.bus.unplug(second);
    QVERIFY(f.deliverHotplug(2));
    // An arrival while connected changes nothing, a departure of another module neither.
    QCOMPARE(f.countLines(Scanning), 1);
    QCOMPARE(f.countLines(Disconnected), 0);
    QVERIFY(f.dock->isConnected());

    f.bus.unplug(f.module);
    QVERIFY(f.deliverHotplug(3));
    QVERIFY(!f.dock->isConnected());
    QCOMPARE(f.countLines(Disconnected), 1);
    QVERIFY(second->sentByProgram(0x0001).isEmpty());
}

QTEST_MAIN(TestHotplug)
#include "tst_hotplug.moc"
