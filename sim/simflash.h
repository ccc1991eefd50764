#pragma once

#include "sim/simhandler.h"
#include "sim/simsetup.h"

#include <QByteArray>

#include <algorithm>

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

    int size() const { return m_memory.size(); }
    // Up to length bytes from address, cut at the end of the memory.
    QByteArray bytes(uint32_t address, int length) const;
    const QByteArray &memory() const { return m_memory; }
    // Every byte at once; memory of another size is not taken.
    void setMemory(const QByteArray &memory);
    int erases() const { return m_erases; }
    int programmedRecords() const { return m_records; }
    void setReadPieceSize(int bytes) { m_readPiece = std::clamp(bytes, 1, MaxRecord); }

private:
    void format(SimFlashState state, int tableEntries);
    void storeSamples(int tableEntries);
    void read(const SimMessage &request);
    void program(const SimMessage &record);
    void erase(const SimMessage &request);
    bool inside(uint32_t address, int length) const;

    SimCore &m_core;
    QByteArray m_memory;
    int m_erases = 0;
    int m_records = 0;
    int m_readPiece = MaxRecord;
};
