// The resource flash model: geometry, slot table load, routing of read data, slot edits and
// slot reads. Saving lives in resourcememorysave.cpp.
#include "resources/resourcememory.h"

#include "core/log.h"
#include "core/waiter.h"
#include "link/usbdock.h"

#include <QProgressBar>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int HeaderLength = 16;
constexpr int ReadPiece = 56;        // the module answers a read in pieces of at most this
constexpr int ReadRequestMax = 4096; // largest read one request may ask for
constexpr int WaitLimitMs = 5000;
constexpr int ThrottleSliceMs = 1;
constexpr int WaitSliceMs = 30;
constexpr uint16_t EmptyType = 0xFFFF;
constexpr int NameLength = 16;

// Offsets inside a slot table entry.
enum EntryField : int {
    Type = 0,
    Width = 2,
    Height = 4,
    Extra = 6,
    Address = 8,
    Size = 12,
    Name = 16,
};

struct Chip
{
    uint32_t identifier;
    int memorySize;
};

// The flash chips the module is built with, by JEDEC identifier; all have 4 KB sectors.
constexpr int ChipSectorSize = 4096;
constexpr int FourMiB = 0x400000;
constexpr Chip Chips[] = {
    {0xEF4016, FourMiB},  {0xBF254A, FourMiB},  {0xBF2642, FourMiB},
    {0xBF2541, 0x200000}, {0xBF2641, 0x200000},
};

uint16_t word(const uint8_t *bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

} // namespace

ResourceMemory::ResourceMemory(UsbDock *link)
    : m_link(link)
{}

ResourceMemory::~ResourceMemory() = default;

uint16_t ResourceMemory::tableWord(int offset) const
{
    return word(reinterpret_cast<const uint8_t *>(m_table.constData()) + offset);
}

uint32_t ResourceMemory::tableLong(int offset) const
{
    return uint32_t(tableWord(offset)) | (uint32_t(tableWord(offset + 2)) << 16);
}

void ResourceMemory::setTableWord(int offset, uint16_t value)
{
    m_table[offset] = char(value);
    m_table[offset + 1] = char(value >> 8);
}

void ResourceMemory::setTableLong(int offset, uint32_t value)
{
    setTableWord(offset, uint16_t(value));
    setTableWord(offset + 2, uint16_t(value >> 16));
}

bool ResourceMemory::isUsed(int slot) const
{
    return isSlot(slot) && tableWord(slot * EntrySize + Type) != EmptyType;
}

void ResourceMemory::requestRead(uint32_t address, int length)
{
    if (m_link) {
        m_link->sendResourceReadRequest(uint16_t(length), address);
    }
}

void ResourceMemory::declareReady()
{
    if (m_link) {
        m_link->connectionReady();
    }
}

void ResourceMemory::discardTable()
{
    m_table.clear();
    m_cache.clear();
    m_count = 0;
    m_modified = false;
    m_pendingTableReads = 0;
    m_entryMissing.clear();
    ++m_generation;
}

void ResourceMemory::clear()
{
    discardTable();
    m_memorySize = 0;
    m_sectorSize = 0;
}

void ResourceMemory::identify(uint32_t memoryIdentifier)
{
    clear();
    const auto chip = std::find_if(std::begin(Chips), std::end(Chips), [&](const Chip &c) {
        return c.identifier == memoryIdentifier;
    });
    if (chip == std::end(Chips)) {
        appendLine(tr("Resource memory is unknown"));
        // Colours can still be edited on a module without resource memory.
        declareReady();
        return;
    }
    m_memorySize = chip->memorySize;
    m_sectorSize = ChipSectorSize;
    appendLine(m_memorySize == FourMiB ? tr("Resource memory: 4MB, sector 4KB")
                                       : tr("Resource memory: 2MB, sector 4KB"));
    requestRead(0, HeaderLength);
}

void ResourceMemory::reload()
{
    requestRead(0, HeaderLength);
}

