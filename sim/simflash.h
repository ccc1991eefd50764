#pragma once

#include "sim/simhandler.h"
#include "sim/simsetup.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

class SimCore;

// The resource flash, a NOR chip: erasing a sector sets its bytes to 0xFF, programming
// can only clear bits. It answers reads in pieces of at most 56 bytes (fewer on request)
// and acknowledges every erase and every data record once.
class SimFlash : public SimHandler
{
public:
    static constexpr int SectorSize = 4096;
    static constexpr int MaxRecord = 56;
    static constexpr int MaxRead = 4096;
    static constexpr int TableEntries = 128;
    static constexpr int EntrySize = 32;

    // The size the flash identifier names; 0 for a chip the module does not know.
    static int sizeFor(uint32_t identifier);

    SimFlash(SimCore &core, uint32_t identifier, SimFlashState state,
             int tableEntries = TableEntries);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;

    SimFlash(const SimFlash &) = delete;
    SimFlash &operator=(const SimFlash &) = delete;
    ~SimFlash() override;

    int size() const { return m_memory.size(); }
    // Up to length bytes from address, cut at the end of the memory.
    QByteArray bytes(uint32_t address, int length) const;
    const QByteArray &memory() const;
    // Every byte at once; memory of another size is not taken.
    void setMemory(const QByteArray &memory);
    // The memory as qCompress packs it, for the size() bytes it must make: unpacked only as
    // far as it is read or written, and kept as it is until a write changes it, so that a
    // run that leaves the flash alone neither unpacks nor packs it.
    void setPacked(const QByteArray &packed);
    // The packed bytes setPacked took while nothing changed them; empty otherwise.
    QByteArray keptPacked() const { return m_packed; }
    // The packed bytes turned out not to make the memory; what they did not make reads 0xFF.
    bool isDamaged() const { return m_damaged; }
    int erases() const { return m_erases; }
    int programmedRecords() const { return m_records; }
    void setReadPieceSize(int bytes) { m_readPiece = std::clamp(bytes, 1, MaxRecord); }

private:
    void format(SimFlashState state, int tableEntries) const;
    void storeSamples(int tableEntries) const;
    void read(const SimMessage &request);
    void program(const SimMessage &record);
    void erase(const SimMessage &request);
    bool inside(uint32_t address, int length) const;
    // Unpacks the memory up to end at least (const: what it holds does not change).
    void unpackTo(int64_t end) const;
    // The memory is about to change: the packed bytes no longer stand for it.
    void willChange(int64_t end);

    struct Unpacker;
    SimCore &m_core;
    mutable QByteArray m_memory;
    mutable std::unique_ptr<Unpacker> m_unpacker; // while a part is still packed
    mutable bool m_damaged = false;
    QByteArray m_packed;
    // The factory contents are made when first used: a state put in first replaces them.
    mutable bool m_factoryPending = false;
    SimFlashState m_factoryState = SimFlashState::Formatted;
    int m_factoryEntries = TableEntries;
    int m_erases = 0;
    int m_records = 0;
    int m_readPiece = MaxRecord;
};
