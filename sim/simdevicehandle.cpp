/*
 * Answers the USB calls on one opened simulated device. Configuration, claim, release and halt
 * calls go to the module together with the device's appearance, while transfers go through the
 * bus. The handle itself keeps only whether the interface is claimed and whether a receive is to
 * be cancelled.
 */
#include "sim/simdevicehandle.h"

#include "sim/simcodes.h"
#include "sim/simulatedbus.h"
#include "sim/simusbdevice.h"
#include "sim/virtualorvane.h"

SimDeviceHandle::SimDeviceHandle(SimulatedBus *bus, UsbDevice *device)
    : m_bus(bus)
    , m_device(device)
{
}

VirtualOrvane *SimDeviceHandle::module() const
{
    return m_device->module;
}

int SimDeviceHandle::appearance() const
{
    return m_device->appearance;
}

int SimDeviceHandle::setConfiguration(int configuration)
{
    return module()->configurationResult(appearance(), configuration);
}

int SimDeviceHandle::claimInterface(int interfaceNumber)
{
    const int result = module()->claimResult(appearance(), interfaceNumber);
    if (result == UsbError::Success) {
        m_claimed = true;
    }
    return result;
}

int SimDeviceHandle::releaseInterface(int interfaceNumber)
{
    // Presence is tested first, so a device that is gone reports that rather than NotFound.
    const int present = module()->presenceResult(appearance());
    if (present != UsbError::Success) {
        return present;
    }
    // A second release finds m_claimed false and gets NotFound.
    if (!m_claimed || interfaceNumber != SimUsb::Interface) {
        return UsbError::NotFound;
    }
    m_claimed = false;
    return UsbError::Success;
}

int SimDeviceHandle::bulkTransfer(unsigned char endpoint, unsigned char *data, int length,
                                  int *transferred, unsigned int timeoutMs)
{
    return m_bus->transfer(this, endpoint, data, length, transferred, timeoutMs);
}

int SimDeviceHandle::receive(unsigned char endpoint, unsigned char *data, int length,
                             int *transferred)
{
    // Only receive hands over the cancel flag; bulkTransfer is not given it.
    return m_bus->transfer(this, endpoint, data, length, transferred, 0, &m_cancelPending);
}

void SimDeviceHandle::cancelReceive()
{
    // The flag is set before the reads are interrupted, so that a read woken by this finds it set.
    m_cancelPending = true;
    module()->interruptReads();
}

int SimDeviceHandle::clearHalt(unsigned char endpoint)
{
    return module()->clearHalt(appearance(), endpoint);
}
