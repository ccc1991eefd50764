/*
 * Turns what a virtual module keeps into one byte string and checks such a string while turning it
 * back. Writing goes straight through the contents in format order. Reading passes one stream from
 * helper to helper, each starting where the one before stopped, so their order must match the
 * order of writing. Nothing reaches the caller's contents until every helper has accepted its
 * part, and refusals in the stream helpers share one function that words the error.
 */
#include "sim/simstate.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <utility>

namespace
{

constexpr int NameLength = SimPresets::NameLength;
// qCompress puts the unpacked size in front of the zlib stream.
constexpr int PackedHeader = 4;

// The casts fix how many bytes each number takes. Two hosts with 3 and 1 values make 2 + (2 + 12)
// + (2 + 4) = 22 bytes.
void writeValues(QDataStream &out, const SimHosts::Values &values)
{
    out << quint16(values.size());
    for (const QVector<int> &host : values) {
        out << quint16(host.size());
        for (int value : host) {
            out << qint32(value);
        }
    }
}

void writePacked(QDataStream &out, const QByteArray &memory)
{
    // No bytes are a bare header: qCompress of nothing differs between Qt versions.
    const QByteArray packed = memory.isEmpty() ? QByteArray(PackedHeader, '\0') : qCompress(memory);
    // writeRawData adds no length of its own, so it is written first; readPacked needs it to find
    // where the block ends.
    out << quint32(packed.size());
    out.writeRawData(packed.constData(), packed.size());
}

// Inflates into exactly size bytes. zlib writes nowhere else, so a stream that would make
// more of itself than the memory holds is refused instead of growing anything.
bool unpack(const QByteArray &packed, int size, QByteArray *memory)
{
    // There is nothing to inflate, so the block must be exactly the four header bytes; one byte
    // more is refused.
    if (size == 0) {
        *memory = QByteArray();
        return packed.size() == PackedHeader; // no bytes are written as the bare header
    }
    // Leaving the bytes uninitialized is fine because they are handed over only when inflate has
    // filled every one of them.
    QByteArray unpacked(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    // zlib's stream starts after qCompress's size. The const_cast is for zlib's non-const input
    // pointer; inflate only reads through it.
    stream.next_in =
        reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData())) + PackedHeader;
    // Needs at least PackedHeader bytes, which readPacked has checked; with fewer the unsigned
    // count would wrap to a huge one.
    stream.avail_in = uInt(packed.size() - PackedHeader);
    stream.next_out = reinterpret_cast<Bytef *>(unpacked.data());
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    // All three must hold. For a size of 4096, a stream making 4000 bytes ends properly but leaves
    // avail_out at 96, one making 5000 never reaches Z_STREAM_END, and bytes after the stream's
    // end leave avail_in above 0.
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    // Frees zlib's own state, whether the stream was whole or not.
    inflateEnd(&stream);
    if (whole) {
        *memory = unpacked;
    }
    return whole;
}

} // namespace

QByteArray SimState::write(const Contents &contents)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the stream's encoding whatever Qt the program runs with; the reading functions set the
    // same version.
    out.setVersion(QDataStream::Qt_5_15);
    out << quint32(Magic) << quint16(Version) << quint16(contents.firmwareVersion)
        << quint32(contents.flashIdentifier);
    out << quint16(contents.effects.size());
    for (int effect : contents.effects) {
        out << quint16(effect);
    }
    writeValues(out, contents.values);
    out << quint16(contents.presets.size());
    for (const SimPresets::Slot &slot : contents.presets) {
        // An empty slot is this one byte and nothing more, which is why readPresets goes straight
        // on to the next slot after a 0.
        out << quint8(slot.used ? 1 : 0);
        if (slot.used) {
            // Pads with zeros or cuts to exactly NameLength bytes: a 3-byte name gets 13 zeros.
            // writeRawData would otherwise run past the end of a shorter name.
            out.writeRawData(slot.name.leftJustified(NameLength, '\0', true).constData(),
                             NameLength);
            out << quint16(slot.viewType);
            writeValues(out, slot.values);
        }
    }
    // The packed form wins when both are set. Contents read with Flash::Packed have an empty
    // flash, so writing them back depends on this branch.
    if (contents.flashPacked.isEmpty()) {
        writePacked(out, contents.flash);
    } else {
        out << quint32(contents.flashPacked.size());
        out.writeRawData(contents.flashPacked.constData(), contents.flashPacked.size());
    }
    writePacked(out, contents.eeprom);
    return bytes;
}

