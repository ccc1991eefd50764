#pragma once

#include "link/usbbus.h"

#include <atomic>
#include <thread>

// The bus of real hardware: each call maps to one libusb call on the default context.
// While a hotplug watch is registered, a thread of its own handles libusb's events.
class LibusbBus : public UsbBus
{
public:
    ~LibusbBus() override;

    std::string versionText() const override;
    int init() override;
    void exit() override;
    long getDeviceList(UsbDevice ***list) override;
    void freeDeviceList(UsbDevice **list, bool unrefDevices) override;
    int getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor) override;
    uint8_t getBusNumber(UsbDevice *device) override;
    uint8_t getDeviceAddress(UsbDevice *device) override;
    int getPortNumbers(UsbDevice *device, uint8_t *ports, int length) override;
    UsbDevice *refDevice(UsbDevice *device) override;
    void unrefDevice(UsbDevice *device) override;
    int open(UsbDevice *device, UsbDeviceHandle **handle) override;
    void close(UsbDeviceHandle *handle) override;

    bool hasHotplug() override;
    int registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback) override;
    void deregisterHotplug() override;

    // Called by libusb's hotplug callback.
    void notify(const UsbHotplugEvent &event) const;

private:
    void handleEvents();

    UsbHotplugCallback m_hotplugCallback;
    int m_hotplugHandle = 0;
    bool m_watching = false;
    std::atomic<bool> m_handlingEvents{false};
    std::thread m_eventThread;
};
