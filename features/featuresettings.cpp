#include "features/featuresettings.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "link/modulelink.h"
#include "link/requests.h"

#include <QDebug>

namespace
{

constexpr uint16_t FirstFeaturesFirmware = 0x0102;
constexpr int WaitLimitMs = 5000;
constexpr int WaitSliceMs = 30;
constexpr int DataOffset = 8;

} // namespace

FeatureSettings::FeatureSettings(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    m_link->registerRoute(Msg::EeReadData, 0, [this](Packet &m) { onReadData(m); });
    m_link->registerRoute(Msg::EeWriteAck, 0, [this](Packet &) { onWriteAck(); });
}

void FeatureSettings::report(const QString &text)
{
    prompts()->critical(m_link->dialogParent(), tr("Features"), text, Prompts::Ok,
                        Prompts::NoButton);
}

void FeatureSettings::editFeatures(uint16_t firmwareVersion, const Editor &edit)
{
    if (!m_link->isConnected()) {
        return;
    }
    if (firmwareVersion < FirstFeaturesFirmware) {
        report(tr("Features control is avaible since module firmware version 1.2"));
        return;
    }
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return;
    }
    const unsigned serial = m_link->connectionSerial();
    uint8_t record[RecordLength] = {};
    if (!readEeprom(RecordAddress, record, RecordLength)) {
        report(tr("Features read timeout"));
        return;
    }
    if (!edit(record)) {
        return;
    }
    // A connection lost while the dialog was open takes the write with it: say so.
    if (!m_link->isConnectedSince(serial) || !writeEeprom(RecordAddress, record, RecordLength)) {
        report(tr("Features write timeout"));
    }
}

bool FeatureSettings::readEeprom(uint32_t address, uint8_t *buffer, int length)
{
    m_readBuffer = buffer;
    m_readStart = address;
    m_readLength = length;
    m_byteArrived.assign(size_t(length), false);
    m_missingBytes = length;
    m_link->sendPacket(Requests::eepromRead(uint16_t(length), address));
    waitUntil([this] { return !m_readBuffer || !m_link->isConnected(); }, WaitLimitMs, WaitSliceMs);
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
    if (count > message.length - DataOffset) {
        qDebug("EE read data of %d bytes in a message of %d", count, message.length);
        return;
    }
    if (!m_readBuffer || address < m_readStart ||
        int64_t(address) + count > int64_t(m_readStart) + m_readLength) {
        appendLine(tr("EE read out of range %1 (%2)").arg(address).arg(count));
        return;
    }
    const int offset = int(address - m_readStart);
    for (int i = 0; i < count; ++i) {
        m_readBuffer[offset + i] = message.data[DataOffset + i];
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
    m_pendingWrites += m_link->sendEepromData(address, data, length);
    waitUntil([this] { return m_pendingWrites == 0 || !m_link->isConnected(); }, WaitLimitMs,
              WaitSliceMs);
    // Records that were never sent are not written, whatever was acknowledged.
    return m_pendingWrites == 0 && m_link->isConnected();
}

// An acknowledgement with no write outstanding belongs to nothing of ours.
void FeatureSettings::onWriteAck()
{
    if (m_pendingWrites > 0) {
        --m_pendingWrites;
    }
}