// Fills a local Contents and moves it out at the end, so a refused state leaves *contents as it
// was. room.hosts must point at the module's hosts.
bool SimState::read(const QByteArray &bytes, const Room &room, Contents *contents, QString *error,
                    Flash flash)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != Magic) {
        return refuse(in, error, tr("This is not a saved state of the virtual module."));
    }
    if (version < FirstVersion || version > Version) {
        return refuse(in, error,
                      tr("The saved state has format %1; this program reads format %2.")
                          .arg(version)
                          .arg(Version));
    }
    Contents found;
    quint16 firmwareVersion = 0;
    in >> firmwareVersion;
    found.firmwareVersion = firmwareVersion;
    found.flashIdentifier = room.flashIdentifier;
    // Format 1 has its host count at this place, so reading an identifier there would shift
    // everything after it.
    if (version >= 2) {
        quint32 identifier = 0;
        in >> identifier;
        if (identifier != room.flashIdentifier) {
            return refuse(in, error,
                          tr("The saved state is of a module with flash 0x%1; this one has 0x%2.")
                              .arg(identifier, 6, 16, QLatin1Char('0'))
                              .arg(room.flashIdentifier, 6, 16, QLatin1Char('0')));
        }
    }
    // The || chain stops at the first refusal, whose helper has already set the error. Only the
    // flash may stay packed; the EEPROM is always inflated.
    if (!readHosts(in, *room.hosts, &found.effects, error) ||
        !readValues(in, *room.hosts, &found.values, error) ||
        !readPresets(in, room, &found.presets, error) ||
        !readPacked(in, room.flashSize, tr("resource flash"), &found.flash, error,
                    flash == Flash::Packed ? &found.flashPacked : nullptr) ||
        !readPacked(in, room.eepromSize, tr("EEPROM"), &found.eeprom, error)) {
        return false;
    }
    // The EEPROM is the last block, so a single byte after it refuses the state.
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        return refuse(in, error, tr("The saved state goes on after its end."));
    }
    *contents = std::move(found);
    return true;
}

// Looks at the first 12 bytes only, so true does not mean that read will accept the rest.
bool SimState::flashIdentifierOf(const QByteArray &bytes, uint32_t *identifier)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0;
    quint16 version = 0;
    quint16 firmwareVersion = 0;
    quint32 found = 0;
    in >> magic >> version >> firmwareVersion >> found;
    if (in.status() != QDataStream::Ok || magic != Magic || version < 2 || version > Version) {
        return false;
    }
    *identifier = found;
    return true;
}

bool SimState::readHosts(QDataStream &in, const SimHosts &hosts, QVector<int> *effects,
                         QString *error)
{
    quint16 count = 0;
    in >> count;
    if (count != hosts.hostCount()) {
        return refuse(in, error,
                      tr("The saved state holds %1 hosts; the module has %2.")
                          .arg(count)
                          .arg(hosts.hostCount()));
    }
    // The count equals the module's by now, so the bytes cannot make the loop ask for a host the
    // module lacks.
    for (int host = 0; host < count; ++host) {
        quint16 effect = 0;
        in >> effect;
        if (effect != hosts.effect(host)) {
            return refuse(in, error,
                          tr("Host %1 of the saved state runs effect %2; the module's runs %3.")
                              .arg(host)
                              .arg(effect)
                              .arg(hosts.effect(host)));
        }
        effects->append(effect);
    }
    return true;
}

