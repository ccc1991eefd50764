#pragma once

#include <QByteArray>

#include <cstdint>

// One message on the module's side of the wire, little-endian throughout. Reading never
// looks past the received bytes (missing bytes read as 0; `has` tells whether they came);
// the add functions build a message the module sends.
class SimMessage
{
public:
    SimMessage() = default;
    explicit SimMessage(const QByteArray &bytes);
    static SimMessage withCode(uint16_t code);

    int size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    uint16_t codeWord() const { return u16(0); }

    bool has(int offset, int width) const;
    uint8_t u8(int offset) const;
    uint16_t u16(int offset) const;
    uint32_t u32(int offset) const;
    // Up to length bytes from offset, cut at the end of the message.
    QByteArray bytesAt(int offset, int length) const;

    void add8(uint8_t value);
    void add16(uint16_t value);
    void add32(uint32_t value);
    void addBytes(const QByteArray &bytes);

private:
    QByteArray m_bytes;
};
