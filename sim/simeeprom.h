#pragma once

#include "sim/simhandler.h"

#include <QByteArray>

class SimCore;

// The module's EEPROM: it holds the feature settings record at 0x1F88, answers a read in
// pieces that each carry their own address, and acknowledges every write message it takes.
class SimEeprom : public SimHandler
{
public:
    static constexpr int Size = 8192;
    static constexpr uint32_t FeatureRecord = 0x1F88;
    static constexpr int FeatureRecordLength = 16;
    static constexpr int MaxRecord = 56;

    explicit SimEeprom(SimCore &core);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;

    // Up to length bytes from address, cut at the end of the EEPROM.
    QByteArray bytes(uint32_t address, int length) const;
    void setBytes(uint32_t address, const QByteArray &bytes);
    // Every byte 0xFF, as a new chip.
    void erase();
    // Read answers come in pieces of this many bytes (1 to 56), last piece first if asked.
    void setReadPieces(int bytes, bool lastFirst);

private:
    void read(const SimMessage &request);
    void write(const SimMessage &record);
    bool inside(uint32_t address, int length) const;
    void sendPiece(uint32_t address, int length);

    SimCore &m_core;
    QByteArray m_memory;
    int m_readPiece = 8;
    bool m_lastPieceFirst = false;
};
