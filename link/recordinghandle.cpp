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
// moved when it is given a transfer to fill: only while a recording runs.
template <typename Call>
int RecordingHandle::recorded(UsbCaptureTransfer transfer, Call call)
{
    if (!m_writer->isOpen()) {
        return call(nullptr);
    }
    transfer.submittedUs = UsbCaptureWriter::nowUs();
    const uint64_t id = m_writer->submit(transfer);
    transfer.result = call(&transfer);
    transfer.completedUs = UsbCaptureWriter::nowUs();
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
    UsbCaptureTransfer transfer = stepOf(UsbCaptureTransfer::Step::Bulk);
    transfer.endpoint = endpoint;
    transfer.requested = length;
    const bool in = transfer.isIn();
    if (!in && data && length > 0 && m_writer->isOpen()) {
        transfer.data = QByteArray(reinterpret_cast<const char *>(data), length);
    }
    return recorded(transfer, [&](UsbCaptureTransfer *done) {
        const int result = m_inner->bulkTransfer(endpoint, data, length, transferred, timeoutMs);
        if (!done) {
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
    return recorded(transfer,
                    [this, endpoint](UsbCaptureTransfer *) { return m_inner->clearHalt(endpoint); });
}
