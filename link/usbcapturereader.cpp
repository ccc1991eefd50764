/*
 * Turns a capture file back into a list of connection steps by pairing submission and completion
 * records through their id. Each record is checked for length and time before its fields are used.
 * A submission goes to the list at once, or for a bulk read into a waiting table, and the
 * completion with the same id then fills in result, time and bytes. Completions are matched by id
 * alone, so an entry leaves its table when it is used and the id can serve again.
 */
#include "link/usbcapturereader.h"

#include "link/usbbus.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <pcap/pcap.h>
#include <pcap/usb.h>

#include <cstring>
#include <limits>
#include <memory>

using UsbCaptureFormat::HeaderSize;

namespace
{

struct PcapCloser {
    void operator()(pcap_t *pcap) const { pcap_close(pcap); }
};

// A time is microseconds since the epoch: a record's must fit, so that every time and every
// difference of two is a number.
constexpr int64_t MaxSeconds = (std::numeric_limits<int64_t>::max() - 999999) / 1000000;

// One record of the file, checked against what libpcap read: the data its header claims
// must be there, its lengths and its time within their ranges.
bool readRecord(const pcap_pkthdr *packetHeader, const u_char *bytes,
                pcap_usb_header_mmapped *header, QByteArray *data)
{
    if (packetHeader->caplen < bpf_u_int32(HeaderSize)) {
        return false;
    }
    std::memcpy(header, bytes, HeaderSize);
    // The check above keeps this subtraction from wrapping below zero: with 100 bytes captured,
    // the data may claim at most 36. urb_len is held to the int range because read() later stores
    // it in int fields.
    if (header->data_len > packetHeader->caplen - HeaderSize ||
        header->urb_len > uint32_t(std::numeric_limits<int>::max())) {
        return false;
    }
    *data = QByteArray(reinterpret_cast<const char *>(bytes) + HeaderSize, int(header->data_len));
    return true;
}

bool timeOf(const pcap_usb_header_mmapped &header, int64_t *timeUs)
{
    // With both parts bounded, the sum in microseconds cannot overflow: 2 s and 500000 us give
    // 2500000. Negative parts are refused too, so the difference of two accepted times also fits.
    if (header.ts_sec < 0 || header.ts_sec > MaxSeconds || header.ts_usec < 0 ||
        header.ts_usec > 999999) {
        return false;
    }
    *timeUs = header.ts_sec * 1000000 + header.ts_usec;
    return true;
}

} // namespace

bool UsbCaptureReader::read(const QString &path, QVector<UsbCaptureTransfer> *transfers,
                            QString *error)
{
    // A failure further on leaves the steps read so far in the list, without the final marking of
    // unfinished ones, so the list is complete only when true is returned.
    transfers->clear();
    char errorBuffer[PCAP_ERRBUF_SIZE] = {};
    std::unique_ptr<pcap_t, PcapCloser> pcap(
        pcap_open_offline(QFile::encodeName(path).constData(), errorBuffer));
    if (!pcap) {
        *error = tr("%1 is not a USB capture: %2").arg(path, QString::fromLocal8Bit(errorBuffer));
        return false;
    }
    if (pcap_datalink(pcap.get()) != DLT_USB_LINUX_MMAPPED) {
        *error = tr("%1 is not a capture of Linux USB traffic (link type %2)")
                     .arg(path)
                     .arg(pcap_datalink(pcap.get()));
        return false;
    }
    // Where each submitted transfer stands in the list, until its completion fills it in;
    // reads join the list only when they complete.
    QHash<uint64_t, int> pending;
    QHash<uint64_t, UsbCaptureTransfer> reading;
    int recordNumber = 0;
    for (;;) {
        pcap_pkthdr *packetHeader = nullptr;
        const u_char *bytes = nullptr;
        const int next = pcap_next_ex(pcap.get(), &packetHeader, &bytes);
        // libpcap's answer for the end of a saved file, the one way out of the loop that counts as
        // success.
        if (next == PCAP_ERROR_BREAK) {
            break;
        }
        // Counted before the error check, so the message names the record that could not be read.
        // Skipped records count as well, which keeps the stored numbers equal to positions in the
        // file.
        ++recordNumber;
        if (next != 1) {
            *error = tr("%1 is cut short or damaged at record %2: %3")
                         .arg(path)
                         .arg(recordNumber)
                         .arg(QString::fromLocal8Bit(pcap_geterr(pcap.get())));
            return false;
        }
        pcap_usb_header_mmapped header;
        QByteArray data;
        if (!readRecord(packetHeader, bytes, &header, &data)) {
            *error =
                tr("%1: record %2 does not hold what its header says").arg(path).arg(recordNumber);
            return false;
        }
        int64_t timeUs = 0;
        if (!timeOf(header, &timeUs)) {
            *error = tr("%1: record %2 holds a time out of range").arg(path).arg(recordNumber);
            return false;
        }
        const bool bulk = header.transfer_type == UsbCaptureFormat::TransferBulk;
        if (header.event_type == 'S') {
            UsbCaptureTransfer transfer;
            transfer.bus = header.bus_id;
            transfer.address = header.device_address;
            transfer.submittedUs = timeUs;
            transfer.submittedRecord = recordNumber;
            if (bulk) {
                transfer.endpoint = header.endpoint_number;
                transfer.requested = int(header.urb_len);
                transfer.data = data;
            } else {
                // A setup flag of 0 means the packet is present; with any other value the array
                // stays empty and readStep looks for a marker instead.
                const QByteArray setup =
                    header.setup_flag == 0
                        ? QByteArray(reinterpret_cast<const char *>(&header.s.setup),
                                     UsbCaptureFormat::SetupSize)
                        : QByteArray();
                if (header.transfer_type != UsbCaptureFormat::TransferControl ||
                    !UsbCaptureFormat::readStep(setup, data, &transfer)) {
                    continue; // traffic of no concern to the connection
                }
            }
            // A read may be submitted long before the request it answers. If the read is record 1,
            // the write 2 and 3, and the read completes in 4, the list holds the write first, then
            // the read.
            if (bulk && transfer.isIn()) {
                reading.insert(header.id, transfer);
            } else {
                pending.insert(header.id, transfers->size());
                transfers->append(transfer);
            }
            continue;
        }
        // Joining the list here gives the read its place by completion; it then passes through
        // pending so that the code below finishes it like any other step.
        const auto read = reading.find(header.id);
        if (read != reading.end()) {
            pending.insert(header.id, transfers->size());
            transfers->append(read.value());
            reading.erase(read);
        }
        const auto found = pending.constFind(header.id);
        if (found == pending.constEnd()) {
            continue; // completes something submitted before the capture began
        }
        // This reference stays valid because nothing is appended to the list before the record is
        // done with.
        UsbCaptureTransfer &transfer = (*transfers)[found.value()];
        pending.erase(found);
        transfer.completedUs = timeUs;
        transfer.completedRecord = recordNumber;
        transfer.result = UsbCaptureFormat::libusbCodeOf(header.status);
        if (bulk) {
            transfer.transferred = int(header.urb_len);
            if (transfer.isIn()) {
                transfer.data = data;
                // For a read, the count is the bytes the record really holds, replacing urb_len,
                // so it always agrees with data.
                transfer.transferred = data.size();
            }
        }
    }
    // What never completed (the program ended inside it) did not succeed.
    for (const int index : qAsConst(pending)) {
        (*transfers)[index].result = UsbError::Io;
    }
    // Reads still waiting in the other table never joined the list, so they are left out, not
    // reported as failed.
    return true;
}
