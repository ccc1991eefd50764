#pragma once

#include <QByteArray>

#include <cstdint>

// One step of a connection as a capture holds it: a bulk transfer, or one of the steps
// around them (open, configuration, claim, release, clear-halt, close).
struct UsbCaptureTransfer {
    enum class Step { Bulk, Open, Configuration, Claim, Release, ClearHalt, Close };

    Step step = Step::Bulk;
    uint16_t bus = 0;
    uint8_t address = 0;
    // Bulk and clear-halt: the endpoint, its direction in bit 7.
    uint8_t endpoint = 0;
    // Configuration, claim and release: the configuration or interface number.
    int value = 0;
    // Bulk: the bytes the transfer asked for (OUT: sent, IN: room for).
    int requested = 0;
    // Bulk OUT: the bytes sent; bulk IN: the bytes received.
    QByteArray data;
    // Bulk: the bytes moved.
    int transferred = 0;
    // The libusb code the step ended with (0 on success).
    int result = 0;
    // Microseconds since the epoch.
    int64_t submittedUs = 0;
    int64_t completedUs = 0;
    // The records of the capture that hold the submission and the completion (from 1; 0:
    // none).
    int submittedRecord = 0;
    int completedRecord = 0;

    bool isIn() const { return (endpoint & 0x80) != 0; }
};

// What the writer and the reader agree on beyond the record header of libpcap.
namespace UsbCaptureFormat
{

enum : uint8_t { TransferControl = 2, TransferBulk = 3 };
enum : int { HeaderSize = 64, SetupSize = 8 };

// The status word of a record: the kernel's negative errno for a libusb code, and back.
int32_t statusOf(int libusbCode);
int libusbCodeOf(int32_t status);
// A submission's status: the transfer is in progress.
int32_t inProgressStatus();

// The steps that have a standard request on the wire carry its setup packet; the others
// (open, claim, release, close) carry their name as the data of a control record.
QByteArray setupOf(const UsbCaptureTransfer &transfer);
QByteArray markerOf(const UsbCaptureTransfer &transfer);
// Fills in step, value and endpoint from a control record; false when it is none of ours.
bool readStep(const QByteArray &setup, const QByteArray &data, UsbCaptureTransfer *transfer);

} // namespace UsbCaptureFormat
