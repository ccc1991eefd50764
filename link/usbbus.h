#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The program's only way to the USB stack. Every result is a libusb error code
// (0 or a count on success, LIBUSB_ERROR_* on failure), whichever implementation answers.

namespace UsbError
{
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

struct UsbDeviceDescriptor {
    uint16_t idVendor = 0;
    uint16_t idProduct = 0;
};

// A device of the watched vendor and product arrived on the bus or left it.
struct UsbHotplugEvent {
    bool arrived = false;
    uint8_t busNumber = 0;
    uint8_t address = 0;
};

// Runs on a thread of the bus (with libusb, whichever thread handles its events, which may
// be inside a transfer): it only hands the event over, queued, and never calls the bus.
using UsbHotplugCallback = std::function<void(const UsbHotplugEvent &)>;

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
    // A bulk read of an IN endpoint without a time limit, for one thread at a time: it
    // sleeps until the device sends, so an idle link costs nothing, and returns the bytes
    // with UsbError::Success, an error, or UsbError::Interrupted after cancelReceive().
    virtual int receive(unsigned char endpoint, unsigned char *data, int length,
                        int *transferred) = 0;
    // From any thread: the receive() under way returns UsbError::Interrupted at once; with
    // none under way, the next one does (so a cancel just before a receive is never lost).
    virtual void cancelReceive() = 0;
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
    // The ports from the root hub to the device, in *ports (up to length of them): the place
    // it is plugged into, which stays when it restarts at a new address. Returns the count.
    virtual int getPortNumbers(UsbDevice *device, uint8_t *ports, int length) = 0;
    virtual UsbDevice *refDevice(UsbDevice *device) = 0;
    virtual void unrefDevice(UsbDevice *device) = 0;
    virtual int open(UsbDevice *device, UsbDeviceHandle **handle) = 0;
    // Closes and frees the handle.
    virtual void close(UsbDeviceHandle *handle) = 0;

    // Whether the bus reports arrivals and departures; without, only a scan finds changes.
    virtual bool hasHotplug() = 0;
    // One watch per bus, for devices with this vendor and product; devices already present
    // are not reported. Returns 0 or an error code.
    virtual int registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback) = 0;
    // Once it returns, the callback runs no more.
    virtual void deregisterHotplug() = 0;
};
