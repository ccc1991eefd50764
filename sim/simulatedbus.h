#pragma once

#include "link/usbbus.h"
#include "sim/simhotplug.h"
#include "sim/virtualorvane.h"

#include <QMutex>

#include <memory>
#include <set>
#include <vector>

class SimDeviceHandle;

// A USB bus with virtual modules on it, behind the same interface as the real one. Bus 1;
// every appearance of a device gets the next address, from 5 upward. A module that
// restarts leaves the bus and is listed again once its restart delay has passed. Arrivals and
// departures are reported like libusb's hotplug events, unless the bus is told it has none.
class SimulatedBus : public UsbBus
{
public:
    static constexpr uint8_t BusNumber = 1;
    static constexpr int FirstAddress = 5;

    SimulatedBus();
    ~SimulatedBus() override;
    SimulatedBus(const SimulatedBus &) = delete;
    SimulatedBus &operator=(const SimulatedBus &) = delete;

    // A new module, owned by the bus, plugged in at once.
    VirtualOrvane *plugIn(const VirtualOrvane::Setup &setup = {});
    // The module leaves the bus; open handles fail with UsbError::NoDevice from now on.
    // The module itself stays readable until the bus goes.
    void unplug(VirtualOrvane *module);
    // An unplugged module comes back, keeping its state, at a new address.
    void replug(VirtualOrvane *module);
    void addForeignDevice(uint16_t vendor, uint16_t product);
    // Reading the module's descriptor fails with code until it is set to 0.
    void failDescriptor(VirtualOrvane *module, int code);
    // The next device listing fails with code.
    void failDeviceList(int code);
    // Without hotplug support (as on some platforms) the program has only its scans.
    void setHotplugSupported(bool supported);
    // Arrivals and departures reported so far: a test waits for them, then for their delivery.
    int hotplugReports() const { return m_hotplug.reports(); }

    std::string versionText() const override { return "simulated bus"; }
    int init() override;
    void exit() override;
    long getDeviceList(UsbDevice ***list) override;
    void freeDeviceList(UsbDevice **list, bool unrefDevices) override;
    int getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor) override;
    uint8_t getBusNumber(UsbDevice *device) override;
    uint8_t getDeviceAddress(UsbDevice *device) override;
    // Every device has a port of its own on the root hub, in the order they were plugged in.
    int getPortNumbers(UsbDevice *device, uint8_t *ports, int length) override;
    UsbDevice *refDevice(UsbDevice *device) override;
    void unrefDevice(UsbDevice *device) override;
    int open(UsbDevice *device, UsbDeviceHandle **handle) override;
    void close(UsbDeviceHandle *handle) override;
    bool hasHotplug() override;
    int registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback) override;
    void deregisterHotplug() override;

private:
    struct Entry {
        std::unique_ptr<VirtualOrvane> module; // null for a foreign device
        UsbDevice *device = nullptr;           // the present appearance, referenced by the bus
    };

    Entry *entryOf(VirtualOrvane *module);
    void appearLocked(Entry &entry);
    void refreshLocked();
    UsbDevice *newDeviceLocked(VirtualOrvane *module, uint16_t vendor, uint16_t product);
    void unrefLocked(UsbDevice *device);
    std::vector<SimHotplug::Present> survey(int *changeInMs);

    mutable QMutex m_mutex;
    std::vector<Entry> m_entries;
    std::set<UsbDevice *> m_devices;
    std::set<SimDeviceHandle *> m_handles;
    int m_nextAddress = FirstAddress;
    int m_listFailure = 0;
    uint64_t m_nextSerial = 1;
    bool m_hotplugSupported = true;
    // Last, so that its thread ends before anything it surveys goes.
    SimHotplug m_hotplug;
};
