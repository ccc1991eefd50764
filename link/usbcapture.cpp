/*
 * Translates connection steps and result codes to and from the form a capture record holds.
 * setupOf and markerOf turn a step into a setup packet or a text marker, readStep turns either
 * back into the step, and statusOf and libusbCodeOf map results through one shared table. The two
 * directions must stay mirror images: a marker or request changed on one side only is no longer
 * recognised on the other.
 */
#include "link/usbcapture.h"

#include "link/usbbus.h"

#include <cerrno>
#include <iterator>

namespace UsbCaptureFormat
{

namespace
{

// libusb's codes and the errno values usbmon reports for the same outcome.
struct StatusPair {
    int libusb;
    int32_t status;
};

// Both lookups take the first match from the top, so a code or status listed twice would break the
// round trip. Timeout, -7, is stored as -ETIMEDOUT and read back as -7.
constexpr StatusPair Statuses[] = {
    {UsbError::Success, 0},
    {UsbError::Io, -EIO},
    {UsbError::InvalidParam, -EINVAL},
    {UsbError::Access, -EACCES},
    {UsbError::NoDevice, -ENODEV},
    {UsbError::NotFound, -ENOENT},
    {UsbError::Busy, -EBUSY},
    {UsbError::Timeout, -ETIMEDOUT},
    {UsbError::Overflow, -EOVERFLOW},
    {UsbError::Pipe, -EPIPE},
    {UsbError::Interrupted, -EINTR},
    {UsbError::NoMem, -ENOMEM},
    {UsbError::NotSupported, -ENOSYS},
    {UsbError::Other, -EPROTO},
};

// Standard requests (USB 2.0, 9.4).
constexpr uint8_t RequestClearFeature = 0x01;
constexpr uint8_t RequestSetConfiguration = 0x09;
constexpr uint8_t RecipientEndpoint = 0x02;

const char *const OpenMarker = "open";
const char *const CloseMarker = "close";
const char *const ClaimMarker = "claim ";
const char *const ReleaseMarker = "release ";

// Lays the 16-bit fields out low byte first, the USB order, whatever the machine's own. The last
// two bytes, the length, stay 0 because neither request carries data. Configuration 1 gives 00 09
// 01 00 00 00 00 00.
QByteArray setupPacket(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index)
{
    const char bytes[SetupSize] = {char(requestType),
                                   char(request),
                                   char(value & 0xFF),
                                   char(value >> 8),
                                   char(index & 0xFF),
                                   char(index >> 8),
                                   0,
                                   0};
    return QByteArray(bytes, SetupSize);
}

// A marker's number, "claim 0" -> 0; false unless the rest is a plain decimal number.
bool markerNumber(const QByteArray &data, const char *marker, int *number)
{
    const QByteArray prefix(marker);
    // A bare prefix is refused, so "claim " without a number is no step.
    if (!data.startsWith(prefix) || data.size() == prefix.size()) {
        return false;
    }
    bool ok = false;
    *number = data.mid(prefix.size()).toInt(&ok);
    return ok;
}

} // namespace

int32_t statusOf(int libusbCode)
{
    for (const StatusPair &pair : Statuses) {
        if (pair.libusb == libusbCode) {
            return pair.status;
        }
    }
    // A code outside the table is stored like UsbError::Other and reads back as that.
    return -EPROTO;
}

int libusbCodeOf(int32_t status)
{
    for (const StatusPair &pair : Statuses) {
        if (pair.status == status) {
            return pair.libusb;
        }
    }
    // A status the table lacks becomes a general failure, so it can't pass for success.
    return UsbError::Other;
}

int32_t inProgressStatus()
{
    return -EINPROGRESS;
}

QByteArray setupOf(const UsbCaptureTransfer &transfer)
{
    using Step = UsbCaptureTransfer::Step;
    switch (transfer.step) {
    case Step::Configuration:
        return setupPacket(0x00, RequestSetConfiguration, uint16_t(transfer.value), 0);
    case Step::ClearHalt: // feature ENDPOINT_HALT is 0
        return setupPacket(RecipientEndpoint, RequestClearFeature, 0, transfer.endpoint);
    default:
        return {};
    }
}

QByteArray markerOf(const UsbCaptureTransfer &transfer)
{
    using Step = UsbCaptureTransfer::Step;
    switch (transfer.step) {
    case Step::Open:
        return OpenMarker;
    case Step::Close:
        return CloseMarker;
    case Step::Claim:
        return ClaimMarker + QByteArray::number(transfer.value);
    case Step::Release:
        return ReleaseMarker + QByteArray::number(transfer.value);
    default:
        return {};
    }
}

bool readStep(const QByteArray &setup, const QByteArray &data, UsbCaptureTransfer *transfer)
{
    using Step = UsbCaptureTransfer::Step;
    // A full setup packet decides alone: when it is neither of the two requests, the data is not
    // tried as a marker.
    if (setup.size() == SetupSize) {
        const auto byte = [&setup](int i) { return uint8_t(setup[i]); };
        if (byte(0) == 0x00 && byte(1) == RequestSetConfiguration) {
            transfer->step = Step::Configuration;
            // Low byte first, undoing setupPacket: bytes 01 00 give 1, bytes 00 01 give 256.
            transfer->value = byte(2) | (byte(3) << 8);
            return true;
        }
        if (byte(0) == RecipientEndpoint && byte(1) == RequestClearFeature) {
            transfer->step = Step::ClearHalt;
            transfer->endpoint = byte(4);
            return true;
        }
        return false;
    }
    if (data == OpenMarker) {
        transfer->step = Step::Open;
        return true;
    }
    if (data == CloseMarker) {
        transfer->step = Step::Close;
        return true;
    }
    if (markerNumber(data, ClaimMarker, &transfer->value)) {
        transfer->step = Step::Claim;
        return true;
    }
    if (markerNumber(data, ReleaseMarker, &transfer->value)) {
        transfer->step = Step::Release;
        return true;
    }
    return false;
}

} // namespace UsbCaptureFormat
