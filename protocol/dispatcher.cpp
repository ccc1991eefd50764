// The dispatcher: every message from the module passes through newData().
#include "link/usbdock.h"

#include "app/consoledock.h"
#include "link/usblistener.h"

#include <QDebug>
#include <QTimer>

namespace {

struct Route
{
    uint16_t code;
    int minimumLength;
};

// Messages shorter than their minimum are dropped without a word.
constexpr Route Routes[] = {
    {Msg::ParameterValue, 6},      {Msg::StatusAckReply, 0}, {Msg::Version, 4},
    {Msg::ResourceReadData, 0},    {Msg::FlashWriteAck, 0},  {Msg::SectorEraseAck, 0},
    {Msg::ConfigCount, 4},         {Msg::ConfigInfo, 8},     {Msg::ParameterDefinition, 8},
};

const Route *routeOf(uint16_t code)
{
    for (const Route &route : Routes) {
        if (route.code == code) {
            return &route;
        }
    }
    return nullptr;
}

} // namespace

void UsbDock::newData()
{
    // The receive thread signals only when the queue turns non-empty: drain it completely.
    while (Packet *message = m_listener->peekMessage()) {
        if (message->length < 2) {
            qDebug("Received a small packet");
        } else {
            dispatch(*message);
        }
        m_listener->popMessage();
    }
}

void UsbDock::dispatch(Packet &message)
{
    const uint16_t code = message.code();
    const Route *route = routeOf(code);
    if (!route) {
        appendLine(tr("Received unknown usb data %1 (%2)").arg(code).arg(message.length));
        return;
    }
    if (message.length < route->minimumLength) {
        return;
    }
    switch (code) {
    case Msg::ParameterValue:
        onParameterValue(message);
        break;
    case Msg::Version:
        onVersion(message);
        break;
    case Msg::ResourceReadData:
        onResourceReadData(message);
        break;
    case Msg::FlashWriteAck:
        m_resourceMemory.onWriteAck();
        break;
    case Msg::SectorEraseAck:
        m_resourceMemory.onEraseAck();
        break;
    case Msg::ConfigCount:
        onConfigurationCount(message);
        break;
    case Msg::ConfigInfo:
        onConfigurationInfo(message);
        break;
    case Msg::ParameterDefinition:
        onParameterDefinition(message);
        break;
    default: // the status word acknowledgement reply needs nothing
        break;
    }
}

void UsbDock::onResourceReadData(const Packet &message)
{
    constexpr int DataOffset = 8;
    const int length = message.u16(2);
    // Never hand on more bytes than the message carries.
    if (length > message.length - DataOffset) {
        qDebug("Resource read data of %d bytes in a message of %d", length, message.length);
        return;
    }
    m_resourceMemory.onReadData(message.u32(4), message.data + DataOffset, length);
}

void UsbDock::onVersion(const Packet &message)
{
    // Fields beyond a short message read as 0.
    m_firmwareVersion = message.u16(2);
    appendLine(tr("Version: frm:%1, io:%2 hw:%3 flash:%4 presets:%5")
                   .arg(message.u16(2), 0, 16)
                   .arg(message.u16(4), 0, 16)
                   .arg(message.u16(6), 0, 16)
                   .arg(qint32(message.u32(8)), 0, 16)
                   .arg(qint32(message.u32(12)), 0, 16));
    if (message.length >= 18 && message.u16(16) != 0xFFFF) {
        Packet ack = Packet::withCode(Msg::StatusAck, 4);
        ack.put16(2, Msg::StatusConfirmation);
        sendPacket(ack);
    }
    decideOnVersion(message);
}

void UsbDock::decideOnVersion(const Packet &message)
{
    const uint16_t version = m_firmwareVersion;
    if (version > 0xFEFF) {
        updateFirmware();
    } else if (version > 0x010E) {
        sendPacket(Packet::withCode(Msg::ConfigCountRequest, 2));
        m_resourceMemory.identify(message.u32(8));
        m_presetsWord = message.u32(12);
    } else {
        checkOldFirmware();
    }
}
