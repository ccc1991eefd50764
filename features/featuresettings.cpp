/*
 * Reads and writes the feature record in the module's EEPROM, for an editor callback
 * (editFeatures) and for settings given as text (change). readRecord and writeRecord check the
 * conditions and take the operation gate; readEeprom and writeEeprom below them send the request
 * and wait. Replies reach onReadData and onWriteAck through the routes set in the constructor, and
 * these change the members that the waiting call watches: the read window with its count of
 * missing bytes, and the count of outstanding writes. The connection serial taken before a read
 * lets writeRecord refuse to write over a later connection.
 */
#include "features/featuresettings.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "features/featurerecord.h"
#include "link/modulelink.h"
#include "link/requests.h"

#include <QDebug>

namespace
{

constexpr uint16_t FirstFeaturesFirmware = 0x0102;
constexpr int WaitLimitMs = 5000;
constexpr int WaitSliceMs = 30;
// The count stands at byte 2 of the message and the address at byte 4; the data follow that.
constexpr int DataOffset = 8;

} // namespace

FeatureSettings::FeatureSettings(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    m_link->registerRoute(Msg::EeReadData, 0, [this](Packet &m) { onReadData(m); });
    m_link->registerRoute(Msg::EeWriteAck, 0, [this](Packet &) { onWriteAck(); });
}

OperationResult FeatureSettings::checkModule(uint16_t firmwareVersion) const
{
    if (!m_link->isConnected()) {
        return OperationResult::with(OperationResult::Failed, OperationResult::Note::Critical,
                                     tr("Features"), tr("No module is connected."));
    }
    if (firmwareVersion < FirstFeaturesFirmware) {
        return OperationResult::with(
            OperationResult::Failed, OperationResult::Note::Critical, tr("Features"),
            tr("Features control is avaible since module firmware version 1.2"));
    }
    return OperationResult();
}

void FeatureSettings::editFeatures(uint16_t firmwareVersion, const Editor &edit)
{
    // Ends without a word when nothing is connected, where checkModule would give a message.
    if (!m_link->isConnected()) {
        return;
    }
    const OperationResult supported = checkModule(firmwareVersion);
    if (!supported.ok()) {
        supported.tell(m_link->dialogParent());
        return;
    }
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return;
    }
    // Taken before the read: if the connection is lost and made anew while edit runs, writeRecord
    // sees another serial and sends nothing.
    const unsigned serial = m_link->connectionSerial();
    uint8_t record[RecordLength] = {};
    OperationResult result = readRecord(firmwareVersion, record);
    if (result.ok() && edit(record)) {
        result = writeRecord(record, serial);
    }
    result.tell(m_link->dialogParent());
}

OperationResult FeatureSettings::readRecord(uint16_t firmwareVersion, uint8_t *record)
{
    OperationResult result = checkModule(firmwareVersion);
    if (!result.ok()) {
        return result;
    }
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return OperationResult::busy();
    }
    // On a failure part of the buffer may already hold received bytes, so callers use it only when
    // the result is ok.
    if (!readEeprom(RecordAddress, record, RecordLength)) {
        return OperationResult::with(OperationResult::Failed, OperationResult::Note::Critical,
                                     tr("Features"), tr("Features read timeout"));
    }
    return result;
}

// A connection lost since the record was read takes the write with it: say so.
OperationResult FeatureSettings::writeRecord(const uint8_t *record, unsigned serial)
{
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return OperationResult::busy();
    }
    if (!m_link->isConnectedSince(serial) || !writeEeprom(RecordAddress, record, RecordLength)) {
        return OperationResult::with(OperationResult::Failed, OperationResult::Note::Critical,
                                     tr("Features"), tr("Features write timeout"));
    }
    return OperationResult();
}

OperationResult FeatureSettings::read(uint16_t firmwareVersion, FeatureRecord *record)
{
    uint8_t bytes[RecordLength] = {};
    const OperationResult result = readRecord(firmwareVersion, bytes);
    if (result.ok()) {
        *record = FeatureRecord(QByteArray(reinterpret_cast<const char *>(bytes), RecordLength));
    }
    return result;
}

OperationResult FeatureSettings::write(const FeatureRecord &record)
{
    // The firmware was checked when the record was read.
    const OperationResult connected = checkModule(FirstFeaturesFirmware);
    // Checked against the lowest firmware accepted, this can fail only for want of a connection.
    if (!connected.ok()) {
        return connected;
    }
    const QByteArray bytes = record.bytes();
    return writeRecord(reinterpret_cast<const uint8_t *>(bytes.constData()),
                       m_link->connectionSerial());
}

