#pragma once

#include "link/usbbus.h"

#include <atomic>

class VirtualOrvane;

// An open virtual module. It fails with UsbError::NoDevice once the module has left the
// bus it was opened on. Its transfer() is the one path of every bulk transfer on the
// simulated bus.
class SimDeviceHandle : public UsbDeviceHandle
{
public:
    explicit SimDeviceHandle(UsbDevice *device);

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
    // OUT transfers are cut into packets of 64 bytes, each one message; IN reads take what
    // the module has queued. A set *cancel ends an IN read waiting (see
    // VirtualOrvane::readIn).
    int transfer(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                 unsigned int timeoutMs, std::atomic<bool> *cancel = nullptr);
    int transferOut(const unsigned char *data, int length, int *transferred);

    UsbDevice *m_device = nullptr;
    bool m_claimed = false;
    std::atomic<bool> m_cancelPending{false};
};
