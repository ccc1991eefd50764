#pragma once

#include "link/usbcapture.h"

#include <QCoreApplication>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

struct pcap;
struct pcap_dumper;

// Writes a capture of USB traffic as the kernel's usbmon gives it (libpcap's mmapped Linux
// USB link type): one record when a transfer is submitted and one when it completes, each
// flushed at once so that a crash leaves a readable file. Safe to use from any thread.
// A write that fails (a full disk) closes the file; failed() then tells so.
class UsbCaptureWriter
{
    Q_DECLARE_TR_FUNCTIONS(UsbCaptureWriter)

public:
    UsbCaptureWriter() = default;
    ~UsbCaptureWriter();
    UsbCaptureWriter(const UsbCaptureWriter &) = delete;
    UsbCaptureWriter &operator=(const UsbCaptureWriter &) = delete;

    // Creates the file; false with *error set when it cannot.
    bool open(const QString &path, QString *error);
    void close();
    bool isOpen() const;
    // Whether the last file was closed because a write failed.
    bool failed() const;
    // Called, on the writing thread and under the writer's lock, when a write fails; it
    // must only hand the news on.
    void setFailureObserver(std::function<void()> observer);

    // Writes the submission record and returns the transfer's id (0 while closed).
    uint64_t submit(const UsbCaptureTransfer &transfer);
    // Writes the completion record of the transfer submitted with that id; false when this
    // write failed and closed the file.
    bool complete(uint64_t id, const UsbCaptureTransfer &transfer);

    static int64_t nowUs();

private:
    bool writeLocked(uint64_t id, bool completion, const UsbCaptureTransfer &transfer);
    void closeLocked();

    mutable QMutex m_mutex;
    pcap *m_pcap = nullptr;
    pcap_dumper *m_dumper = nullptr;
    bool m_failed = false;
    std::function<void()> m_failureObserver;
    std::atomic<uint64_t> m_nextId{1};
};
