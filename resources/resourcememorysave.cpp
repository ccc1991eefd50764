// Saving the resource flash model: placement of new images, compaction, and the erase and
// program passes paced by the module's acknowledgements.
#include "resources/resourcememory.h"

#include "core/operationgate.h"
#include "core/progressreport.h"
#include "core/waiter.h"
#include "link/modulelink.h"
#include "link/requests.h"

#include <QDebug>

#include <algorithm>

namespace
{

constexpr int WaitLimitMs = 5000;
constexpr int WaitSliceMs = 30;
constexpr int AddressField = 8;
constexpr int SizeField = 12;

void startBar(ProgressReport *bar, int64_t steps)
{
    if (bar) {
        bar->start(int(steps));
    }
}

void advanceBar(ProgressReport *bar)
{
    if (bar) {
        bar->advance();
    }
}

} // namespace

void ResourceMemory::onWriteAck()
{
    --m_pendingWrites;
}

void ResourceMemory::onEraseAck()
{
    --m_pendingErases;
}

int64_t ResourceMemory::sectorsFor(int64_t bytes) const
{
    return m_sectorSize > 0 ? (bytes + m_sectorSize - 1) / m_sectorSize : 0;
}

int ResourceMemory::save(ProgressReport *progress)
{
    if (m_memorySize == 0 || m_sectorSize == 0) {
        return DoesNotFit;
    }
    const OperationGuard guard(m_link ? m_link->operationGate() : nullptr);
    if (m_link && !guard) {
        return Refused;
    }
    m_saveGeneration = m_generation;
    ProgressReport *const bar = progress;
    int64_t steps = 0;
    int result = placeImages(steps);
    if (result != Saved) {
        return result;
    }
    startBar(bar, steps);
    result = writeImages(bar);
    if (result == Saved) {
        result = writeTable(bar);
    }
    if (bar) {
        bar->finish();
    }
    if (result == Saved) {
        m_modified = false;
    }
    return result;
}

// Images added since the last save go above the highest stored image; only when they do
// not fit there are all images packed down to the sector after the table.
int ResourceMemory::placeImages(int64_t &steps)
{
    // Every sector of the table is erased and written once, a partial one as well.
    steps = 2 * sectorsFor(tableBytes());
    if (m_count < 2) {
        return m_memorySize < tableBytes() ? DoesNotFit : Saved;
    }
    int64_t end = tableBytes();
    for (int slot = 1; slot < m_count; ++slot) {
        const uint32_t address = tableLong(slot * EntrySize + AddressField);
        if (isUsed(slot) && address != 0) {
            end = std::max(end, int64_t(address) + tableLong(slot * EntrySize + SizeField));
        }
    }
    Placement added;
    if (layOut(sectorsFor(end) * m_sectorSize, false, added) > m_memorySize) {
        return compactImages(steps);
    }
    // Addresses are only taken over once they fit, so none ever points past the memory.
    for (const auto &[slot, address] : added.addresses) {
        setTableLong(slot * EntrySize + AddressField, address);
    }
    steps += added.steps;
    return Saved;
}

// Lays the used slots (all, or only those without an address) out one after the other from
// next, each on whole sectors; returns where the last one ends.
int64_t ResourceMemory::layOut(int64_t next, bool all, Placement &placement) const
{
    for (int slot = 1; slot < m_count; ++slot) {
        if (isUsed(slot) && (all || tableLong(slot * EntrySize + AddressField) == 0)) {
            const int64_t sectors = sectorsFor(tableLong(slot * EntrySize + SizeField));
            placement.addresses.emplace_back(slot, uint32_t(next));
            next += sectors * m_sectorSize;
            placement.steps += 2 * sectors;
        }
    }
    return next;
}

