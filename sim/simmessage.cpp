/*
 * Wraps a byte array with bounds-checked little-endian reads and appends, the wider forms built
 * from the narrower ones so that byte order and missing bytes are settled in one place.
 */
#include "sim/simmessage.h"

SimMessage::SimMessage(const QByteArray &bytes)
    : m_bytes(bytes)
{
}

SimMessage SimMessage::withCode(uint16_t code)
{
    SimMessage message;
    message.add16(code);
    return message;
}

bool SimMessage::has(int offset, int width) const
{
    return offset >= 0 && width >= 0 && offset + width <= m_bytes.size();
}

uint8_t SimMessage::u8(int offset) const
{
    return has(offset, 1) ? uint8_t(m_bytes[offset]) : 0;
}

uint16_t SimMessage::u16(int offset) const
{
    // Bytes 34 12 give 0x1234; if the message ends after the 34, the high byte reads as 0 and the
    // result is 0x0034.
    return uint16_t(u8(offset) | (u8(offset + 1) << 8));
}

uint32_t SimMessage::u32(int offset) const
{
    return uint32_t(u16(offset)) | (uint32_t(u16(offset + 2)) << 16);
}

QByteArray SimMessage::bytesAt(int offset, int length) const
{
    if (offset < 0 || length <= 0 || offset >= m_bytes.size()) {
        return QByteArray();
    }
    // mid() shortens the result when fewer than length bytes remain.
    return m_bytes.mid(offset, length);
}

void SimMessage::add8(uint8_t value)
{
    m_bytes.append(char(value));
}

void SimMessage::add16(uint16_t value)
{
    add8(uint8_t(value));
    add8(uint8_t(value >> 8));
}

void SimMessage::add32(uint32_t value)
{
    add16(uint16_t(value));
    add16(uint16_t(value >> 16));
}

void SimMessage::addBytes(const QByteArray &bytes)
{
    m_bytes.append(bytes);
}
