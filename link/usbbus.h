#pragma once

#include <cstdint>
#include <string>

// The program's only way to the USB stack. Every result is a libusb error code
// (0 or a count on success, LIBUSB_ERROR_* on failure), whichever implementation answers.

namespace UsbError {
enum : int {
    Success = 0,
    Io = -1,
    InvalidParam = -2,
    Access = -3,
    NoDevice = -4,
    NotFound = -5,
    Busy = -6,
    Timeout = -7,
    Overflow = -8,
    Pipe = -9,
    Interrupted = -10,
    NoMem = -11,
    NotSupported = -12,
    Other = -99,
};
}

struct UsbDeviceDescriptor
{
    uint16_t idVendor = 0;
    uint16_t idProduct = 0;
};

// An opaque device of the bus; only the bus that listed it knows what it is.
struct UsbDevice;

// An open device. The receive thread reads endpoint 0x81 while the GUI thread writes 0x01
// through the same handle, so implementations must allow that.
class UsbDeviceHandle
{
public:
    virtual ~UsbDeviceHandle() = default;
    virtual int setConfiguration(int configuration) = 0;
    virtual int claimInterface(int interfaceNumber) = 0;
    virtual int releaseInterface(int interfaceNumber) = 0;
    virtual int bulkTransfer(unsigned char endpoint, unsigned char *data, int length,
                             int *transferred, unsigned int timeoutMs) = 0;
    virtual int clearHalt(unsigned char endpoint) = 0;
};

class UsbBus
{
public:
    virtual ~UsbBus() = default;
    // What stands behind the bus, for the About box ("libusb 1.0.26", ...).
    virtual std::string versionText() const = 0;
    virtual int init() = 0;
    virtual void exit() = 0;
    // Fills *list with a null-terminated array of referenced devices; returns the count.
    virtual long getDeviceList(UsbDevice ***list) = 0;
    virtual void freeDeviceList(UsbDevice **list, bool unrefDevices) = 0;
    virtual int getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor) = 0;
    virtual uint8_t getBusNumber(UsbDevice *device) = 0;
    virtual uint8_t getDeviceAddress(UsbDevice *device) = 0;
    virtual UsbDevice *refDevice(UsbDevice *device) = 0;
    virtual void unrefDevice(UsbDevice *device) = 0;
    virtual int open(UsbDevice *device, UsbDeviceHandle **handle) = 0;
    // Closes and frees the handle.
    virtual void close(UsbDeviceHandle *handle) = 0;
};