// Moving an image overwrites another's old place: the model takes the new addresses only
// once every image fits and is read, or slots would end up pointing at each other's bytes.
int ResourceMemory::compactImages(int64_t &steps)
{
    Placement packed;
    if (layOut(sectorsFor(tableBytes()) * m_sectorSize, true, packed) > m_memorySize) {
        return DoesNotFit;
    }
    for (const auto &placed : packed.addresses) {
        if (!readSlot(placed.first) || saveInterrupted()) {
            return CompactionReadFailed;
        }
    }
    for (const auto &[slot, address] : packed.addresses) {
        m_cache[slot].dirty = true;
        setTableLong(slot * EntrySize + AddressField, address);
    }
    steps += packed.steps;
    return Saved;
}

int ResourceMemory::writeImages(ProgressReport *bar)
{
    for (int slot = 1; slot < m_count; ++slot) {
        const auto cached = m_cache.find(slot);
        if (!isUsed(slot) || cached == m_cache.end() || !cached->second.dirty) {
            continue;
        }
        // A shared copy: the bytes stay valid whatever happens during the waits.
        const QByteArray bytes = cached->second.bytes;
        const uint32_t address = tableLong(slot * EntrySize + AddressField);
        const int length =
            int(std::min<int64_t>(tableLong(slot * EntrySize + SizeField), bytes.size()));
        if (!eraseRange(address, length, bar, "Erase timeout entry")) {
            return ImageEraseTimeout;
        }
        if (!programRange(address, bytes, length, bar, "Write timeout entry")) {
            return ImageWriteTimeout;
        }
        m_cache[slot].dirty = false;
    }
    return Saved;
}

int ResourceMemory::writeTable(ProgressReport *bar)
{
    const QByteArray table = m_table;
    if (!eraseRange(0, table.size(), bar, "Erase timeout")) {
        return TableEraseTimeout;
    }
    if (!programRange(0, table, table.size(), bar, "Write timeout")) {
        return TableWriteTimeout;
    }
    return Saved;
}

bool ResourceMemory::eraseRange(uint32_t address, int length, ProgressReport *bar,
                                const char *timeoutLine)
{
    m_pendingErases = 0;
    // A throttle that gave up leaves sectors unerased: the range fails, however the
    // acknowledgements of those sent end.
    bool sentAll = true;
    for (int offset = 0; offset < length && sentAll; offset += m_sectorSize) {
        if (m_link) {
            m_link->sendPacket(Requests::sectorErase(address + uint32_t(offset)));
        }
        ++m_pendingErases;
        advanceBar(bar);
        sentAll = throttle(m_pendingErases, timeoutLine);
    }
    return waitForZero(m_pendingErases) && sentAll;
}

bool ResourceMemory::programRange(uint32_t address, const QByteArray &bytes, int length,
                                  ProgressReport *bar, const char *timeoutLine)
{
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    m_pendingWrites = 0;
    bool sentAll = true; // as in eraseRange: bytes never sent fail the range
    // One call per sector: sendFlashData puts a sector into a single transfer.
    for (int offset = 0; offset < length && sentAll; offset += m_sectorSize) {
        const int chunk = std::min(m_sectorSize, length - offset);
        if (m_link) {
            m_link->sendFlashData(address + uint32_t(offset), data + offset, chunk,
                                  m_pendingWrites);
        }
        advanceBar(bar);
        sentAll = throttle(m_pendingWrites, timeoutLine);
    }
    return waitForZero(m_pendingWrites) && sentAll;
}

bool ResourceMemory::throttle(const int &counter, const char *timeoutLine)
{
    waitUntil([&] { return counter <= MaxOutstanding || saveInterrupted(); }, WaitLimitMs,
              WaitSliceMs);
    if (saveInterrupted()) {
        return false;
    }
    if (counter > MaxOutstanding) {
        qDebug("%s", timeoutLine);
        return false;
    }
    return true;
}

// Exactly zero: an extra acknowledgement means the module and the count disagree.
bool ResourceMemory::waitForZero(const int &counter)
{
    waitUntil([&] { return counter == 0 || saveInterrupted(); }, WaitLimitMs, WaitSliceMs);
    return counter == 0 && !saveInterrupted();
}