// Serves both the current values and those of each used preset slot. Values are appended, so
// *values must come in empty.
bool SimState::readValues(QDataStream &in, const SimHosts &hosts, SimHosts::Values *values,
                          QString *error)
{
    quint16 hostCount = 0;
    in >> hostCount;
    if (hostCount != hosts.hostCount()) {
        return refuse(in, error,
                      tr("The saved state holds values of %1 hosts; the module has %2.")
                          .arg(hostCount)
                          .arg(hosts.hostCount()));
    }
    values->resize(hostCount);
    for (int host = 0; host < hostCount; ++host) {
        quint16 places = 0;
        in >> places;
        if (places != hosts.parameterCount(host)) {
            return refuse(in, error,
                          tr("Host %1 of the saved state has %2 parameters; the module's has %3.")
                              .arg(host)
                              .arg(places)
                              .arg(hosts.parameterCount(host)));
        }
        // A stream that has run out yields zeros, which the module may well take. The loop still
        // ends at the module's own parameter count, and readPacked notices the stream's status
        // later.
        for (int place = 0; place < places; ++place) {
            qint32 value = 0;
            in >> value;
            if (!hosts.takes(host, place, value)) {
                return refuse(in, error,
                              tr("The saved state holds %1 for parameter %2:%3, which the module "
                                 "cannot take.")
                                  .arg(value)
                                  .arg(host)
                                  .arg(place));
            }
            (*values)[host].append(value);
        }
    }
    return true;
}

bool SimState::readPresets(QDataStream &in, const Room &room, QVector<SimPresets::Slot> *presets,
                           QString *error)
{
    quint16 count = 0;
    in >> count;
    if (count != room.presetSlots) {
        return refuse(in, error,
                      tr("The saved state holds %1 preset slots; the module has %2.")
                          .arg(count)
                          .arg(room.presetSlots));
    }
    // Every slot starts as an empty default one, which is what an unused slot stays.
    presets->resize(count);
    for (int index = 0; index < count; ++index) {
        SimPresets::Slot &slot = (*presets)[index];
        const auto damaged = [&] {
            return refuse(in, error,
                          tr("Preset slot %1 of the saved state is damaged.").arg(index));
        };
        quint8 used = 0;
        in >> used;
        if (used > 1) {
            return damaged();
        }
        if (!used) {
            continue;
        }
        slot.used = true;
        slot.name = QByteArray(NameLength, '\0');
        if (in.readRawData(slot.name.data(), NameLength) != NameLength) {
            return damaged();
        }
        quint16 viewType = 0;
        in >> viewType;
        slot.viewType = viewType;
        // A slot is stored with the view the module shows, a value of the view selector.
        if (!room.hosts->takes(0, 0, viewType)) {
            return damaged();
        }
        // readValues has set its own, more exact error, so damaged() is not called over it.
        if (!readValues(in, *room.hosts, &slot.values, error)) {
            return false;
        }
    }
    return true;
}

bool SimState::readPacked(QDataStream &in, int size, const QString &what, QByteArray *memory,
                          QString *error, QByteArray *packedOnly)
{
    quint32 length = 0;
    in >> length;
    // The length is compared with the bytes really left before a buffer is made from it: a claimed
    // 4 GB with 100 bytes remaining is refused without allocating.
    if (in.status() != QDataStream::Ok || length > quint64(in.device()->bytesAvailable())) {
        return refuse(in, error, tr("The saved state is cut short."));
    }
    QByteArray packed(int(length), Qt::Uninitialized);
    if (in.readRawData(packed.data(), packed.size()) != packed.size() ||
        packed.size() < PackedHeader) {
        return refuse(in, error, tr("The %1 of the saved state is damaged.").arg(what));
    }
    const quint32 unpackedSize = qFromBigEndian<quint32>(packed.constData());
    // Compared before inflating, so the output buffer is sized by the module and not by the bytes
    // read.
    if (unpackedSize != quint32(size)) {
        return refuse(in, error,
                      tr("The %1 of the saved state holds %2 bytes; the module's holds %3.")
                          .arg(what)
                          .arg(unpackedSize)
                          .arg(size));
    }
    // A flash of size 0 goes on to unpack instead, which checks for the bare header; *packedOnly
    // then stays empty.
    if (packedOnly && size > 0) {
        *packedOnly = packed;
        return true;
    }
    if (!unpack(packed, size, memory)) {
        return refuse(in, error, tr("The %1 of the saved state is damaged.").arg(what));
    }
    return true;
}

bool SimState::refuse(const QDataStream &in, QString *error, const QString &why)
{
    // A stream cut before the preset count reads it as 0; without the status test the message
    // would blame a count of 0 slots rather than the missing bytes. error may be null.
    if (error) {
        *error = in.status() == QDataStream::Ok ? why : tr("The saved state is cut short.");
    }
    return false;
}
