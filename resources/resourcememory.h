#pragma once

#include "params/effectcatalogue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class ProgressReport;
class ModuleLink;

// One 32-byte entry of the slot table, decoded. An empty slot has every byte 0xFF.
struct ResourceSlotEntry {
    uint16_t type = 0xFFFF;
    uint16_t width = 0xFFFF;
    uint16_t height = 0xFFFF;
    uint16_t extra = 0xFFFF;
    uint32_t address = 0xFFFFFFFF;
    uint32_t size = 0xFFFFFFFF;
    QByteArray name; // up to 16 Latin-1 bytes, without the NUL padding

    bool isEmpty() const { return type == 0xFFFF; }
};

// The model of the module's resource flash: its geometry, its slot table and a cache of
// slot contents, written back with erase and program passes paced by acknowledgements.
class ResourceMemory
{
    Q_DECLARE_TR_FUNCTIONS(ResourceMemory)

public:
    enum : int { EntrySize = 32, CreatedTableEntries = 128, MaxOutstanding = 128 };
    // The largest resource flash of any module: no slot's image is larger.
    static constexpr int LargestMemorySize = 0x400000;
    enum SaveResult : int {
        Saved = 1,
        CompactionReadFailed = -1,
        DoesNotFit = -2,
        ImageEraseTimeout = -3,
        ImageWriteTimeout = -4,
        TableEraseTimeout = -5,
        TableWriteTimeout = -6,
        // Another operation on the module was running; nothing was done.
        Refused = -7,
    };

    // The link sends the model's requests; tableLoaded runs once the slot table is in (or
    // found missing), which makes the connection ready.
    ResourceMemory(ModuleLink *link, std::function<void()> tableLoaded);
    ~ResourceMemory();
    ResourceMemory(const ResourceMemory &) = delete;
    ResourceMemory &operator=(const ResourceMemory &) = delete;

    void identify(uint32_t memoryIdentifier);
    void reload();
    // Drops every change of the model at once and reads the table again from the module,
    // waiting for it; true when the table came whole. Until it comes the model knows no slot,
    // and one that does not come leaves it so, never with the changes.
    bool discardChanges();
    void onReadData(uint32_t address, const uint8_t *data, int length);
    void onWriteAck();
    void onEraseAck();
    void clear();

    static QString typeName(int type, Wording wording = Wording::Translated);
    int usedBytes() const;
    // The bytes an image added now may take: the memory not in use, in whole sectors.
    int freeBytes() const;
    bool format(int entries);
    void clearSlot(int slot);
    bool setSlot(int slot, int type, int width, int height, int extra, const QByteArray &name,
                 const uint8_t *image, int size);
    const uint8_t *imageData(int slot) const;
    bool readSlot(int slot, ProgressReport *progress = nullptr);
    int save(ProgressReport *progress = nullptr);

    int count() const { return m_count; }
    int memorySize() const { return m_memorySize; }
    int sectorSize() const { return m_sectorSize; }
    bool isModified() const { return m_modified; }
    bool isSlot(int slot) const { return slot >= 1 && slot < m_count; }
    ResourceSlotEntry entry(int slot) const;
    const QByteArray &table() const { return m_table; }
    // A slot whose entry did not arrive at the last table load may hold an image the table
    // does not show; it is known again once the slot is emptied or set, or the table reloaded.
    bool isEntryKnown(int slot) const;
    // The header and every slot's entry are known: only such a table may be edited and
    // written back, or a lost entry's image would be overwritten or dropped from the table.
    bool isTableWhole() const;
    // The table is being read from the module.
    bool isLoading() const { return m_headerPending || m_pendingTableReads > 0; }

private:
    struct CachedImage {
        QByteArray bytes;
        bool dirty = false;
    };

    int tableBytes() const { return m_count * m_entrySize; }
    uint16_t tableWord(int offset) const;
    uint32_t tableLong(int offset) const;
    void setTableWord(int offset, uint16_t value);
    void setTableLong(int offset, uint32_t value);
    bool isUsed(int slot) const;
    void discardTable();
    void requestRead(uint32_t address, int length);
    void declareReady();

    // Loading the table and reading slots.
    void requestHeader();
    void onHeader(const uint8_t *data);
    void requestTableEntries();
    void onTablePiece(uint32_t address, const uint8_t *data, int length);
    void onTableTimeout();
    void endTableLoad();
    bool insideWindow(uint32_t address, int length) const;
    void onWindowData(uint32_t address, const uint8_t *data, int length);
    int openReadReplies() const;
    void requestWindow(ProgressReport *bar, uint32_t generation);

    // Saving.
    struct Placement {
        std::vector<std::pair<int, uint32_t>> addresses; // slot, address
        int64_t steps = 0;
    };
    int64_t sectorsFor(int64_t bytes) const;
    int placeImages(int64_t &steps);
    int64_t layOut(int64_t next, bool all, Placement &placement) const;
    int compactImages(int64_t &steps);
    int writeImages(ProgressReport *bar);
    int writeTable(ProgressReport *bar);
    bool eraseRange(uint32_t address, int length, ProgressReport *bar, const char *timeoutLine);
    bool programRange(uint32_t address, const QByteArray &bytes, int length, ProgressReport *bar,
                      const char *timeoutLine);
    bool throttle(const int &counter, const char *timeoutLine);
    bool waitForZero(const int &counter);
    bool saveInterrupted() const { return m_generation != m_saveGeneration; }

    ModuleLink *m_link = nullptr;
    std::function<void()> m_tableLoaded;
    int m_memorySize = 0;
    int m_sectorSize = 0;
    int m_count = 0;
    int m_entrySize = EntrySize;
    // Table load: the entries still expected; each byte counts once, however often it comes.
    // The table is asked for in requests of the most one may read, a window of answers at a
    // time, the next request as the answers arrive.
    bool m_headerPending = false;
    bool m_headerLost = false;
    int m_pendingTableReads = 0;
    int m_nextTableByte = 0;
    int m_openTableBytes = 0; // asked for and not arrived
    std::vector<bool> m_tableArrived;
    std::vector<uint8_t> m_entryBytesLeft;
    // Kept after the load: the entries that did not come are not known.
    std::vector<bool> m_entryMissing;
    QTimer m_tableTimer;
    // Slot read: the window it fills, the bytes asked for so far and those that arrived.
    uint32_t m_windowStart = 0;
    int m_windowLength = 0;
    bool m_reading = false;
    QByteArray m_windowBytes;
    std::vector<bool> m_windowArrived;
    int m_windowMissing = 0;
    int m_windowRequested = 0;
    int m_pendingWrites = 0;
    int m_pendingErases = 0;
    bool m_modified = false;
    QByteArray m_table;
    std::map<int, CachedImage> m_cache;
    // Changes whenever the table or the cache is replaced or edited, so that a read or a
    // save waiting on the module notices that its slots are no longer what it started on.
    uint32_t m_generation = 0;
    uint32_t m_saveGeneration = 0;
};
