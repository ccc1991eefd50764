#pragma once

#include "sim/simhosts.h"
#include "sim/simpresets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QString>
#include <QVector>

#include <cstdint>

// What a virtual module keeps while it stays plugged in, and the bytes it is kept in
// between runs of a program. The bytes come from outside: reading checks every count and
// length against what the module holds before anything is sized by it.
//
// The format, big-endian:
//   u32 magic "MDVS", u16 format version (2)
//   u16 firmware version, u32 flash identifier (from format 2 on)
//   u16 host count, u16 effect of each host
//   values of the hosts
//   u16 preset slot count; each slot: u8 used (0 or 1), and when used: 16 name bytes,
//       u16 view type, the slot's values
//   resource flash, then EEPROM: u32 packed length, packed bytes (qCompress's: u32 size,
//       zlib stream)
// where values are: u16 host count; each host: u16 place count, i32 value of each place.
class SimState
{
    Q_DECLARE_TR_FUNCTIONS(SimState)

public:
    static constexpr uint32_t Magic = 0x4D445653;
    static constexpr uint16_t Version = 2;
    // Format 1 did not keep the flash identifier: it is taken to be the module's.
    static constexpr uint16_t FirstVersion = 1;

    struct Contents {
        uint16_t firmwareVersion = 0;
        uint32_t flashIdentifier = 0;
        QVector<int> effects;
        SimHosts::Values values;
        QVector<SimPresets::Slot> presets;
        QByteArray flash;
        // The flash as packed instead, when it is to be unpacked later or was kept packed;
        // written as it is.
        QByteArray flashPacked;
        QByteArray eeprom;
    };

    // What the module whose state is read holds; a state must hold exactly as much, so that
    // it is put back whole.
    struct Room {
        const SimHosts *hosts = nullptr;
        uint32_t flashIdentifier = 0;
        int presetSlots = 0;
        int flashSize = 0;
        int eepromSize = 0;
    };

    static QByteArray write(const Contents &contents);
    enum class Flash { Unpacked, Packed };
    // false, with *error saying why, for bytes that are not a whole state of such a module.
    // Flash::Packed leaves the flash packed in flashPacked, its size checked: whether the
    // stream makes it is found when it is unpacked.
    static bool read(const QByteArray &bytes, const Room &room, Contents *contents, QString *error,
                     Flash flash = Flash::Unpacked);
    // The flash identifier a state was kept with, so that a module of that kind can be made
    // to take it; false when the bytes do not say.
    static bool flashIdentifierOf(const QByteArray &bytes, uint32_t *identifier);

private:
    static bool readHosts(QDataStream &in, const SimHosts &hosts, QVector<int> *effects,
                          QString *error);
    static bool readValues(QDataStream &in, const SimHosts &hosts, SimHosts::Values *values,
                           QString *error);
    static bool readPresets(QDataStream &in, const Room &room, QVector<SimPresets::Slot> *presets,
                            QString *error);
    static bool readPacked(QDataStream &in, int size, const QString &what, QByteArray *memory,
                           QString *error, QByteArray *packedOnly = nullptr);
    // Always false; a stream that ran out says so, whichever check noticed it.
    static bool refuse(const QDataStream &in, QString *error, const QString &why);
};
