#pragma once

#include "link/packet.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class UsbDeviceHandle;

// The receive thread: waits on endpoint 0x81 for whatever the module sends, cuts every read
// into messages and queues them in a fixed ring for the GUI thread, which drains it on
// newData(). The read has no timeout, so an idle link leaves the thread asleep; stop()
// cancels it.
class UsbListener : public QThread
{
    Q_OBJECT

public:
    // A failing link is read again after this pause, until the module stops the thread.
    enum : int { RingSize = 1024, ErrorPauseMs = 5 };

    explicit UsbListener(QObject *parent = nullptr);

    // A read of 64 bytes holds at most this many messages (each has at least one byte).
    enum : int { MaxMessagesPerRead = UsbLink::PacketSize };

    // Starts reading through the handle; stop() ends the thread before the handle goes and
    // discards what is still queued: it belonged to the connection that ended.
    void startListening(UsbDeviceHandle *handle);
    void stop();
    // Whether a read failed since the last start: ioError() is queued, and may still be
    // delivered after the connection it belonged to was closed and another one opened.
    bool readFailed() const { return m_readFailed; }
    // Reads since the last start that ended with nothing: none while the module is idle.
    int emptyReads() const { return m_emptyReads; }

    Packet *peekMessage();
    void popMessage();
    // Copies the next message out and removes it from the ring, so that its handler may run
    // nested event loops without the entry being handed out again. *more tells whether
    // others are still queued behind it.
    bool takeMessage(Packet &message, bool *more = nullptr);

    // Cuts one read into messages and queues them; run() calls it for every read, after it
    // has waited for room for a whole read. Returns false when the ring had no room.
    bool storeRead(const uint8_t *buffer, int length);

Q_SIGNALS:
    void newData();
    void ioError();

protected:
    void run() override;

private:
    static int next(int index) { return (index + 1) % RingSize; }
    int freeEntries() const;
    // Blocks while the ring could not take a whole read: the module's data wait in the USB
    // pipe meanwhile (bulk transfers are flow-controlled), so nothing is lost.
    bool waitForRoom();
    void readOnce(uint8_t *buffer);

    UsbDeviceHandle *m_handle = nullptr;
    QMutex m_mutex;
    QWaitCondition m_room;
    Packet m_ring[RingSize];
    int m_readIndex = 0;
    int m_writeIndex = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_readFailed{false};
    std::atomic<int> m_emptyReads{0};
};
