/*
 * Records each step as a fixed usbmon header followed by its payload, and hands both to libpcap.
 * submit gives a transfer its id and writes the first record, complete writes the second under the
 * same id, and writeLocked builds both. One mutex guards the file handles, the failure flag and
 * the observer; the functions whose names end in Locked expect it to be held. After a failed write
 * the file is closed, and submit and complete write nothing until open is called again.
 */
#include "link/usbcapturewriter.h"

#include <QFile>
#include <QMutexLocker>

#include <pcap/pcap.h>
#include <pcap/usb.h>

#include <chrono>
#include <cstring>

using UsbCaptureFormat::HeaderSize;

// writeLocked copies the struct into the record as raw bytes, so another size would shift the
// payload behind it.
static_assert(sizeof(pcap_usb_header_mmapped) == HeaderSize, "usbmon's mmapped header");

namespace {

// usbmon's data flags: 0 when data follows; '<' (IN) or '>' (OUT) when it does not.
char dataFlag(bool hasData, bool in)
{
    return hasData ? 0 : (in ? '<' : '>');
}

} // namespace

UsbCaptureWriter::~UsbCaptureWriter()
{
    close();
}

bool UsbCaptureWriter::open(const QString &path, QString *error)
{
    QMutexLocker lock(&m_mutex);
    // Opening during a recording ends that recording first; otherwise its two handles would be
    // overwritten and leak.
    closeLocked();
    m_failed = false;
    // Big enough for the largest bulk transfer the program makes (a batch of flash records).
    constexpr int SnapLength = 262144;
    // This handle has no device behind it. It only gives the dump file its link type and snapshot
    // length.
    m_pcap = pcap_open_dead(DLT_USB_LINUX_MMAPPED, SnapLength);
    if (!m_pcap) {
        *error = tr("cannot set up the capture");
        return false;
    }
    m_dumper = pcap_dump_open(m_pcap, QFile::encodeName(path).constData());
    if (!m_dumper) {
        *error = QString::fromLocal8Bit(pcap_geterr(m_pcap));
        // The error text lives inside the handle, so it has to be copied before this close.
        pcap_close(m_pcap);
        m_pcap = nullptr;
        return false;
    }
    // The file header goes out now: even an empty recording opens.
    if (pcap_dump_flush(m_dumper) != 0) {
        *error = tr("cannot write to the file");
        // close() would lock m_mutex a second time and hang, since the mutex is not recursive.
        closeLocked();
        return false;
    }
    return true;
}

void UsbCaptureWriter::close()
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
}

void UsbCaptureWriter::closeLocked()
{
    if (m_dumper) {
        pcap_dump_close(m_dumper);
        m_dumper = nullptr;
    }
    if (m_pcap) {
        pcap_close(m_pcap);
        m_pcap = nullptr;
    }
}

bool UsbCaptureWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_dumper != nullptr;
}

bool UsbCaptureWriter::failed() const
{
    QMutexLocker lock(&m_mutex);
    return m_failed;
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
    if (!m_dumper) {
        return 0;
    }
    // Ids start at 1, which leaves 0 free to mean "not recorded". open does not reset the counter,
    // so a completion that arrives after a reopen cannot match a transfer of the new file, and the
    // reader skips it.
    const uint64_t id = m_nextId++;
    return writeLocked(id, false, transfer) ? id : 0;
}

bool UsbCaptureWriter::complete(uint64_t id, const UsbCaptureTransfer &transfer)
{
    QMutexLocker lock(&m_mutex);
    // True here means that no write failed. An id of 0 comes from a submit that recorded nothing,
    // so there is no record to complete.
    if (!m_dumper || id == 0) {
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
    // The two flags agree in just the cases that carry data: OUT at submission (both false) and IN
    // at completion (both true).
    if (bulk && in == completion) {
        data = transfer.data;
    } else if (!bulk && !completion) {
        data = UsbCaptureFormat::markerOf(transfer);
    }
    const int64_t timeUs = completion ? transfer.completedUs : transfer.submittedUs;

    pcap_usb_header_mmapped header;
    // The fields not set below must be zero, or stray stack bytes would end up in the file.
    std::memset(&header, 0, sizeof header);
    header.id = id;
    header.event_type = completion ? 'C' : 'S';
    header.transfer_type = bulk ? UsbCaptureFormat::TransferBulk : UsbCaptureFormat::TransferControl;
    // Control transfers run on endpoint 0; the endpoint of a clear-halt is in its setup packet
    // instead.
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
        // A read that asks for 64 bytes and gets 10 has 64 in its submission and 10 in its
        // completion, whatever data_len says.
        header.urb_len = uint32_t(completion ? transfer.transferred : transfer.requested);
    } else {
        header.urb_len = uint32_t(data.size());
    }
    header.data_len = uint32_t(data.size());
    if (!setup.isEmpty()) {
        std::memcpy(&header.s.setup, setup.constData(), UsbCaptureFormat::SetupSize);
    }

    QByteArray record(reinterpret_cast<const char *>(&header), HeaderSize);
    record += data;
    pcap_pkthdr packetHeader;
    packetHeader.ts.tv_sec = header.ts_sec;
    packetHeader.ts.tv_usec = header.ts_usec;
    packetHeader.caplen = bpf_u_int32(record.size());
    packetHeader.len = bpf_u_int32(record.size());
    pcap_dump(reinterpret_cast<u_char *>(m_dumper), &packetHeader,
              reinterpret_cast<const u_char *>(record.constData()));
    // libpcap reports a failed write (a full disk) only here.
    if (pcap_dump_flush(m_dumper) != 0) {
        // Set before the observer runs. The lock is still held during that call, so an observer
        // that calls failed() or close() on this writer would hang.
        m_failed = true;
        closeLocked();
        if (m_failureObserver) {
            m_failureObserver();
        }
        return false;
    }
    return true;
}