void ResourceMemory::onReadData(uint32_t address, const uint8_t *data, int length)
{
    if (!data || length < 0) {
        return;
    }
    if (m_memorySize == 0) {
        appendLine(tr("Resource memory: Error reading from unknown"));
    } else if (address == 0 && length == HeaderLength) {
        onHeader(data);
    } else if (m_count == 0) {
        appendLine(tr("Resource memory: Error reading without slots (%1 %2)")
                       .arg(address)
                       .arg(length));
    } else if (address < uint32_t(tableBytes()) && length == EntrySize) {
        onTableEntry(address, data);
    } else if (insideWindow(address, length)) {
        onWindowData(address, data, length);
    } else {
        appendLine(tr("Resource memory: Read is out of range %1 %2").arg(address).arg(length));
    }
}

void ResourceMemory::onHeader(const uint8_t *data)
{
    discardTable();
    if (word(data) != 0 || word(data + 4) != EntrySize) {
        appendLine(tr("Resource memory unknown or not formatted"));
        declareReady();
        return;
    }
    m_count = word(data + 2);
    // Entries that never arrive read as empty slots.
    m_table = QByteArray(tableBytes(), char(0xFF));
    appendLine(tr("Resource memory slots: %1").arg(m_count));
    if (m_count == 0) {
        // Colours can still be edited on a module with an empty table.
        declareReady();
        return;
    }
    m_entryMissing.assign(size_t(m_count), true);
    m_pendingTableReads = m_count;
    // Entry 0 is the header again: the table is written back as read.
    for (int i = 0; i < m_count; ++i) {
        requestRead(uint32_t(i * EntrySize), EntrySize);
    }
}

void ResourceMemory::onTableEntry(uint32_t address, const uint8_t *data)
{
    const size_t index = address / EntrySize;
    // Only the load fills the table: a repeated or late entry must not overwrite edits.
    if (m_pendingTableReads <= 0 || index >= m_entryMissing.size() || !m_entryMissing[index]) {
        return;
    }
    m_entryMissing[index] = false;
    memcpy(m_table.data() + index * EntrySize, data, EntrySize);
    if (--m_pendingTableReads == 0) {
        declareReady();
    }
}

bool ResourceMemory::insideWindow(uint32_t address, int length) const
{
    return m_reading && address >= m_windowStart
           && int64_t(address) + length <= int64_t(m_windowStart) + m_windowLength;
}

void ResourceMemory::onWindowData(uint32_t address, const uint8_t *data, int length)
{
    // A repeated piece brings nothing new; counting it again would end the read early.
    if (!m_windowPieces.insert(address).second) {
        return;
    }
    memcpy(m_windowBytes.data() + (address - m_windowStart), data, size_t(length));
    --m_pendingReads;
}

QString ResourceMemory::typeName(int type)
{
    switch (type) {
    case 0x0001:
        return tr("Image TB");
    case 0x0101:
        return tr("Image LR");
    default:
        return tr("Unknown");
    }
}

int ResourceMemory::usedBytes() const
{
    int64_t used = tableBytes();
    if (m_sectorSize > 0) {
        for (int slot = 1; slot < m_count; ++slot) {
            if (isUsed(slot)) {
                used += sectorsFor(tableLong(slot * EntrySize + Size)) * m_sectorSize;
            }
        }
    }
    return int(std::min<int64_t>(used, INT32_MAX));
}

bool ResourceMemory::format(int entries)
{
    // The header needs an entry of its own, the count must fit its 16-bit word and the
    // table must fit the memory.
    if (m_memorySize == 0 || entries < 1 || entries > 0xFFFF
        || int64_t(entries) * EntrySize > m_memorySize) {
        return false;
    }
    discardTable();
    m_count = entries;
    m_table = QByteArray(tableBytes(), char(0xFF));
    setTableWord(0, 0);
    setTableWord(2, uint16_t(entries));
    setTableWord(4, EntrySize);
    m_modified = true;
    return true;
}

void ResourceMemory::clearSlot(int slot)
{
    if (!isSlot(slot)) {
        return;
    }
    memset(m_table.data() + slot * EntrySize, 0xFF, EntrySize);
    m_cache.erase(slot);
    m_modified = true;
    ++m_generation;
}

