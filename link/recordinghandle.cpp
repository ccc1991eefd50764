#include "link/recordinghandle.h"

#include "link/usbcapturewriter.h"

#include <QtGlobal>

RecordingHandle::RecordingHandle(UsbDeviceHandle *inner, UsbCaptureWriter *writer, uint16_t bus,
                                 uint8_t address)
    : m_inner(inner)
    , m_writer(writer)
    , m_bus(bus)
    , m_address(address)
{
}

UsbCaptureTransfer RecordingHandle::stepOf(UsbCaptureTransfer::Step step) const
{
    UsbCaptureTransfer transfer;
    transfer.step = step;
    transfer.bus = m_bus;
    transfer.address = m_address;
    return transfer;
}

// The submission is written before the call goes on, the completion after it returns, so
// the file holds what was under way when the program stopped. The call fills in what it
// moved only while a recording runs (it looks when it is done). A read that was already
// waiting when a recording started is written as it ends: what it brings belongs to it.
template <typename Call> int RecordingHandle::recorded(UsbCaptureTransfer transfer, Call call)
{
    const bool recording = m_writer->isOpen();
    uint64_t id = 0;
    if (recording) {
        transfer.submittedUs = UsbCaptureWriter::nowUs();
        id = m_writer->submit(transfer);
    }
    transfer.result = call(&transfer);
    transfer.completedUs = UsbCaptureWriter::nowUs();
    if (!recording) {
        const bool waitingRead = transfer.step == UsbCaptureTransfer::Step::Bulk && transfer.isIn();
        if (!waitingRead || !m_writer->isOpen()) {
            return transfer.result;
        }
        transfer.submittedUs = transfer.completedUs;
        id = m_writer->submit(transfer);
    }
    m_writer->complete(id, transfer);
    return transfer.result;
}

int RecordingHandle::setConfiguration(int configuration)
{
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::Configuration);
    transfer.value = configuration;
    return recorded(transfer, [this, configuration](UsbCaptureTransfer *) {
        return m_inner->setConfiguration(configuration);
    });
}

int RecordingHandle::claimInterface(int interfaceNumber)
{
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::Claim);
    transfer.value = interfaceNumber;
    return recorded(transfer, [this, interfaceNumber](UsbCaptureTransfer *) {
        return m_inner->claimInterface(interfaceNumber);
    });
}

int RecordingHandle::releaseInterface(int interfaceNumber)
{
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::Release);
    transfer.value = interfaceNumber;
    return recorded(transfer, [this, interfaceNumber](UsbCaptureTransfer *) {
        return m_inner->releaseInterface(interfaceNumber);
    });
}

int RecordingHandle::bulkTransfer(unsigned char endpoint, unsigned char *data, int length,
                                  int *transferred, unsigned int timeoutMs)
{
    return recordedBulk(endpoint, data, length, transferred, [&] {
        return m_inner->bulkTransfer(endpoint, data, length, transferred, timeoutMs);
    });
}

int RecordingHandle::receive(unsigned char endpoint, unsigned char *data, int length,
                             int *transferred)
{
    return recordedBulk(endpoint, data, length, transferred,
                        [&] { return m_inner->receive(endpoint, data, length, transferred); });
}

// Both kinds of bulk transfer: the call moves the data, the record says what it moved.
template <typename Call>
int RecordingHandle::recordedBulk(unsigned char endpoint, unsigned char *data, int length,
                                  int *transferred, Call call)
{
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::Bulk);
    transfer.endpoint = endpoint;
    transfer.requested = length;
    const bool in = transfer.isIn();
    if (!in && data && length > 0 && m_writer->isOpen()) {
        transfer.data = QByteArray(reinterpret_cast<const char *>(data), length);
    }
    return recorded(transfer, [&](UsbCaptureTransfer *done) {
        const int result = call();
        if (!m_writer->isOpen()) {
            return result;
        }
        // Only what the transfer reports as moved, and never more than the buffer holds.
        done->transferred = transferred ? qBound(0, *transferred, qMax(0, length)) : 0;
        if (in && data) {
            done->data = QByteArray(reinterpret_cast<const char *>(data), done->transferred);
        }
        return result;
    });
}

int RecordingHandle::clearHalt(unsigned char endpoint)
{
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::ClearHalt);
    transfer.endpoint = endpoint;
    return recorded(
        transfer, [this, endpoint](UsbCaptureTransfer *) { return m_inner->clearHalt(endpoint); });
}
