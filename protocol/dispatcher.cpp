// The dispatcher: every message from the module passes through newData().
#include "link/usbdock.h"

#include "app/consoledock.h"
#include "link/usblistener.h"

#include <QDebug>
#include <QTimer>

// One row per message the dispatcher knows; a message shorter than its minimum is dropped
// without a word, and a row without a handler needs nothing done.
struct UsbDock::Route
{
    uint16_t code;
    // A row with 0 skips the length check; its handler must then check for itself, as
    // onResourceReadData does.
    int minimumLength;
    // A plain function pointer, so the lambdas in the table capture nothing and get the dock as an
    // argument.
    void (*handle)(UsbDock &dock, Packet &message);
};

const UsbDock::Route *UsbDock::routeOf(uint16_t code)
{
    // The table is static because routeOf hands out pointers into it that dispatch uses after the
    // return.
    static const Route routes[] = {
        {Msg::ParameterValue, 6, [](UsbDock &d, Packet &m) { d.onParameterValue(m); }},
        {Msg::StatusAckReply, 0, nullptr},
        {Msg::Version, 4, [](UsbDock &d, Packet &m) { d.onVersion(m); }},
        {Msg::ResourceReadData, 0, [](UsbDock &d, Packet &m) { d.onResourceReadData(m); }},
        {Msg::FlashWriteAck, 0, [](UsbDock &d, Packet &) { d.m_resourceMemory.onWriteAck(); }},
        {Msg::SectorEraseAck, 0, [](UsbDock &d, Packet &) { d.m_resourceMemory.onEraseAck(); }},
        {Msg::ConfigCount, 4, [](UsbDock &d, Packet &m) { d.onConfigurationCount(m); }},
        {Msg::ConfigInfo, 8, [](UsbDock &d, Packet &m) { d.onConfigurationInfo(m); }},
        {Msg::ParameterDefinition, 8, [](UsbDock &d, Packet &m) { d.onParameterDefinition(m); }},
    };
    for (const Route &route : routes) {
        if (route.code == code) {
            return &route;
        }
    }
    return nullptr;
}

void UsbDock::newData()
{
    // The receive thread signals only when the queue turns non-empty: drain it completely.
    while (Packet *message = m_listener->peekMessage()) {
        // The code takes the first two bytes, so anything shorter cannot be looked up.
        if (message->length < 2) {
            qDebug("Received a small packet");
        } else {
            dispatch(*message);
        }
        // Popped only now, since the handler works on the queued message in place. Short messages
        // are popped too, or the loop would peek at the same one for ever.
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
    if (route->handle) {
        route->handle(*this, message);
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
    // The word at offset 16 needs 18 bytes. A shorter message, or 0xFFFF in that word, gets no
    // acknowledgement.
    if (message.length >= 18 && message.u16(16) != 0xFFFF) {
        Packet ack = Packet::withCode(Msg::StatusAck, 4);
        ack.put16(2, Msg::StatusConfirmation);
        sendPacket(ack);
    }
    decideOnVersion(message);
}

// The ranges are tested from the top: 0xFF00 and above starts a firmware update, 0x010F to 0xFEFF
// goes on with the connection, 0x010E and below counts as old firmware.
void UsbDock::decideOnVersion(const Packet &message)
{
    const uint16_t version = m_firmwareVersion;
    if (version > 0xFEFF) {
        updateFirmware();
    } else if (version > 0x010E) {
        sendPacket(Packet::withCode(Msg::ConfigCountRequest, 2));
        // A message too short for the identifier gives 0, which matches no known chip; the model
        // then declares itself ready without a table.
        m_resourceMemory.identify(message.u32(8));
        m_presetsWord = message.u32(12);
    } else {
        checkOldFirmware();
    }
}
