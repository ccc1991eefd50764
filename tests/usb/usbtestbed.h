#pragma once

#include "sim/simulatedbus.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <thread>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

// One virtual module on a umockdev testbed, so that the real libusb finds it in the emulated
// sysfs and its usbfs requests reach the module. The module sits on a simulated bus; every
// bulk URB goes to an open handle of it. The process must run with umockdev's preload.
//
// URBs complete the way the kernel's do: OUT at once, IN when the module has something to
// send (a thread waits for that), so a pending IN request stays pending until data comes or
// libusb discards it. The device node is a FIFO that is writable only while a URB waits to
// be reaped: libusb polls it for that, and a plain file would keep it reaping in a loop.
class UsbTestbed
{
public:
    enum class Plug { Now, Later };

    explicit UsbTestbed(Plug plug = Plug::Now);
    ~UsbTestbed();
    UsbTestbed(const UsbTestbed &) = delete;
    UsbTestbed &operator=(const UsbTestbed &) = delete;

    // False when the process runs without umockdev's preload: libusb would see the machine.
    bool isMocked() const { return m_mocked; }
    // Empty when the testbed is up.
    QString error() const { return m_error; }

    VirtualOrvane *module() const { return m_module; }
    uint8_t busNumber() const { return SimulatedBus::BusNumber; }
    uint8_t address() const { return m_address; }

    // With Plug::Later: the device appears in the testbed (an add uevent).
    void plugIn();
    // The module leaves the bus: pending URBs fail with -ESHUTDOWN, later requests with
    // ENODEV, and the device disappears from the testbed (a remove uevent).
    void unplug();

private:
    struct Urb {
        UMockdevIoctlData *urb = nullptr; // the request as the program submitted it
        UMockdevIoctlData *buffer = nullptr;
        unsigned long address = 0; // where it lives in the program
        int length = 0;
    };

    void attach();
    static int onIoctl(UMockdevIoctlBase *handler, UMockdevIoctlClient *client, void *self);
    void handleIoctl(UMockdevIoctlClient *client);
    void submit(UMockdevIoctlClient *client);
    void reap(UMockdevIoctlClient *client);
    void discard(UMockdevIoctlClient *client);
    void simpleRequest(UMockdevIoctlClient *client, unsigned long request);

    void pumpIn();
    void completeLocked(Urb urb, int status, int actualLength);
    void updateNodeLocked();
    bool makeNodeFifo(const QString &node);

    SimulatedBus m_bus;
    VirtualOrvane *m_module = nullptr;
    UsbDeviceHandle *m_handle = nullptr;
    uint8_t m_address = 0;
    QString m_sysPath;
    QString m_error;
    bool m_mocked = false;

    UMockdevTestbed *m_testbed = nullptr;
    UMockdevIoctlBase *m_handler = nullptr;
    int m_nodeFd = -1;

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Urb> m_pendingIn;
    std::deque<Urb> m_reapable;
    QByteArray m_carry; // read from the module for an IN URB that was discarded meanwhile
    bool m_unplugged = false;
    bool m_stopping = false;
    bool m_nodeWritable = true; // a new pipe is empty; the first update fills it
    std::thread m_pump;
};
