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
    start(QThread::TimeCriticalPriority);
}

void UsbListener::stop()
{
    m_running = false;
    wait();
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
    }
}

int UsbListener::freeEntries() const
{
    // One entry always stays unused, so that a full ring differs from an empty one.
    return (m_readIndex - m_writeIndex - 1 + RingSize) % RingSize;
}

void UsbListener::storeRead(const uint8_t *buffer, int length)
{
    // Find the messages first: each carries its own length in bits 10-15 (0 means 64).
    struct Span
    {
        int offset;
        int length;
    };
    // Every message has at least its 2-byte code word, so a read holds at most 32; a fixed
    // array keeps the receive thread free of allocations.
    constexpr int MaxMessages = UsbLink::PacketSize / 2;
    Span spans[MaxMessages];
    int count = 0;
    int position = 0;
    while (position < length && count < MaxMessages) {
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
            qDebug("Dropped a message of %d bytes with only %d received", messageLength,
                   remaining);
            break;
        }
        spans[count++] = {position, messageLength};
        position += messageLength;
    }
    if (count == 0) {
        return;
    }

    QMutexLocker lock(&m_mutex);
    if (count > freeEntries()) {
        qDebug("Message queue full, %d message(s) dropped", count);
        return;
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
}

void UsbListener::run()
{
    uint8_t buffer[UsbLink::PacketSize];
    while (m_running) {
        int received = 0;
        const int result = m_handle->bulkTransfer(UsbLink::EndpointIn, buffer, sizeof buffer,
                                                  &received, ReadTimeoutMs);
        if (result == UsbError::Success || result == UsbError::Timeout) {
            if (received > 0) {
                storeRead(buffer, received);
            }
        } else if (result == UsbError::Pipe) {
            qDebug("pipe");
            m_handle->clearHalt(UsbLink::EndpointIn);
        } else {
            qDebug("io error %d", result);
            Q_EMIT ioError();
            // A failed link fails at once; pause like an idle read until the dock stops us.
            msleep(ReadTimeoutMs);
        }
    }
}
