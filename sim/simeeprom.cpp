#include "sim/simeeprom.h"

#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simmessage.h"

#include <algorithm>

namespace
{

// The settings a module leaves the factory with: last used preset, touch enabled, screen
// saver after 2:00 min below -24 dB, 48 KHz, buttons on U0/U1, encoder on U2/U3, inputs
// toggled by U4, logo shown 1 s longer, preset names for 2 s.
const QByteArray FactoryRecord =
    QByteArray::fromHex("80 d3 88 0a 10 32 88 88 88 14 00 04 ff ff ff ff");

} // namespace

SimEeprom::SimEeprom(SimCore &core)
    : m_core(core)
    , m_memory(Size, char(0xFF))
{
    setBytes(FeatureRecord, FactoryRecord);
}

QVector<uint16_t> SimEeprom::codes() const
{
    return {SimCode::EepromRead, SimCode::EepromWrite};
}

void SimEeprom::handle(const SimMessage &message)
{
    if (message.codeWord() == SimCode::EepromRead) {
        read(message);
    } else {
        write(message);
    }
}

QByteArray SimEeprom::bytes(uint32_t address, int length) const
{
    if (length <= 0 || address >= uint32_t(Size)) {
        return QByteArray();
    }
    return m_memory.mid(int(address), length);
}

void SimEeprom::setBytes(uint32_t address, const QByteArray &bytes)
{
    if (inside(address, bytes.size())) {
        m_memory.replace(int(address), bytes.size(), bytes);
    }
}

void SimEeprom::erase()
{
    m_memory.fill(char(0xFF));
}

void SimEeprom::setReadPieces(int bytes, bool lastFirst)
{
    m_readPiece = std::clamp(bytes, 1, MaxRecord);
    m_lastPieceFirst = lastFirst;
}

bool SimEeprom::inside(uint32_t address, int length) const
{
    return length >= 0 && address <= uint32_t(Size) && uint32_t(length) <= Size - address;
}

// A read outside the chip is not answered.
void SimEeprom::read(const SimMessage &request)
{
    const int length = request.u16(2);
    const uint32_t start = request.u32(4);
    if (!request.has(2, 6) || length == 0 || !inside(start, length)) {
        return;
    }
    const int pieces = (length + m_readPiece - 1) / m_readPiece;
    for (int i = 0; i < pieces; ++i) {
        const int piece = m_lastPieceFirst ? pieces - 1 - i : i;
        const int offset = piece * m_readPiece;
        sendPiece(start + uint32_t(offset), std::min(m_readPiece, length - offset));
    }
}

void SimEeprom::sendPiece(uint32_t address, int length)
{
    SimMessage piece = SimMessage::withCode(SimCode::EepromReadData);
    piece.add16(uint16_t(length));
    piece.add32(address);
    piece.addBytes(m_memory.mid(int(address), length));
    m_core.send(piece);
}

// A record that is not whole or does not fit is refused and not acknowledged.
void SimEeprom::write(const SimMessage &record)
{
    const int count = record.u16(2);
    const uint32_t address = record.u32(4);
    if (!record.has(2, 6) || count < 1 || count > MaxRecord || !record.has(8, count) ||
        !inside(address, count)) {
        return;
    }
    m_memory.replace(int(address), count, record.bytesAt(8, count));
    m_core.send(SimMessage::withCode(SimCode::EepromWriteAck));
}
