#include "usblistener.h"

#include "link/usbbus.h"

#include <QDebug>
#include <QMutexLocker>

UsbListener::UsbListener(QObject *parent)
    : QThread(parent)
{
}

void UsbListener::startListening(UsbDeviceHandle *handle)
{
    m_handle = handle;
    // Set before the thread runs, so that a stop() right after the start is never lost.
    m_running = true;
    m_readFailed = false;
    m_emptyReads = 0;
    start(QThread::TimeCriticalPriority);
}

void UsbListener::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_running = false;
        m_room.wakeAll();
    }
    // A receive under way ends at once; one about to start returns at once. Only a running
    // thread has a handle that is still open.
    if (m_handle && isRunning()) {
        m_handle->cancelReceive();
    }
    wait();
    QMutexLocker lock(&m_mutex);
    m_readIndex = m_writeIndex;
}

Packet *UsbListener::peekMessage()
{
    QMutexLocker lock(&m_mutex);
    return m_readIndex == m_writeIndex ? nullptr : &m_ring[m_readIndex];
}

void UsbListener::popMessage()
{
    QMutexLocker lock(&m_mutex);
    if (m_readIndex != m_writeIndex) {
        m_readIndex = next(m_readIndex);
        m_room.wakeAll();
    }
}

bool UsbListener::takeMessage(Packet &message, bool *more)
{
    QMutexLocker lock(&m_mutex);
    if (m_readIndex == m_writeIndex) {
        return false;
    }
    message = m_ring[m_readIndex];
    m_readIndex = next(m_readIndex);
    if (more) {
        *more = m_readIndex != m_writeIndex;
    }
    m_room.wakeAll();
    return true;
}

int UsbListener::freeEntries() const
{
    // One entry always stays unused, so that a full ring differs from an empty one.
    return (m_readIndex - m_writeIndex - 1 + RingSize) % RingSize;
}

bool UsbListener::storeRead(const uint8_t *buffer, int length)
{
    // Find the messages first: each carries its own length in bits 10-15 (0 means 64).
    struct Span {
        int offset;
        int length;
    };
    // A fixed array for the most a read can hold keeps the receive thread free of
    // allocations.
    Span spans[MaxMessagesPerRead];
    int count = 0;
    int position = 0;
    while (position < length && count < MaxMessagesPerRead) {
        const int remaining = length - position;
        if (remaining < 2) {
            qDebug("Dropped %d byte(s) without a length field", remaining);
            break;
        }
        int messageLength = buffer[position + 1] >> 2;
        if (messageLength == 0) {
            messageLength = 64;
        }
        if (messageLength > remaining) {
            qDebug("Dropped a message of %d bytes with only %d received", messageLength, remaining);
            break;
        }
        spans[count++] = {position, messageLength};
        position += messageLength;
    }
    if (count == 0) {
        return true;
    }

    QMutexLocker lock(&m_mutex);
    if (count > freeEntries()) {
        qDebug("Message queue full, %d message(s) dropped", count);
        return false;
    }
    const bool wasEmpty = m_readIndex == m_writeIndex;
    for (int i = 0; i < count; ++i) {
        const Span &span = spans[i];
        Packet &entry = m_ring[m_writeIndex];
        memset(entry.data, 0, sizeof entry.data);
        memcpy(entry.data, buffer + span.offset, size_t(span.length));
        entry.data[1] &= 0x03;
        entry.length = span.length;
        m_writeIndex = next(m_writeIndex);
    }
    if (wasEmpty) {
        Q_EMIT newData();
    }
    return true;
}

bool UsbListener::waitForRoom()
{
    QMutexLocker lock(&m_mutex);
    while (m_running && freeEntries() < MaxMessagesPerRead) {
        m_room.wait(&m_mutex);
    }
    return m_running;
}

void UsbListener::run()
{
    uint8_t buffer[UsbLink::PacketSize];
    while (waitForRoom()) {
        readOnce(buffer);
    }
}

void UsbListener::readOnce(uint8_t *buffer)
{
    int received = 0;
    const int result =
        m_handle->receive(UsbLink::EndpointIn, buffer, UsbLink::PacketSize, &received);
    if (result == UsbError::Success || result == UsbError::Timeout) {
        if (received > 0) {
            storeRead(buffer, received);
        } else {
            ++m_emptyReads;
        }
        return;
    }
    if (result == UsbError::Interrupted) {
        return; // stop() cancelled it; the loop looks at running again
    }
    if (result == UsbError::Pipe) {
        qDebug("pipe");
        m_handle->clearHalt(UsbLink::EndpointIn);
        // A halt that clearing does not mend would otherwise be read again at once.
        msleep(ErrorPauseMs);
        return;
    }
    qDebug("io error %d", result);
    m_readFailed = true;
    Q_EMIT ioError();
    // A failed link fails at once; pause a little until the module stops us.
    msleep(ErrorPauseMs);
}
