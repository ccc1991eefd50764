#include "sim/simflash.h"

#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simmessage.h"
#include "sim/simsamples.h"

#include <zlib.h>

#include <algorithm>

namespace
{

void put16(QByteArray &bytes, int offset, uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void put32(QByteArray &bytes, int offset, uint32_t value)
{
    put16(bytes, offset, uint16_t(value));
    put16(bytes, offset + 2, uint16_t(value >> 16));
}

int roundUp(int value, int step)
{
    return (value + step - 1) / step * step;
}

// qCompress puts the unpacked size in front of the zlib stream.
constexpr int PackedHeader = 4;
// Unpacked at a time, beyond what is asked for: a table and its first images.
constexpr int UnpackStep = 64 * 1024;

} // namespace

struct SimFlash::Unpacker {
    QByteArray packed;
    z_stream stream{};
    int done = 0; // bytes of the memory unpacked
};

SimFlash::~SimFlash()
{
    if (m_unpacker) {
        inflateEnd(&m_unpacker->stream);
    }
}

void SimFlash::setPacked(const QByteArray &packed)
{
    if (m_unpacker) {
        inflateEnd(&m_unpacker->stream);
        m_unpacker.reset();
    }
    m_damaged = false;
    m_factoryPending = false;
    m_packed = packed;
    const int size = m_memory.size();
    if (size == 0 || packed.size() < PackedHeader) {
        m_damaged = size != 0;
        return;
    }
    auto unpacker = std::make_unique<Unpacker>();
    unpacker->packed = packed;
    if (inflateInit(&unpacker->stream) != Z_OK) {
        m_damaged = true;
        return;
    }
    unpacker->stream.next_in =
        reinterpret_cast<Bytef *>(const_cast<char *>(unpacker->packed.constData())) + PackedHeader;
    unpacker->stream.avail_in = uInt(unpacker->packed.size() - PackedHeader);
    // Pages of the memory are only touched as they are unpacked.
    m_memory = QByteArray(size, Qt::Uninitialized);
    m_unpacker = std::move(unpacker);
}

void SimFlash::unpackTo(int64_t end) const
{
    if (m_factoryPending) {
        m_factoryPending = false;
        m_memory.fill(char(0xFF));
        format(m_factoryState, m_factoryEntries);
    }
    if (!m_unpacker || end <= m_unpacker->done) {
        return;
    }
    Unpacker &u = *m_unpacker;
    const int size = m_memory.size();
    const int target = int(std::min<int64_t>(size, std::max<int64_t>(end, u.done + UnpackStep)));
    u.stream.next_out = reinterpret_cast<Bytef *>(m_memory.data()) + u.done;
    u.stream.avail_out = uInt(target - u.done);
    const int result = inflate(&u.stream, target == size ? Z_FINISH : Z_SYNC_FLUSH);
    u.done = target - int(u.stream.avail_out);
    const bool whole = result == Z_STREAM_END && u.done == size && u.stream.avail_in == 0;
    const bool goesOn = result == Z_OK && u.done == target && target < size;
    if (whole || goesOn) {
        if (whole) {
            inflateEnd(&u.stream);
            m_unpacker.reset();
        }
        return;
    }
    // A stream that ends early, runs on or is broken: the rest reads as erased flash.
    std::fill(m_memory.begin() + u.done, m_memory.end(), char(0xFF));
    inflateEnd(&u.stream);
    m_unpacker.reset();
    m_damaged = true;
}

void SimFlash::willChange(int64_t end)
{
    unpackTo(end);
    m_packed.clear();
}

const QByteArray &SimFlash::memory() const
{
    unpackTo(m_memory.size());
    return m_memory;
}

int SimFlash::sizeFor(uint32_t identifier)
{
    switch (identifier) {
    case 0xEF4016:
    case 0xBF254A:
    case 0xBF2642:
        return 4 * 1024 * 1024;
    case 0xBF2541:
    case 0xBF2641:
        return 2 * 1024 * 1024;
    default:
        return 0;
    }
}

SimFlash::SimFlash(SimCore &core, uint32_t identifier, SimFlashState state, int tableEntries)
    : m_core(core)
    , m_memory(sizeFor(identifier), Qt::Uninitialized)
    , m_factoryPending(!m_memory.isEmpty())
    , m_factoryState(state)
    , m_factoryEntries(tableEntries)
{
}

void SimFlash::format(SimFlashState state, int tableEntries) const
{
    // The count is a 16-bit word and the header needs an entry of its own.
    tableEntries = std::clamp(tableEntries, 1, 0xFFFF);
    if (state == SimFlashState::Unformatted) {
        return;
    }
    // Header entry: 0, the entry count, the entry size; the rest stays 0xFF.
    put16(m_memory, 0, 0);
    const bool blank = state == SimFlashState::Blank;
    put16(m_memory, 2, blank ? 0 : uint16_t(tableEntries));
    put16(m_memory, 4, EntrySize);
    if (state == SimFlashState::Formatted) {
        storeSamples(tableEntries);
    }
}

// Each sample image starts on a sector boundary above the table, as long as it fits.
void SimFlash::storeSamples(int tableEntries) const
{
    int address = roundUp(tableEntries * EntrySize, SectorSize);
    for (const SimSamples::Image &image : SimSamples::All) {
        const QByteArray pixels = SimSamples::pixels(image);
        if (image.slot >= tableEntries || address + pixels.size() > m_memory.size()) {
            continue;
        }
        const int entry = image.slot * EntrySize;
        put16(m_memory, entry, 1);
        put16(m_memory, entry + 2, uint16_t(image.width));
        put16(m_memory, entry + 4, uint16_t(image.height));
        put16(m_memory, entry + 6, 0);
        put32(m_memory, entry + 8, uint32_t(address));
        put32(m_memory, entry + 12, uint32_t(pixels.size()));
        QByteArray name(image.name);
        name = name.leftJustified(16, '\0', true);
        m_memory.replace(entry + 16, 16, name);
        m_memory.replace(address, pixels.size(), pixels);
        address = roundUp(address + pixels.size(), SectorSize);
    }
}

QVector<uint16_t> SimFlash::codes() const
{
    return {SimCode::FlashRead, SimCode::FlashData, SimCode::FlashErase};
}

void SimFlash::handle(const SimMessage &message)
{
    if (m_memory.isEmpty()) {
        return; // no chip the module knows: nothing to read, write or erase
    }
    switch (message.codeWord()) {
    case SimCode::FlashRead:
        read(message);
        break;
    case SimCode::FlashData:
        program(message);
        break;
    case SimCode::FlashErase:
        erase(message);
        break;
    }
}

QByteArray SimFlash::bytes(uint32_t address, int length) const
{
    if (length <= 0 || address >= uint32_t(m_memory.size())) {
        return QByteArray();
    }
    unpackTo(int64_t(address) + length);
    return m_memory.mid(int(address), length);
}

void SimFlash::setMemory(const QByteArray &memory)
{
    if (memory.size() == m_memory.size()) {
        if (m_unpacker) {
            inflateEnd(&m_unpacker->stream);
            m_unpacker.reset();
        }
        m_packed.clear();
        m_damaged = false;
        m_factoryPending = false;
        m_memory = memory;
    }
}

bool SimFlash::inside(uint32_t address, int length) const
{
    return address <= uint32_t(m_memory.size()) &&
           uint32_t(length) <= uint32_t(m_memory.size()) - address;
}

// A read is answered piece by piece, each piece with its own address; a read that runs
// past the end of the memory is cut there.
void SimFlash::read(const SimMessage &request)
{
    if (!request.has(2, 6)) {
        return;
    }
    const int length = request.u16(2);
    const uint32_t start = request.u32(4);
    if (length > MaxRead || start >= uint32_t(m_memory.size())) {
        return;
    }
    const int available = int(std::min<uint32_t>(uint32_t(length), m_memory.size() - start));
    unpackTo(int64_t(start) + available);
    for (int offset = 0; offset < available; offset += m_readPiece) {
        const int count = std::min(m_readPiece, available - offset);
        SimMessage piece = SimMessage::withCode(SimCode::FlashReadData);
        piece.add16(uint16_t(count));
        piece.add32(start + uint32_t(offset));
        piece.addBytes(m_memory.mid(int(start) + offset, count));
        m_core.send(piece);
    }
}

// Programming ANDs the data into the memory, as NOR flash does; a record that is not
// whole or does not fit is refused and not acknowledged.
void SimFlash::program(const SimMessage &record)
{
    const int count = record.u16(2);
    const uint32_t address = record.u32(4);
    if (!record.has(2, 6) || count < 1 || count > MaxRecord || !record.has(8, count) ||
        !inside(address, count)) {
        return;
    }
    willChange(int64_t(address) + count);
    for (int i = 0; i < count; ++i) {
        const int at = int(address) + i;
        m_memory[at] = char(uchar(m_memory[at]) & record.u8(8 + i));
    }
    ++m_records;
    m_core.send(SimMessage::withCode(SimCode::FlashDataAck));
}

void SimFlash::erase(const SimMessage &request)
{
    const uint32_t address = request.u32(4);
    if (!request.has(2, 6) || address >= uint32_t(m_memory.size())) {
        return;
    }
    const int sector = int(address) / SectorSize * SectorSize;
    willChange(int64_t(sector) + SectorSize);
    m_memory.replace(sector, SectorSize, QByteArray(SectorSize, char(0xFF)));
    ++m_erases;
    m_core.send(SimMessage::withCode(SimCode::FlashEraseAck));
}
