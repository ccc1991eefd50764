// The resource flash model: its table, slot edits and the space they take. Reading from the
// module lives in resourcememoryread.cpp, saving in resourcememorysave.cpp.
#include "resources/resourcememory.h"

#include "core/waiter.h"
#include "link/modulelink.h"
#include "link/requests.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int TableLoadLimitMs = 5000; // without a new entry for this long, the load ends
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

// The low byte comes first: 0x34 0x12 gives 0x1234.
uint16_t word(const uint8_t *bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

} // namespace

ResourceMemory::ResourceMemory(ModuleLink *link, std::function<void()> tableLoaded)
    : m_link(link)
    , m_tableLoaded(std::move(tableLoaded))
{
    m_tableTimer.setSingleShot(true);
    m_tableTimer.setInterval(TableLoadLimitMs);
    // The timer is also the context object, so the connection ends with this model and the lambda
    // cannot outlive it.
    QObject::connect(&m_tableTimer, &QTimer::timeout, &m_tableTimer, [this] { onTableTimeout(); });
}

ResourceMemory::~ResourceMemory() = default;

// The offset is not checked against the table: callers test the slot first.
uint16_t ResourceMemory::tableWord(int offset) const
{
    return word(reinterpret_cast<const uint8_t *>(m_table.constData()) + offset);
}

uint32_t ResourceMemory::tableLong(int offset) const
{
    return uint32_t(tableWord(offset)) | (uint32_t(tableWord(offset + 2)) << 16);
}

// Changes the bytes only; the callers set m_modified and, where needed, m_generation.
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
        m_link->sendPacket(Requests::resourceRead(uint16_t(length), address));
    }
}

void ResourceMemory::declareReady()
{
    if (m_tableLoaded) {
        m_tableLoaded();
    }
}

// Keeps the memory and sector sizes, so that format() or a new load can follow. A load still
// running is ended, and its late pieces find no table to write to.
void ResourceMemory::discardTable()
{
    m_table.clear();
    m_cache.clear();
    m_count = 0;
    m_modified = false;
    endTableLoad();
    m_headerLost = false;
    m_entryMissing.clear();
    ++m_generation;
    wakeWaiters(); // a read or a save waiting on the old table ends now
}

void ResourceMemory::clear()
{
    discardTable();
    m_memorySize = 0;
    m_sectorSize = 0;
}

QString ResourceMemory::typeName(int type, Wording wording)
{
    const char *name = type == 0x0001   ? QT_TR_NOOP("Image TB")
                       : type == 0x0101 ? QT_TR_NOOP("Image LR")
                                        : QT_TR_NOOP("Unknown");
    return wording == Wording::English ? QString::fromUtf8(name) : tr(name);
}

int ResourceMemory::usedBytes() const
{
    // The sum is 64-bit because sizes read from the module can be close to 4 GB each. The clamp at
    // the end keeps the result positive, and freeBytes() then gives 0.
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

int ResourceMemory::freeBytes() const
{
    if (m_sectorSize <= 0) {
        return 0;
    }
    const int free = std::max(0, m_memorySize - usedBytes());
    // Rounds down to whole sectors: with 4 MB, 4096-byte sectors and only a table of 100 entries
    // (3200 bytes), 4191104 bytes are left and 4190208 are reported.
    return free / m_sectorSize * m_sectorSize;
}

bool ResourceMemory::format(int entries)
{
    // The header needs an entry of its own, the count must fit its 16-bit word and the
    // table must fit the memory.
    if (m_memorySize == 0 || entries < 1 || entries > 0xFFFF ||
        int64_t(entries) * EntrySize > m_memorySize) {
        return false;
    }
    // Must come before the new values, as it resets the count and the modified flag. The count in
    // turn must be set before tableBytes() sizes the table.
    discardTable();
    m_count = entries;
    m_table = QByteArray(tableBytes(), char(0xFF));
    // These three words are the header onHeader() reads: 0, the count, the entry size. The 0xFF
    // fill leaves every slot empty.
    setTableWord(0, 0);
    setTableWord(2, uint16_t(entries));
    setTableWord(4, EntrySize);
    m_modified = true;
    return true;
}

void ResourceMemory::clearSlot(int slot)
{
    // Slot 0 is refused too, which protects the header.
    if (!isSlot(slot)) {
        return;
    }
    memset(m_table.data() + slot * EntrySize, 0xFF, EntrySize);
    // The list is empty after format(). Dropping the mark makes the slot known again, and
    // onTablePiece() then leaves it alone when its bytes arrive late.
    if (size_t(slot) < m_entryMissing.size()) {
        m_entryMissing[size_t(slot)] = false;
    }
    m_cache.erase(slot);
    m_modified = true;
    ++m_generation;
    wakeWaiters(); // a read or a save waiting on the old entry ends now
}

bool ResourceMemory::setSlot(int slot, int type, int width, int height, int extra,
                             const QByteArray &name, const uint8_t *image, int size)
{
    // Type 0xFFFF would mark the slot empty while it holds an image.
    if (m_memorySize == 0 || !isSlot(slot) || uint16_t(type) == EmptyType || size < 0 ||
        (size > 0 && !image)) {
        return false;
    }
    // Also drops the old image and ends waits on the slot, so only the new values remain to be
    // written.
    clearSlot(slot);
    const int base = slot * EntrySize;
    setTableWord(base + Type, uint16_t(type));
    setTableWord(base + Width, uint16_t(width));
    setTableWord(base + Height, uint16_t(height));
    setTableWord(base + Extra, uint16_t(extra));
    // No address is chosen here: the image exists only in the cache, marked dirty, until it is
    // saved.
    setTableLong(base + Address, 0);
    setTableLong(base + Size, uint32_t(size));
    char *field = m_table.data() + base + Name;
    memset(field, 0, NameLength);
    // A name of 16 bytes or more fills the field without a closing NUL; entry() allows for that.
    for (int i = 0; i < NameLength && i < name.size() && name.at(i) != '\0'; ++i) {
        field[i] = name.at(i);
    }
    // The bytes are copied, so the caller may free the image afterwards.
    m_cache[slot] = {QByteArray(reinterpret_cast<const char *>(image), size), true};
    m_modified = true;
    return true;
}

// Looks only in the cache and never asks the module: null until setSlot() or readSlot() has put
// the image there. The pointer holds only until the slot is edited or the table dropped.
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
    // The defaults describe an empty slot, which is what a number out of range gives.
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

bool ResourceMemory::isEntryKnown(int slot) const
{
    // Slots beyond the list count as known, as after format(), where no entry was awaited.
    return size_t(slot) >= m_entryMissing.size() || !m_entryMissing[size_t(slot)];
}

// Says nothing about a load that has only asked for its header: the list is empty then and the
// answer is true. discardChanges() therefore tests isLoading() as well.
bool ResourceMemory::isTableWhole() const
{
    // Entry 0 repeats the header, which came.
    for (int slot = 1; slot < int(m_entryMissing.size()); ++slot) {
        if (m_entryMissing[size_t(slot)]) {
            return false;
        }
    }
    return !m_headerLost;
}
