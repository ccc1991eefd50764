#include "link/recordingbus.h"

#include "core/log.h"
#include "link/recordinghandle.h"

RecordingBus::RecordingBus(UsbBus *inner, QObject *parent)
    : QObject(parent)
    , m_inner(inner)
{
    m_writer.setFailureObserver([this] {
        // The failing write may run on the receive thread: the rest happens on ours.
        QMetaObject::invokeMethod(this, &RecordingBus::noticeFailure, Qt::QueuedConnection);
    });
}

bool RecordingBus::startRecording(const QString &path, QString *error)
{
    // One that runs is kept before the next starts.
    stopRecording();
    m_stoppedBecause.clear();
    if (!m_writer.open(path, error)) {
        return false;
    }
    m_path = path;
    appendLine(logText("Recording USB traffic to %1").arg(path));
    emit recordingChanged(true);
    return true;
}

bool RecordingBus::stopRecording()
{
    if (!m_writer.isOpen()) {
        // A failed write may have ended it before its news came through the event loop.
        noticeFailure();
        return m_stoppedBecause.isEmpty();
    }
    if (!m_writer.close()) {
        m_stoppedBecause = logText("Recording stopped: %1").arg(m_writer.errorText());
        appendLine(m_stoppedBecause);
        emit recordingChanged(false);
        return false;
    }
    appendLine(logText("Recording stopped: %1").arg(m_path));
    emit recordingChanged(false);
    return true;
}

void RecordingBus::noticeFailure()
{
    // A recording started again since then is not the one that failed, and each failure is
    // said once.
    if (m_writer.isOpen() || !m_writer.failed() || !m_stoppedBecause.isEmpty()) {
        return;
    }
    m_stoppedBecause = logText("Recording stopped: %1").arg(m_writer.errorText());
    appendLine(m_stoppedBecause);
    emit recordingChanged(false);
}

void RecordingBus::recordStep(UsbCaptureTransfer::Step step, uint16_t bus, uint8_t address,
                              int result)
{
    if (!m_writer.isOpen()) {
        return;
    }
    // The call has already returned by now, so submission and completion are written together and
    // carry one timestamp.
    UsbCaptureTransfer transfer;
    transfer.step = step;
    transfer.bus = bus;
    transfer.address = address;
    transfer.result = result;
    transfer.submittedUs = transfer.completedUs = UsbCaptureWriter::nowUs();
    m_writer.complete(m_writer.submit(transfer), transfer);
}

int RecordingBus::open(UsbDevice *device, UsbDeviceHandle **handle)
{
    // A failed open is recorded as well, with its error code; the caller then gets a null handle.
    UsbDeviceHandle *opened = nullptr;
    const int result = m_inner->open(device, &opened);
    const uint16_t bus = m_inner->getBusNumber(device);
    const uint8_t address = m_inner->getDeviceAddress(device);
    recordStep(UsbCaptureTransfer::Step::Open, bus, address, result);
    *handle = opened ? new RecordingHandle(opened, &m_writer, bus, address) : nullptr;
    return result;
}

void RecordingBus::close(UsbDeviceHandle *handle)
{
    // The cast relies on the handle coming from open() above. The wrapper outlives the inner
    // handle because the record still needs its bus number and address.
    auto *recording = static_cast<RecordingHandle *>(handle);
    if (!recording) {
        return;
    }
    m_inner->close(recording->inner());
    recordStep(UsbCaptureTransfer::Step::Close, recording->busNumber(), recording->address(),
               UsbError::Success);
    delete recording;
}
