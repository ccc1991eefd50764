#pragma once

#include "link/usbcapture.h"

#include <QCoreApplication>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class FileWriter;

// Writes a capture of USB traffic as the kernel's usbmon gives it, in the classic pcap file
// format with the mmapped Linux USB link type: one record when a transfer is submitted and
// one when it completes, each handed to the system at once. The file is written through the
// one file writer: it takes the place of an older one only when the recording is closed
// whole. Safe to use from any thread. A write that fails (a full disk) drops the recording
// and leaves what was there before; failed() and errorText() then say so.
class UsbCaptureWriter
{
    Q_DECLARE_TR_FUNCTIONS(UsbCaptureWriter)

public:
    UsbCaptureWriter();
    ~UsbCaptureWriter();
    UsbCaptureWriter(const UsbCaptureWriter &) = delete;
    UsbCaptureWriter &operator=(const UsbCaptureWriter &) = delete;

    // Starts the file with its header; false with *error set when it cannot.
    bool open(const QString &path, QString *error);
    // Makes what was recorded the file; false, with errorText(), when that failed. True when
    // no recording runs.
    bool close();
    bool isOpen() const;
    // Whether the last recording ended because a write failed.
    bool failed() const;
    // Why the last recording was not written ("Cannot write FILE: REASON"); empty when it was.
    QString errorText() const;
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
    bool closeLocked();

    mutable QMutex m_mutex;
    std::unique_ptr<FileWriter> m_file;
    bool m_failed = false;
    QString m_error;
    std::function<void()> m_failureObserver;
    std::atomic<uint64_t> m_nextId{1};
};
