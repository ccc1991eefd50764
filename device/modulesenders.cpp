// The module's senders: every message the program puts on endpoint 0x01.
#include "device/module.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "link/requests.h"
#include "link/usbbus.h"

#include <QDebug>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Applies to each bulk transfer, so sendRecords() may take this long for every batch, not once for
// the whole data.
constexpr unsigned int SendTimeoutMs = 10000;
constexpr unsigned int TransactTimeoutMs = 2000;
// Longer than the module takes to answer: a reply still on its way arrives within it.
constexpr unsigned int DrainTimeoutMs = 50;
// With the 8-byte header a full record is 56 + 8 = 64 bytes, exactly one slot of the batch that
// buildRecords() allocates.
constexpr int RecordPayload = 56;
constexpr int RecordHeader = 8;
// A full flash batch is 74 * 64 = 4736 bytes; a full EEPROM batch, with 4 records, is 256.
constexpr int FlashRecordsPerTransfer = 74;
constexpr int EepromRecordsPerTransfer = 4;

// Lays out data records (code, count, address, bytes) back to back, one 64-byte slot each.
int buildRecords(std::vector<uint8_t> &batch, uint16_t code, uint32_t &address,
                 const uint8_t *&data, int &remaining, int maxRecords)
{
    // Sized for full records first, so the writes below stay inside the buffer, and cut to the
    // bytes really used at the end.
    batch.assign(size_t(maxRecords) * UsbLink::PacketSize, 0);
    int records = 0;
    int bytes = 0;
    while (remaining > 0 && records < maxRecords) {
        // Only the last record can be short. 100 bytes make records of 56 and 44, and a batch of
        // 64 + 52 = 116 bytes.
        const int count = std::min(RecordPayload, remaining);
        uint8_t *record = batch.data() + bytes;
        record[0] = uint8_t(code);
        record[1] = uint8_t(code >> 8);
        record[2] = uint8_t(count);
        record[3] = uint8_t(count >> 8);
        for (int i = 0; i < 4; ++i) {
            record[4 + i] = uint8_t(address >> (8 * i));
        }
        memcpy(record + RecordHeader, data, size_t(count));
        bytes += RecordHeader + count;
        // Address, data and remaining are the caller's own variables: moving them on here lets the
        // next call continue where this batch ended.
        address += uint32_t(count);
        data += count;
        remaining -= count;
        ++records;
    }
    batch.resize(size_t(bytes));
    return records;
}

} // namespace

bool Module::sendPacket(const Packet &packet)
{
    if (!isConnected()) {
        return false;
    }
    int transferred = 0;
    // The transfer works on a copy, as the caller's packet is const.
    Packet copy = packet;
    const int result = m_handle->bulkTransfer(UsbLink::EndpointOut, copy.data, copy.length,
                                              &transferred, SendTimeoutMs);
    if (result < 0) {
        qDebug("Error send %d", result);
        failLink();
        return false;
    }
    // A short count is only logged and the packet still counts as sent; a negative result alone
    // fails the link.
    if (transferred != packet.length) {
        qDebug("Error send trn %d %d", packet.length, transferred);
    }
    return true;
}

// Sends the data batch by batch and returns the number of records laid out. The count is raised
// before the transfer, so it includes the records of a batch that then failed. With no data or no
// connection it returns 0.
int Module::sendRecords(uint16_t code, uint32_t address, const uint8_t *data, int length,
                        int recordsPerTransfer, const char *errorLine, const char *shortLine)
{
    int total = 0;
    std::vector<uint8_t> batch;
    // A failed batch fails the link, which ends the loop.
    while (length > 0 && isConnected()) {
        total += buildRecords(batch, code, address, data, length, recordsPerTransfer);
        int transferred = 0;
        const int result = m_handle->bulkTransfer(UsbLink::EndpointOut, batch.data(),
                                                  int(batch.size()), &transferred, SendTimeoutMs);
        if (result < 0) {
            // The caller's line holds a %1 for QString::arg(); the finished text goes through "%s"
            // so that qDebug does not read it as a format.
            qDebug("%s", qPrintable(QString::fromLatin1(errorLine).arg(result)));
            failLink();
        } else if (shortLine && transferred != int(batch.size())) {
            qDebug("%s", qPrintable(QString::fromLatin1(shortLine).arg(transferred)));
        }
    }
    return total;
}

