#pragma once

#include "link/usbbus.h"

#include <cstdint>

class VirtualOrvane;

// A device as the simulated bus lists it: one stay of a module on the bus (or a foreign
// device). Reference counted like a libusb device, so a device the program keeps stays
// valid after the list is freed, and after the module has left.
struct UsbDevice {
    int references = 0;
    uint8_t busNumber = 0;
    uint8_t address = 0;
    uint8_t port = 0; // the hub port it is plugged into, the same at every appearance
    UsbDeviceDescriptor descriptor;
    VirtualOrvane *module = nullptr; // null for a foreign device
    int appearance = 0;
    uint64_t serial = 0; // tells this stay from any other, whatever its address
};
