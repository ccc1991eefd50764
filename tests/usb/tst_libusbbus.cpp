// The libusb bus end to end: real libusb over umockdev's usbfs, the virtual module behind it.
#include "usbtestbed.h"

#include "app/consoledock.h"
#include "app/usbdock.h"
#include "link/libusbbus.h"
#include "link/usblistener.h"
#include "params/hostentry.h"
#include "params/parcol.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <libusb.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>

namespace
{

constexpr int ReadyTimeoutMs = 10000;

QByteArray numberedMessage(uint32_t serial)
{
    QByteArray message(8, '\x11');
    message[0] = 0x13; // a code the module may send at any time
    message[1] = 0x00;
    memcpy(message.data() + 4, &serial, 4);
    return message;
}

uint32_t serialOf(const Packet &message)
{
    uint32_t serial = 0;
    memcpy(&serial, message.data + 4, 4);
    return serial;
}

} // namespace

class TestLibusbBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listsTheModuleWithItsDescriptor();
    void dockConnectsAndLoads();
    void parameterEditReachesTheModule();
    void emptyReadTimesOutAndLeavesTheEndpointUsable();
    void idleReadWaitsAndStopCancelsIt();
    void unplugDisconnectsOnce();
    void arrivalConnectsWithoutAScan();

private:
    UsbDeviceHandle *openModule();
    bool stopsPromptly(UsbListener &listener);
    bool receivesInOrder(UsbListener &listener, uint32_t first, uint32_t count);
    void startDock();
    bool becameReady() const;
    QStringList lines() const { return m_console->lines(); }

    std::unique_ptr<UsbTestbed> m_testbed;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    LibusbBus m_libusb;
    bool m_libusbUp = false; // initialised by the test itself
    UsbDeviceHandle *m_handle = nullptr;
    ConsoleDock *m_console = nullptr;
    UsbDock *m_dock = nullptr;
    std::unique_ptr<QSignalSpy> m_changes;
};