void Module::sendFlashData(uint32_t address, const uint8_t *data, int length, int &pendingRecords)
{
    // Added, not assigned, so several calls can build up one count.
    pendingRecords += sendRecords(Msg::FlashData, address, data, length, FlashRecordsPerTransfer,
                                  "Error send flash %1", "Error send flash trn %1");
}

int Module::sendEepromData(uint32_t address, const uint8_t *data, int length)
{
    // Without a short line, a batch that went out only in part is not logged.
    return sendRecords(Msg::EeWrite, address, data, length, EepromRecordsPerTransfer,
                       "Error send eepr %1", nullptr);
}

// Sends one request and takes the next packet on the IN endpoint as its answer, without comparing
// codes. Nothing else may read that endpoint meanwhile, and older replies have to be removed by
// drainIn() first. Unlike sendPacket(), an error here does not fail the link.
bool Module::transact(const Packet &request, Packet &reply)
{
    if (!isConnected()) {
        return false;
    }
    Packet outgoing = request;
    int transferred = 0;
    int result = m_handle->bulkTransfer(UsbLink::EndpointOut, outgoing.data, outgoing.length,
                                        &transferred, TransactTimeoutMs);
    if (result < 0) {
        printf("write error %d\n", result);
        fflush(stdout);
        return false;
    }
    // Read into a packet of its own, so the caller's reply stays unchanged when the read fails.
    Packet incoming;
    result = m_handle->bulkTransfer(UsbLink::EndpointIn, incoming.data, UsbLink::PacketSize,
                                    &transferred, TransactTimeoutMs);
    if (result < 0) {
        printf("read error %d\n", result);
        fflush(stdout);
        return false;
    }
    incoming.length = transferred;
    reply = incoming;
    return true;
}

void Module::drainIn()
{
    // With the receive thread stopped, a reply to something sent before (the status word
    // acknowledgement's, say) may still be on its way; the first exchange must not take it
    // for its own answer.
    uint8_t buffer[UsbLink::PacketSize];
    // Each round waits up to 50 ms, and the first one that brings no bytes ends the loop. A
    // timeout that still delivered bytes counts as data, so the loop goes on.
    while (isConnected()) {
        int transferred = 0;
        const int result = m_handle->bulkTransfer(UsbLink::EndpointIn, buffer, UsbLink::PacketSize,
                                                  &transferred, DrainTimeoutMs);
        if ((result != UsbError::Success && result != UsbError::Timeout) || transferred == 0) {
            return;
        }
        qDebug("Discarded %d byte(s) left on the IN endpoint", transferred);
    }
}

void Module::sendResourceReadRequest(uint16_t length, uint32_t address)
{
    sendPacket(Requests::resourceRead(length, address));
}

void Module::sendSectorErase(uint32_t address)
{
    sendPacket(Requests::sectorErase(address));
}

void Module::sendPresetInfoRequest(uint16_t slot)
{
    sendPacket(Requests::presetSlot(Msg::PresetInfoRequest, slot));
}

void Module::sendPresetLoadRequest(uint16_t slot)
{
    sendPacket(Requests::presetSlot(Msg::PresetLoad, slot));
}

void Module::sendPresetStoreRequest(uint16_t slot, const QByteArray &name)
{
    sendPacket(Requests::presetStore(slot, name));
}

void Module::sendPresetEraseRequest(uint16_t slot)
{
    sendPacket(Requests::presetSlot(Msg::PresetErase, slot));
}

void Module::sendParameterRequest(uint16_t configuration, uint16_t parameter)
{
    // Counted only once the request went out, since an unsent one gets no answer. Asking twice for
    // the same pair counts twice.
    if (sendPacket(Requests::parameterRequest(configuration, parameter))) {
        ++m_owedDefinitions[definitionKey(configuration, parameter)];
    }
}

void Module::cmdPresetSave()
{
    // Held until the function returns; if the gate refuses it, nothing is sent.
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        return;
    }
    // The module does not answer it: the line says what was asked, not that it was done.
    if (sendPacket(Packet::withCode(Msg::SaveToDevice, 2))) {
        announceLine(logText("Save To Device sent to the Orvane."));
    }
}
