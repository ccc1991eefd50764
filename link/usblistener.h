#pragma once

#include "link/packet.h"

#include <QMutex>
#include <QThread>

#include <atomic>

class UsbDeviceHandle;

// The receive thread: reads endpoint 0x81 without pause, cuts every read into messages and
// queues them in a fixed ring for the GUI thread, which drains it on newData().
class UsbListener : public QThread
{
    Q_OBJECT

public:
    enum : int { RingSize = 1024, ReadTimeoutMs = 5 };

    explicit UsbListener(QObject *parent = nullptr);

    // Starts reading through the handle; stop() ends the thread before the handle goes.
    void startListening(UsbDeviceHandle *handle);
    void stop();

    Packet *peekMessage();
    void popMessage();

    // Cuts one read into messages and queues them; run() calls it for every read.
    void storeRead(const uint8_t *buffer, int length);

Q_SIGNALS:
    void newData();
    void ioError();

protected:
    void run() override;

private:
    static int next(int index) { return (index + 1) % RingSize; }
    int freeEntries() const;

    UsbDeviceHandle *m_handle = nullptr;
    QMutex m_mutex;
    Packet m_ring[RingSize];
    int m_readIndex = 0;
    int m_writeIndex = 0;
    std::atomic<bool> m_running{false};
};
