/*
 * Passes the calls on an open device to its virtual module, handing over the appearance of the
 * device it was opened as. Bulk transfers and cancellable reads meet in transfer(), which checks
 * the arguments, takes a pending fault and then splits by direction. OUT data goes to the module
 * packet by packet and is then given to it once more as a whole to be answered, while IN reads are
 * left to the module's readIn.
 */
#include "sim/simdevicehandle.h"

#include "sim/simcodes.h"
#include "sim/simusbdevice.h"
#include "sim/virtualorvane.h"

SimDeviceHandle::SimDeviceHandle(UsbDevice *device)
    : m_device(device)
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
    // The claim is remembered only on success, since releaseInterface relies on it.
    const int result = module()->claimResult(appearance(), interfaceNumber);
    if (result == UsbError::Success) {
        m_claimed = true;
    }
    return result;
}

int SimDeviceHandle::releaseInterface(int interfaceNumber)
{
    // Presence comes first, so a module that has left gives its own error instead of NotFound.
    const int present = module()->presenceResult(appearance());
    if (present != UsbError::Success) {
        return present;
    }
    // A second release in a row also ends here, as the first one cleared the claim.
    if (!m_claimed || interfaceNumber != SimUsb::Interface) {
        return UsbError::NotFound;
    }
    m_claimed = false;
    return UsbError::Success;
}

int SimDeviceHandle::bulkTransfer(unsigned char endpoint, unsigned char *data, int length,
                                  int *transferred, unsigned int timeoutMs)
{
    return transfer(endpoint, data, length, transferred, timeoutMs);
}

int SimDeviceHandle::receive(unsigned char endpoint, unsigned char *data, int length,
                             int *transferred)
{
    return transfer(endpoint, data, length, transferred, 0, &m_cancelPending);
}

void SimDeviceHandle::cancelReceive()
{
    // The flag is set before the reads are interrupted, so a read that wakes finds it.
    m_cancelPending = true;
    module()->interruptReads();
}

int SimDeviceHandle::clearHalt(unsigned char endpoint)
{
    return module()->clearHalt(appearance(), endpoint);
}

int SimDeviceHandle::transfer(unsigned char endpoint, unsigned char *data, int length,
                              int *transferred, unsigned int timeoutMs, std::atomic<bool> *cancel)
{
    *transferred = 0;
    // A null buffer is accepted when the length is 0.
    if (length < 0 || (length > 0 && !data)) {
        return UsbError::InvalidParam;
    }
    if (endpoint != SimUsb::EndpointOut && endpoint != SimUsb::EndpointIn) {
        return UsbError::NotFound;
    }
    VirtualOrvane *module = this->module();
    // Taken before any data moves, so a fault returns with *transferred still 0.
    const int fault = module->takeTransferFault(appearance(), endpoint);
    if (fault != UsbError::Success) {
        return fault;
    }
    if (endpoint == SimUsb::EndpointOut) {
        return transferOut(data, length, transferred);
    }
    return module->readIn(appearance(), data, length, transferred, timeoutMs, cancel);
}

int SimDeviceHandle::transferOut(const unsigned char *data, int length, int *transferred)
{
    VirtualOrvane *module = this->module();
    // The module may shorten the transfer; the call then still succeeds, with *transferred giving
    // the smaller count.
    length = module->takeOutLimit(length);
    module->noteOutTransfer(length);
    int64_t arrivalUs = 0;
    // A transfer of 150 bytes goes as packets of 64, 64 and 22.
    for (int offset = 0; offset < length; offset += SimUsb::PacketSize) {
        const int count = qMin(SimUsb::PacketSize, length - offset);
        const QByteArray packet(reinterpret_cast<const char *>(data) + offset, count);
        // *transferred keeps the bytes of the packets taken before this one, and the transfer is
        // not answered.
        if (!module->receivePacket(appearance(), packet, &arrivalUs)) {
            return UsbError::NoDevice; // the module left during the transfer
        }
        *transferred += count;
    }
    // On a paced module the transfer lasts until its last packet has found room in a frame.
    module->sleepUntil(arrivalUs);
    // Called once for the whole transfer and after its last packet, so an answerer such as the
    // replay's compares complete transfers and not packets.
    module->answerTransfer(QByteArray(reinterpret_cast<const char *>(data), *transferred));
    return UsbError::Success;
}
