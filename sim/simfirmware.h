#pragma once

#include "sim/simhandler.h"
#include "sim/simsetup.h"

#include <QByteArray>
#include <QVector>

class SimCore;

// The module's versions and its firmware: the version message and its status word, the
// restart request, old firmware, and the update loader that takes a new image sector by
// sector.
class SimFirmware : public SimHandler
{
public:
    static constexpr uint16_t StatusConfirmation = 0x5AA5;
    static constexpr uint16_t NewestOldVersion = 0x010E;
    static constexpr uint16_t LoaderVersion = 0xFF00;
    static constexpr int SectorSize = 4096;
    static constexpr int SectorCount = 50;
    static constexpr int ImageSize = SectorSize * SectorCount;
    static constexpr int MaxChunk = 60;

    SimFirmware(SimCore &core, const SimSetup &setup);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;
    bool runsInLoader() const override { return true; }

    bool inLoader() const { return m_version >= LoaderVersion; }
    // The restart a restart request asked for, once its time came.
    void restartNow() { restartModule(); }
    uint16_t version() const { return m_version; }
    uint32_t flashIdentifier() const { return m_setup.flashIdentifier; }
    // The module runs that version from now on, as after a restart into it.
    void setVersion(uint16_t version);
    int goodStatusAcks() const { return m_goodAcks; }
    int badStatusAcks() const { return m_badAcks; }
    void holdDisplay(bool held) { m_displayHeld = held; }

    QByteArray receivedImage() const { return m_image; }
    SimImageMatch imageMatch() const;
    int chunks() const { return m_chunks; }
    int sectorWrites() const { return m_sectorWrites; }
    void refuseTransaction(int index) { m_refusedTransaction = index; }
    void setReplyLength(int length);

private:
    void sendVersion();
    void checkStatusAck(const SimMessage &message);
    void restartModule();
    void takeChunk(const SimMessage &message);
    void takeSectorWrite(const SimMessage &message);
    bool refusedByFault();
    void reply(uint16_t code);
    void enterLoader();

    SimCore &m_core;
    const SimSetup m_setup;
    uint16_t m_version = 0;
    bool m_displayHeld = false;
    int m_goodAcks = 0;
    int m_badAcks = 0;

    // What the loader received since it was entered, up to the next restart.
    QByteArray m_image;
    QByteArray m_sector;
    QVector<bool> m_written;
    int m_chunks = 0;
    int m_sectorWrites = 0;
    int m_transactions = 0;
    int m_refusedTransaction = -1;
    int m_replyLength = 64;
};
