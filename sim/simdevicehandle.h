#pragma once

#include "link/usbbus.h"

#include <atomic>

class SimulatedBus;
class VirtualOrvane;

// An open virtual module. It fails with UsbError::NoDevice once the module has left the
// bus it was opened on; its transfers go through the bus's one transfer path.
class SimDeviceHandle : public UsbDeviceHandle
{
public:
    SimDeviceHandle(SimulatedBus *bus, UsbDevice *device);

    UsbDevice *device() const { return m_device; }
    VirtualOrvane *module() const;
    int appearance() const;

    int setConfiguration(int configuration) override;
    int claimInterface(int interfaceNumber) override;
    int releaseInterface(int interfaceNumber) override;
    int bulkTransfer(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                     unsigned int timeoutMs) override;
    int clearHalt(unsigned char endpoint) override;
    // Waits like libusb's transfer with timeout 0 until the module sends or the cancel.
    int receive(unsigned char endpoint, unsigned char *data, int length, int *transferred) override;
    void cancelReceive() override;

private:
    SimulatedBus *m_bus = nullptr;
    UsbDevice *m_device = nullptr;
    bool m_claimed = false;
    std::atomic<bool> m_cancelPending{false};
};