void TestLibusbBus::init()
{
    m_testbed = std::make_unique<UsbTestbed>();
    if (!m_testbed->isMocked()) {
        m_testbed.reset();
        QSKIP("needs umockdev's preload library (CTest sets LD_PRELOAD)");
    }
    QVERIFY2(m_testbed->error().isEmpty(), qPrintable(m_testbed->error()));
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void TestLibusbBus::cleanup()
{
    // libusb must be done with the device before the testbed goes.
    if (m_handle) {
        m_handle->releaseInterface(0);
        m_libusb.close(m_handle);
        m_handle = nullptr;
    }
    if (m_libusbUp) {
        m_libusb.exit();
        m_libusbUp = false;
    }
    m_changes.reset();
    delete m_dock;
    m_dock = nullptr;
    console = nullptr;
    delete m_console;
    m_console = nullptr;
    if (m_prompts) {
        const QStringList problems = m_prompts->problems();
        m_prompts.reset();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
    m_testbed.reset();
}

// The module opened and claimed on the libusb bus, or null.
UsbDeviceHandle *TestLibusbBus::openModule()
{
    m_libusbUp = m_libusb.init() == LIBUSB_SUCCESS;
    UsbDevice **list = nullptr;
    if (m_libusbUp && m_libusb.getDeviceList(&list) == 1 &&
        m_libusb.open(list[0], &m_handle) == LIBUSB_SUCCESS &&
        m_handle->claimInterface(0) != LIBUSB_SUCCESS) {
        m_libusb.close(m_handle);
        m_handle = nullptr;
    }
    m_libusb.freeDeviceList(list, true);
    return m_handle;
}

void TestLibusbBus::startDock()
{
    m_console = new ConsoleDock;
    console = m_console;
    m_dock = new UsbDock(&m_libusb);
    m_changes = std::make_unique<QSignalSpy>(m_dock, &UsbDock::connectionChanged);
}

bool TestLibusbBus::becameReady() const
{
    for (const QList<QVariant> &arguments : *m_changes) {
        if (arguments.value(0).toBool()) {
            return true;
        }
    }
    return false;
}

void TestLibusbBus::listsTheModuleWithItsDescriptor()
{
    m_libusbUp = m_libusb.init() == LIBUSB_SUCCESS;
    QVERIFY(m_libusbUp);
    UsbDevice **list = nullptr;
    const long count = m_libusb.getDeviceList(&list);
    UsbDeviceDescriptor descriptor;
    const int described = count == 1 ? m_libusb.getDeviceDescriptor(list[0], &descriptor) : -1;
    const int busNumber = count == 1 ? m_libusb.getBusNumber(list[0]) : -1;
    const int address = count == 1 ? m_libusb.getDeviceAddress(list[0]) : -1;
    m_libusb.freeDeviceList(list, true);

    QCOMPARE(count, 1L);
    QCOMPARE(described, int(LIBUSB_SUCCESS));
    QCOMPARE(descriptor.idVendor, uint16_t(0x04D8));
    QCOMPARE(descriptor.idProduct, uint16_t(0x3101));
    QCOMPARE(busNumber, int(m_testbed->busNumber()));
    QCOMPARE(address, int(m_testbed->address()));
}

void TestLibusbBus::dockConnectsAndLoads()
{
    startDock();
    QTRY_VERIFY_WITH_TIMEOUT(becameReady(), ReadyTimeoutMs);

    const QStringList expected = {QStringLiteral("Scan for devices..."),
                                  QStringLiteral("Scan complete. Found 1 device."),
                                  QStringLiteral("Device connected")};
    QCOMPARE(lines().mid(0, 3), expected);
    QVERIFY(lines().contains(
        QStringLiteral("Version: frm:112, io:103 hw:2 flash:ef4016 presets:80020")));
    QVERIFY(lines().contains(QStringLiteral("Resource memory slots: 128")));
    QVERIFY(lines().contains(QStringLiteral("Found configurations: 9")));
    QCOMPARE(lines().filter(QStringLiteral("rror")), QStringList());

    auto *devices = m_dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    QCOMPARE(devices->itemText(0), QStringLiteral("ORVANE (%1:%2)")
                                       .arg(int(m_testbed->busNumber()))
                                       .arg(int(m_testbed->address())));
    QCOMPARE(m_dock->hostCount(), 9);
    QCOMPARE(m_dock->findChild<QListWidget *>(QStringLiteral("configurationList"))->count(), 9);
    QCOMPARE(m_testbed->module()->goodStatusAcks(), 1);
}

void TestLibusbBus::parameterEditReachesTheModule()
{
    startDock();
    QTRY_VERIFY_WITH_TIMEOUT(becameReady(), ReadyTimeoutMs);
    const int host = 1;
    QTRY_VERIFY(m_dock->host(host) && firstColourPlace(m_dock->host(host)) >= 0);
    const int place = firstColourPlace(m_dock->host(host));
    // Both bytes differ, so a lost or swapped byte shows.
    const uint16_t colour = 0xA5C3;
    QVERIFY(m_testbed->module()->parameterValue(host, place) != colour);

    static_cast<ParCol *>(m_dock->host(host)->parameter(place))->colour = colour;
    m_dock->cmdParSet(host, place);
    QTRY_COMPARE(m_testbed->module()->parameterValue(host, place), int(colour));
}

void TestLibusbBus::emptyReadTimesOutAndLeavesTheEndpointUsable()
{
    UsbDeviceHandle *handle = openModule();
    QVERIFY(handle);

    unsigned char buffer[64] = {};
    int transferred = -1;
    QCOMPARE(handle->bulkTransfer(0x81, buffer, sizeof buffer, &transferred, 5),
             int(LIBUSB_ERROR_TIMEOUT));
    QCOMPARE(transferred, 0);

    // The discarded request took nothing with it: a version request gets its answer.
    unsigned char request[2] = {0x01, 0x00};
    QCOMPARE(handle->bulkTransfer(0x01, request, sizeof request, &transferred, 1000),
             int(LIBUSB_SUCCESS));
    QCOMPARE(transferred, 2);
    QCOMPARE(handle->bulkTransfer(0x81, buffer, sizeof buffer, &transferred, 1000),
             int(LIBUSB_SUCCESS));
    QVERIFY(transferred >= 2);
    QCOMPARE(buffer[0] | ((buffer[1] & 0x03) << 8), 0x0201);
    QCOMPARE(buffer[1] >> 2, transferred & 0x3F);
    QCOMPARE(m_testbed->module()->sentByProgram(0x0001).size(), 1);
}

// Stops the listener on another thread and tells whether that ended within a second; if
// not, the module leaves the bus, which fails the read, so that the test can fail and go on.
bool TestLibusbBus::stopsPromptly(UsbListener &listener)
{
    auto stopped = std::async(std::launch::async, [&listener] { listener.stop(); });
    const bool prompt = stopped.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    if (!prompt) {
        m_testbed->unplug();
    }
    stopped.wait();
    return prompt;
}

bool TestLibusbBus::receivesInOrder(UsbListener &listener, uint32_t first, uint32_t count)
{
    Packet message;
    for (uint32_t serial = first; serial < first + count; ++serial) {
        QElapsedTimer clock;
        clock.start();
        while (!listener.takeMessage(message)) {
            if (clock.elapsed() > 5000) {
                qWarning("message %u did not arrive", serial);
                return false;
            }
            QTest::qWait(1);
        }
        if (serialOf(message) != serial) {
            qWarning("message %u arrived as %u", serial, serialOf(message));
            return false;
        }
    }
    return !listener.takeMessage(message);
}

// The receive thread on libusb: its read waits in the kernel for the module, so the messages
// the module sends now and then all arrive, in order, and no read comes back empty in the
// idle pauses between them; a burst arrives whole; stop() cancels the waiting read, and the
// thread starts again on the same handle.
void TestLibusbBus::idleReadWaitsAndStopCancelsIt()
{
    UsbDeviceHandle *handle = openModule();
    QVERIFY(handle);
    UsbListener listener;
    listener.startListening(handle);
    // A failed comparison returns early: the thread must still end before it is destroyed.
    const auto stopper = qScopeGuard([&] {
        if (listener.isRunning()) {
            stopsPromptly(listener);
        }
    });
    for (uint32_t serial = 0; serial < 5; ++serial) {
        QTest::qWait(20); // idle: a read with a timeout would have come back empty by now
        QVERIFY(m_testbed->module()->queueMessage(numberedMessage(serial)));
        QVERIFY(receivesInOrder(listener, serial, 1));
    }
    QCOMPARE(listener.emptyReads(), 0);
    constexpr uint32_t Burst = 200;
    for (uint32_t serial = 5; serial < 5 + Burst; ++serial) {
        QVERIFY(m_testbed->module()->queueMessage(numberedMessage(serial)));
    }
    QVERIFY(receivesInOrder(listener, 5, Burst));
    QVERIFY(stopsPromptly(listener));

    listener.startListening(handle);
    QVERIFY(m_testbed->module()->queueMessage(numberedMessage(1000)));
    QVERIFY(receivesInOrder(listener, 1000, 1));
    QVERIFY(stopsPromptly(listener));
    QVERIFY(!listener.readFailed());
}

void TestLibusbBus::unplugDisconnectsOnce()
{
    startDock();
    QTRY_VERIFY_WITH_TIMEOUT(becameReady(), ReadyTimeoutMs);
    DebugCapture debug;
    QSignalSpy closed(m_dock, &UsbDock::connectionClosed);

    m_testbed->unplug();
    QTRY_VERIFY(!m_dock->isConnected());
    QTest::qWait(50); // further io errors may still be queued: they must change nothing
    QCOMPARE(lines().count(QStringLiteral("Device disconnected")), 1);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_changes->last().value(0).toBool(), false);
    // The pending read failed as the device went: LIBUSB_ERROR_NO_DEVICE.
    QVERIFY(debug.contains(QStringLiteral("io error %1").arg(LIBUSB_ERROR_NO_DEVICE)));

    // libusb saw the device leave.
    m_dock->scan();
    QCOMPARE(lines().last(), QStringLiteral("Scan complete. No connected device."));
}

// libusb learns of the arrival from umockdev's uevent and reports it through its hotplug
// callback, on the bus's event thread.
void TestLibusbBus::arrivalConnectsWithoutAScan()
{
    m_testbed.reset();
    m_testbed = std::make_unique<UsbTestbed>(UsbTestbed::Plug::Later);
    QVERIFY2(m_testbed->error().isEmpty(), qPrintable(m_testbed->error()));
    if (!m_libusb.hasHotplug()) {
        QSKIP("libusb reports no hotplug support here: only the scans find the module");
    }
    startDock();
    QCOMPARE(lines().last(), QStringLiteral("Scan complete. No connected device."));

    m_testbed->plugIn();
    QTRY_VERIFY_WITH_TIMEOUT(becameReady(), ReadyTimeoutMs);
    QCOMPARE(lines().count(QStringLiteral("Scan for devices...")), 2);
    QCOMPARE(lines().count(QStringLiteral("Device connected")), 1);

    m_testbed->unplug();
    QTRY_VERIFY(!m_dock->isConnected());
    QCOMPARE(lines().count(QStringLiteral("Device disconnected")), 1);
}

QTEST_MAIN(TestLibusbBus)
#include "tst_libusbbus.moc"
