#pragma once

#include "link/usbbus.h"

// The bus of real hardware: each call maps to one libusb call on the default context.
class LibusbBus : public UsbBus
{
public:
    std::string versionText() const override;
    int init() override;
    void exit() override;
    long getDeviceList(UsbDevice ***list) override;
    void freeDeviceList(UsbDevice **list, bool unrefDevices) override;
    int getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor) override;
    uint8_t getBusNumber(UsbDevice *device) override;
    uint8_t getDeviceAddress(UsbDevice *device) override;
    UsbDevice *refDevice(UsbDevice *device) override;
    void unrefDevice(UsbDevice *device) override;
    int open(UsbDevice *device, UsbDeviceHandle **handle) override;
    void close(UsbDeviceHandle *handle) override;
};