bool ResourceMemory::setSlot(int slot, int type, int width, int height, int extra,
                             const QByteArray &name, const uint8_t *image, int size)
{
    // Type 0xFFFF would mark the slot empty while it holds an image.
    if (m_memorySize == 0 || !isSlot(slot) || uint16_t(type) == EmptyType || size < 0
        || (size > 0 && !image)) {
        return false;
    }
    clearSlot(slot);
    const int base = slot * EntrySize;
    setTableWord(base + Type, uint16_t(type));
    setTableWord(base + Width, uint16_t(width));
    setTableWord(base + Height, uint16_t(height));
    setTableWord(base + Extra, uint16_t(extra));
    setTableLong(base + Address, 0);
    setTableLong(base + Size, uint32_t(size));
    char *field = m_table.data() + base + Name;
    memset(field, 0, NameLength);
    for (int i = 0; i < NameLength && i < name.size() && name.at(i) != '\0'; ++i) {
        field[i] = name.at(i);
    }
    m_cache[slot] = {QByteArray(reinterpret_cast<const char *>(image), size), true};
    m_modified = true;
    return true;
}

const uint8_t *ResourceMemory::imageData(int slot) const
{
    const auto it = isSlot(slot) ? m_cache.find(slot) : m_cache.end();
    if (it == m_cache.end()) {
        return nullptr;
    }
    return reinterpret_cast<const uint8_t *>(it->second.bytes.constData());
}

ResourceSlotEntry ResourceMemory::entry(int slot) const
{
    ResourceSlotEntry decoded;
    if (!isSlot(slot)) {
        return decoded;
    }
    const int base = slot * EntrySize;
    decoded.type = tableWord(base + Type);
    decoded.width = tableWord(base + Width);
    decoded.height = tableWord(base + Height);
    decoded.extra = tableWord(base + Extra);
    decoded.address = tableLong(base + Address);
    decoded.size = tableLong(base + Size);
    const QByteArray field = m_table.mid(base + Name, NameLength);
    const int end = field.indexOf('\0');
    decoded.name = end < 0 ? field : field.left(end);
    return decoded;
}

bool ResourceMemory::readSlot(int slot, QProgressBar *bar)
{
    if (!isSlot(slot)) {
        return false;
    }
    if (m_cache.count(slot) > 0) {
        return true;
    }
    if (m_reading) {
        return false;
    }
    // The table comes from the module: never read or allocate what lies beyond the memory.
    const ResourceSlotEntry slotEntry = entry(slot);
    if (int64_t(slotEntry.address) + slotEntry.size > m_memorySize) {
        return false;
    }
    const uint32_t generation = m_generation;
    m_reading = true;
    m_pendingReads = 0;
    m_windowStart = slotEntry.address;
    m_windowLength = int(slotEntry.size);
    m_windowBytes = QByteArray(m_windowLength, '\0');
    m_windowPieces.clear();
    if (bar) {
        bar->setValue(0);
        bar->setMaximum(m_windowLength);
        bar->show();
    }
    requestWindow(bar, generation);
    waitUntil([&] { return m_pendingReads == 0 || m_generation != generation; }, WaitLimitMs,
              WaitSliceMs);
    if (bar) {
        bar->hide();
    }
    m_reading = false;
    // A table replaced or edited meanwhile makes the bytes belong to nothing.
    const bool complete = m_pendingReads == 0 && m_generation == generation;
    if (complete) {
        m_cache[slot] = {m_windowBytes, false};
    }
    m_windowBytes.clear();
    m_windowPieces.clear();
    return complete;
}

void ResourceMemory::requestWindow(QProgressBar *bar, uint32_t generation)
{
    for (int offset = 0; offset < m_windowLength; offset += ReadRequestMax) {
        const int length = std::min(ReadRequestMax, m_windowLength - offset);
        requestRead(m_windowStart + uint32_t(offset), length);
        m_pendingReads += (length + ReadPiece - 1) / ReadPiece;
        if (bar) {
            bar->setValue(offset);
        }
        const bool mayGoOn = waitUntil(
            [&] { return m_pendingReads <= MaxOutstanding || m_generation != generation; },
            WaitLimitMs, ThrottleSliceMs);
        if (!mayGoOn || m_generation != generation) {
            return;
        }
    }
}
