// Reading from the module: identification, the slot table load, the routing of read data
// and slot reads.
#include "resources/resourcememory.h"

#include "core/fixedtimers.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/progressreport.h"
#include "core/waiter.h"
#include "link/modulelink.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

constexpr int HeaderLength = 16;
constexpr int ReadPiece = 56;        // the module answers a read in pieces of at most this
constexpr int ReadRequestMax = 4096; // largest read one request may ask for
constexpr int WaitLimitMs = 5000;
constexpr int ThrottleSliceMs = 1;
constexpr int WaitSliceMs = 30;

struct Chip {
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

void ResourceMemory::identify(uint32_t memoryIdentifier)
{
    clear();
    const auto chip = std::find_if(std::begin(Chips), std::end(Chips),
                                   [&](const Chip &c) { return c.identifier == memoryIdentifier; });
    if (chip == std::end(Chips)) {
        appendLine(logText("Resource memory is unknown"));
        // Colours can still be edited on a module without resource memory.
        declareReady();
        return;
    }
    m_memorySize = chip->memorySize;
    m_sectorSize = ChipSectorSize;
    appendLine(m_memorySize == FourMiB ? logText("Resource memory: 4MB, sector 4KB")
                                       : logText("Resource memory: 2MB, sector 4KB"));
    requestHeader();
}

void ResourceMemory::reload()
{
    requestHeader();
}

bool ResourceMemory::discardChanges()
{
    const OperationGuard guard(m_link ? m_link->operationGate() : nullptr);
    if ((m_link && !guard) || m_memorySize == 0) {
        return false;
    }
    discardTable();
    requestHeader();
    // The load ends by its own limit, which counts from the last entry that came.
    while (isLoading() && m_tableTimer.isActive()) {
        waitUntil([this] { return !isLoading(); }, m_tableTimer.interval() + WaitSliceMs,
                  WaitSliceMs);
    }
    return !isLoading() && isTableWhole();
}

// The header is under the table load's limit too: without it the connection would wait
// for it for ever.
void ResourceMemory::requestHeader()
{
    m_headerPending = true;
    m_tableTimer.start();
    requestRead(0, HeaderLength);
}

void ResourceMemory::onReadData(uint32_t address, const uint8_t *data, int length)
{
    if (!data || length < 0) {
        return;
    }
    if (m_memorySize == 0) {
        appendLine(logText("Resource memory: Error reading from unknown"));
    } else if (address == 0 && length == HeaderLength) {
        // One that comes after the limit, or twice, must not start another load.
        if (m_headerPending) {
            onHeader(data);
        }
    } else if (m_count == 0) {
        appendLine(logText("Resource memory: Error reading without slots (%1 %2)")
                       .arg(address)
                       .arg(length));
    } else if (address < uint32_t(tableBytes()) && m_pendingTableReads > 0) {
        onTablePiece(address, data, length);
    } else if (address < uint32_t(tableBytes()) && length == EntrySize) {
        // An entry of a load that has ended: the table holds what was read or edited since.
    } else if (insideWindow(address, length)) {
        onWindowData(address, data, length);
    } else {
        appendLine(logText("Resource memory: Read is out of range %1 %2").arg(address).arg(length));
    }
}

void ResourceMemory::onHeader(const uint8_t *data)
{
    discardTable();
    if (word(data) != 0 || word(data + 4) != EntrySize) {
        appendLine(logText("Resource memory unknown or not formatted"));
        declareReady();
        return;
    }
    m_count = word(data + 2);
    // Entries that never arrive read as empty slots, the header entry as the header.
    m_table = QByteArray(tableBytes(), char(0xFF));
    memcpy(m_table.data(), data, size_t(std::min(HeaderLength, tableBytes())));
    appendLine(logText("Resource memory slots: %1").arg(m_count));
    if (m_count == 0) {
        // Colours can still be edited on a module with an empty table.
        declareReady();
        return;
    }
    m_entryMissing.assign(size_t(m_count), true);
    m_tableArrived.assign(size_t(tableBytes()), false);
    m_entryBytesLeft.assign(size_t(m_count), uint8_t(EntrySize));
    m_pendingTableReads = m_count;
    m_tableTimer.start();
    // Entry 0 is the header again: the table is written back as read.
    requestTableEntries();
}

// A window of answers at a time, so that the replies of a large table cannot overflow the
// program's receive ring; the next request goes out as the answers arrive.
void ResourceMemory::requestTableEntries()
{
    const int end = tableBytes();
    while (m_pendingTableReads > 0 && m_nextTableByte < end &&
           (m_openTableBytes + ReadPiece - 1) / ReadPiece < MaxOutstanding) {
        const int length = std::min(ReadRequestMax, end - m_nextTableByte);
        m_openTableBytes += length;
        requestRead(uint32_t(m_nextTableByte), length);
        m_nextTableByte += length;
    }
}

void ResourceMemory::onTablePiece(uint32_t address, const uint8_t *data, int length)
{
    // Only the load fills the table: a repeated or late byte must not overwrite edits, and
    // one not asked for yet (left from an earlier load) is asked for again later.
    const int end = std::min<int64_t>(int64_t(address) + length, m_nextTableByte);
    bool arrived = false;
    for (int at = int(address); at < end && m_pendingTableReads > 0; ++at) {
        if (m_tableArrived[size_t(at)]) {
            continue;
        }
        m_tableArrived[size_t(at)] = true;
        --m_openTableBytes;
        arrived = true;
        const size_t index = size_t(at / EntrySize);
        // An entry edited meanwhile keeps the edit; its bytes still count as come.
        if (m_entryMissing[index]) {
            m_table[at] = char(data[at - int(address)]);
        }
        if (--m_entryBytesLeft[index] == 0 && m_entryMissing[index]) {
            m_entryMissing[index] = false;
            --m_pendingTableReads;
        } else if (m_entryBytesLeft[index] == 0) {
            --m_pendingTableReads;
        }
    }
    if (!arrived) {
        return;
    }
    // A read or a save waiting meanwhile worked on the table without these entries.
    ++m_generation;
    if (m_pendingTableReads == 0) {
        endTableLoad();
        declareReady();
        return;
    }
    m_tableTimer.start(); // the limit counts from the last entry that came
    requestTableEntries();
}

// Entries that did not come stay 0xFF, empty slots: the connection goes on without them.
void ResourceMemory::onTableTimeout()
{
    FixedTimers::ranOut(m_tableTimer.interval());
    if (m_headerPending) {
        endTableLoad();
        m_headerLost = true;
        appendLine(logText("Resource memory: the slot table did not arrive"));
        declareReady();
        return;
    }
    // The timer stops whenever the load ends or the table is dropped; this only makes sure.
    if (m_pendingTableReads <= 0) {
        return;
    }
    appendLine(
        logText("Resource memory: %1 slot table entries did not arrive").arg(m_pendingTableReads));
    endTableLoad();
    declareReady();
}

void ResourceMemory::endTableLoad()
{
    m_tableTimer.stop();
    m_headerPending = false;
    m_pendingTableReads = 0;
    m_nextTableByte = 0;
    m_openTableBytes = 0;
}

bool ResourceMemory::insideWindow(uint32_t address, int length) const
{
    return m_reading && address >= m_windowStart &&
           int64_t(address) + length <= int64_t(m_windowStart) + m_windowLength;
}

// Pieces may be shorter than 56 bytes, come twice or overlap: every byte counts once.
void ResourceMemory::onWindowData(uint32_t address, const uint8_t *data, int length)
{
    const size_t offset = address - m_windowStart;
    for (size_t i = 0; i < size_t(length); ++i) {
        if (!m_windowArrived[offset + i]) {
            m_windowArrived[offset + i] = true;
            m_windowBytes[int(offset + i)] = char(data[i]);
            --m_windowMissing;
        }
    }
}

// The replies still to come for the bytes asked for, each counted as the 56 bytes the
// module sends at most. Shorter pieces mean more replies in flight than this, but the
// count falls only as bytes arrive, so the throttle neither ends early nor stalls.
int ResourceMemory::openReadReplies() const
{
    const int open = m_windowRequested - (m_windowLength - m_windowMissing);
    return open > 0 ? (open + ReadPiece - 1) / ReadPiece : 0;
}

bool ResourceMemory::readSlot(int slot, ProgressReport *progress)
{
    if (!isSlot(slot)) {
        return false;
    }
    if (m_cache.count(slot) > 0) {
        return true;
    }
    const OperationGuard guard(m_link ? m_link->operationGate() : nullptr);
    if (m_link && !guard) {
        return false;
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
    ProgressReport *const bar = progress;
    m_reading = true;
    m_windowStart = slotEntry.address;
    m_windowLength = int(slotEntry.size);
    m_windowBytes = QByteArray(m_windowLength, '\0');
    m_windowArrived.assign(size_t(m_windowLength), false);
    m_windowMissing = m_windowLength;
    m_windowRequested = 0;
    if (bar) {
        bar->start(m_windowLength);
    }
    requestWindow(bar, generation);
    waitUntil([&] { return m_windowMissing == 0 || m_generation != generation; }, WaitLimitMs,
              WaitSliceMs);
    if (bar) {
        bar->finish();
    }
    m_reading = false;
    // A table replaced or edited meanwhile makes the bytes belong to nothing.
    const bool complete = m_windowMissing == 0 && m_generation == generation;
    if (complete) {
        m_cache[slot] = {m_windowBytes, false};
    }
    m_windowBytes.clear();
    m_windowArrived = std::vector<bool>(); // gives the memory back
    return complete;
}

void ResourceMemory::requestWindow(ProgressReport *bar, uint32_t generation)
{
    for (int offset = 0; offset < m_windowLength; offset += ReadRequestMax) {
        const int length = std::min(ReadRequestMax, m_windowLength - offset);
        requestRead(m_windowStart + uint32_t(offset), length);
        m_windowRequested += length;
        if (bar) {
            bar->setDone(offset);
        }
        const bool mayGoOn = waitUntil(
            [&] { return openReadReplies() <= MaxOutstanding || m_generation != generation; },
            WaitLimitMs, ThrottleSliceMs);
        if (!mayGoOn || m_generation != generation) {
            return;
        }
    }
}
