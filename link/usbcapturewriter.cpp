#include "link/usbcapturewriter.h"

#include "core/filewriter.h"

#include <QMutexLocker>

#include <pcap/dlt.h>
#include <pcap/usb.h>

#include <chrono>
#include <cstring>

using UsbCaptureFormat::HeaderSize;

// writeLocked copies the struct into the record as raw bytes, so another size would shift the
// payload behind it.
static_assert(sizeof(pcap_usb_header_mmapped) == HeaderSize, "usbmon's mmapped header");

namespace
{

// The classic pcap file: a file header, then each record behind a header of its own, every
// field in the byte order of the machine that wrote it (the magic number tells readers which).
struct FileHeader {
    uint32_t magic = 0xA1B2C3D4; // microsecond timestamps
    uint16_t versionMajor = 2;
    uint16_t versionMinor = 4;
    int32_t thisZone = 0;
    uint32_t sigFigs = 0;
    // Big enough for the largest bulk transfer the program makes (a batch of flash records).
    uint32_t snapLength = 262144;
    uint32_t linkType = DLT_USB_LINUX_MMAPPED;
};
static_assert(sizeof(FileHeader) == 24, "the pcap file header");

struct RecordHeader {
    int32_t seconds = 0;
    int32_t microseconds = 0;
    uint32_t capturedLength = 0;
    uint32_t length = 0;
};
static_assert(sizeof(RecordHeader) == 16, "the pcap record header");

QByteArray fileHeader()
{
    const FileHeader header;
    return QByteArray(reinterpret_cast<const char *>(&header), sizeof header);
}

QByteArray recordHeader(int64_t seconds, int32_t microseconds, int length)
{
    RecordHeader header;
    header.seconds = int32_t(seconds);
    header.microseconds = microseconds;
    header.capturedLength = header.length = uint32_t(length);
    return QByteArray(reinterpret_cast<const char *>(&header), sizeof header);
}

// usbmon's data flags: 0 when data follows; '<' (IN) or '>' (OUT) when it does not.
char dataFlag(bool hasData, bool in)
{
    return hasData ? 0 : (in ? '<' : '>');
}

} // namespace

UsbCaptureWriter::UsbCaptureWriter() = default;

UsbCaptureWriter::~UsbCaptureWriter()
{
    close();
}

bool UsbCaptureWriter::open(const QString &path, QString *error)
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
    m_failed = false;
    m_error.clear();
    auto file = std::make_unique<FileWriter>(path);
    // The file header goes out now: a file that cannot even take it is refused at once.
    if (!file->open() || !file->write(fileHeader())) {
        *error = file->errorText();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool UsbCaptureWriter::close()
{
    QMutexLocker lock(&m_mutex);
    return closeLocked();
}

bool UsbCaptureWriter::closeLocked()
{
    if (!m_file) {
        return true;
    }
    const bool committed = m_file->commit();
    if (!committed) {
        m_error = m_file->errorText();
    }
    m_file.reset();
    return committed;
}

bool UsbCaptureWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file != nullptr;
}

bool UsbCaptureWriter::failed() const
{
    QMutexLocker lock(&m_mutex);
    return m_failed;
}

QString UsbCaptureWriter::errorText() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

void UsbCaptureWriter::setFailureObserver(std::function<void()> observer)
{
    QMutexLocker lock(&m_mutex);
    m_failureObserver = std::move(observer);
}

int64_t UsbCaptureWriter::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

uint64_t UsbCaptureWriter::submit(const UsbCaptureTransfer &transfer)
{
    QMutexLocker lock(&m_mutex);
    if (!m_file) {
        return 0;
    }
    const uint64_t id = m_nextId++;
    return writeLocked(id, false, transfer) ? id : 0;
}

bool UsbCaptureWriter::complete(uint64_t id, const UsbCaptureTransfer &transfer)
{
    QMutexLocker lock(&m_mutex);
    if (!m_file || id == 0) {
        return true;
    }
    return writeLocked(id, true, transfer);
}

bool UsbCaptureWriter::writeLocked(uint64_t id, bool completion, const UsbCaptureTransfer &transfer)
{
    const bool bulk = transfer.step == UsbCaptureTransfer::Step::Bulk;
    const bool in = bulk && transfer.isIn();
    const QByteArray setup = completion ? QByteArray() : UsbCaptureFormat::setupOf(transfer);
    // OUT data travels with the submission, IN data with the completion; a step without
    // a setup packet carries its name in its submission.
    QByteArray data;
    if (bulk && in == completion) {
        data = transfer.data;
    } else if (!bulk && !completion) {
        data = UsbCaptureFormat::markerOf(transfer);
    }
    const int64_t timeUs = completion ? transfer.completedUs : transfer.submittedUs;

    pcap_usb_header_mmapped header;
    std::memset(&header, 0, sizeof header);
    header.id = id;
    header.event_type = completion ? 'C' : 'S';
    header.transfer_type =
        bulk ? UsbCaptureFormat::TransferBulk : UsbCaptureFormat::TransferControl;
    header.endpoint_number = bulk ? transfer.endpoint : 0;
    header.device_address = transfer.address;
    header.bus_id = transfer.bus;
    header.setup_flag = setup.isEmpty() ? '-' : 0;
    header.data_flag = dataFlag(!data.isEmpty(), in);
    header.ts_sec = timeUs / 1000000;
    header.ts_usec = int32_t(timeUs % 1000000);
    header.status = completion ? UsbCaptureFormat::statusOf(transfer.result)
                               : UsbCaptureFormat::inProgressStatus();
    if (bulk) {
        header.urb_len = uint32_t(completion ? transfer.transferred : transfer.requested);
    } else {
        header.urb_len = uint32_t(data.size());
    }
    header.data_len = uint32_t(data.size());
    if (!setup.isEmpty()) {
        std::memcpy(&header.s.setup, setup.constData(), UsbCaptureFormat::SetupSize);
    }

    QByteArray record = recordHeader(header.ts_sec, header.ts_usec, HeaderSize + data.size());
    record.append(reinterpret_cast<const char *>(&header), HeaderSize);
    record += data;
    if (!m_file->write(record)) {
        m_failed = true;
        m_error = m_file->errorText();
        m_file.reset(); // what was there before stays
        if (m_failureObserver) {
            m_failureObserver();
        }
        return false;
    }
    return true;
}