OperationResult FeatureSettings::change(uint16_t firmwareVersion, const QStringList &assignments,
                                        FeatureRecord *written)
{
    // All assignments are parsed before the module is read, so one bad text ends the call with
    // nothing changed.
    std::vector<FeatureRecord::Assignment> values;
    for (const QString &assignment : assignments) {
        FeatureRecord::Assignment value;
        const OperationResult parsed = FeatureRecord::parse(assignment, &value);
        if (!parsed.ok()) {
            return parsed;
        }
        values.push_back(value);
    }
    if (values.empty()) {
        return OperationResult::with(OperationResult::Invalid, OperationResult::Note::Critical,
                                     tr("Features"), tr("No feature setting was given."));
    }
    // Read and write are one operation: nothing may change the record between them.
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return OperationResult::busy();
    }
    const unsigned serial = m_link->connectionSerial();
    FeatureRecord record;
    OperationResult result = read(firmwareVersion, &record);
    if (!result.ok()) {
        return result;
    }
    for (const FeatureRecord::Assignment &value : values) {
        // Applied in the order given, so of two assignments to one setting the last stays. The
        // result is not needed, as parse has kept the value within range.
        record.setValue(value.setting, value.value);
    }
    const QByteArray bytes = record.bytes();
    result = writeRecord(reinterpret_cast<const uint8_t *>(bytes.constData()), serial);
    if (written && result.ok()) {
        *written = record;
    }
    return result;
}

bool FeatureSettings::readEeprom(uint32_t address, uint8_t *buffer, int length)
{
    // The window is set up before the request goes out, so onReadData can take the first piece
    // whenever it comes.
    m_readBuffer = buffer;
    m_readStart = address;
    m_readLength = length;
    m_byteArrived.assign(size_t(length), false);
    m_missingBytes = length;
    m_link->sendPacket(Requests::eepromRead(uint16_t(length), address));
    waitUntil([this] { return !m_readBuffer || !m_link->isConnected(); }, WaitLimitMs, WaitSliceMs);
    // The count decides, not the reason the wait ended, which may also be the time limit or a lost
    // connection.
    const bool complete = m_missingBytes == 0;
    // A late reply then finds no window and is reported, not stored.
    closeReadWindow();
    return complete;
}

void FeatureSettings::closeReadWindow()
{
    m_readBuffer = nullptr;
    m_byteArrived.clear();
}

// The pieces of a reply may come in any order: the read is complete once every byte of
// the window has arrived, not when the piece that ends the window does.
void FeatureSettings::onReadData(const Packet &message)
{
    const int count = message.u16(2);
    const uint32_t address = message.u32(4);
    // The stated count must fit what the message carries: one of 24 bytes has room for 16 after
    // the offset.
    if (count > message.length - DataOffset) {
        qDebug("EE read data of %d bytes in a message of %d", count, message.length);
        return;
    }
    // A piece must lie wholly in the window. The sums are made in 64 bits because 32 would wrap:
    // 0xFFFFFFF8 plus 16 would become 8 and look like a low address.
    if (!m_readBuffer || address < m_readStart ||
        int64_t(address) + count > int64_t(m_readStart) + m_readLength) {
        appendLine(logText("EE read out of range %1 (%2)").arg(address).arg(count));
        return;
    }
    const int offset = int(address - m_readStart);
    for (int i = 0; i < count; ++i) {
        m_readBuffer[offset + i] = message.data[DataOffset + i];
        // A piece that arrives twice is copied again but counted once; otherwise the read would
        // seem complete with bytes still missing.
        if (!m_byteArrived[size_t(offset + i)]) {
            m_byteArrived[size_t(offset + i)] = true;
            --m_missingBytes;
        }
    }
    if (m_missingBytes == 0) {
        closeReadWindow();
    }
}

bool FeatureSettings::writeEeprom(uint32_t address, const uint8_t *data, int length)
{
    m_pendingWrites = 0;
    // What sendEepromData returns is the number of acknowledgements to wait for; onWriteAck takes
    // one off for each.
    m_pendingWrites += m_link->sendEepromData(address, data, length);
    waitUntil([this] { return m_pendingWrites == 0 || !m_link->isConnected(); }, WaitLimitMs,
              WaitSliceMs);
    // Records that were never sent are not written, whatever was acknowledged.
    return m_pendingWrites == 0 && m_link->isConnected();
}

// An acknowledgement with no write outstanding belongs to nothing of ours.
void FeatureSettings::onWriteAck()
{
    // Stops at 0, the exact value writeEeprom waits for.
    if (m_pendingWrites > 0) {
        --m_pendingWrites;
    }
}
