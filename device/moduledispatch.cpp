// The dispatcher: every message from the module passes through newData().
#include "device/module.h"

#include "core/log.h"
#include "core/waiter.h"
#include "firmware/firmwareupdate.h"
#include "link/usblistener.h"
#include "presets/presetstore.h"

#include <QDebug>
#include <QTimer>

void Module::registerRoute(uint16_t code, int minimumLength, Handler handler)
{
    Route &route = m_routes[code & Msg::CodeMask];
    route.known = true;
    route.minimumLength = minimumLength;
    route.handler = std::move(handler);
}

// The messages of the connection itself; every later subsystem registers its own.
void Module::registerCoreRoutes()
{
    registerRoute(Msg::ParameterValue, 6, [this](Packet &m) { onParameterValue(m); });
    registerRoute(Msg::StatusAckReply, 0, nullptr);
    registerRoute(Msg::Version, 4, [this](Packet &m) { onVersion(m); });
    registerRoute(Msg::ResourceReadData, 0, [this](Packet &m) { onResourceReadData(m); });
    registerRoute(Msg::FlashWriteAck, 0, [this](Packet &) { m_resourceMemory.onWriteAck(); });
    registerRoute(Msg::SectorEraseAck, 0, [this](Packet &) { m_resourceMemory.onEraseAck(); });
    registerRoute(Msg::ConfigCount, 4, [this](Packet &m) { onConfigurationCount(m); });
    registerRoute(Msg::ConfigInfo, 8, [this](Packet &m) { onConfigurationInfo(m); });
    registerRoute(Msg::ParameterDefinition, 8, [this](Packet &m) { onParameterDefinition(m); });
}

void Module::newData()
{
    // Each message leaves the ring before its handler runs. A handler that waits runs the
    // event loop; the posted call then goes on draining inside that wait, so every message
    // is handled exactly once and in order, however deep the nesting.
    m_drainPosted = false;
    Packet message;
    bool more = false;
    while (m_listener->takeMessage(message, &more)) {
        if (more && !m_drainPosted) {
            m_drainPosted = true;
            QMetaObject::invokeMethod(this, &Module::newData, Qt::QueuedConnection);
        }
        // What is left of a connection that ended (or whose link failed) acts on nothing.
        if (!isConnected()) {
            continue;
        }
        if (message.length < 2) {
            qDebug("Received a small packet");
        } else if (!m_versionKnown && (message.code() & Msg::CodeMask) != Msg::Version) {
            // The module answers in order and this connection began with the version
            // request: what comes before its answer was asked for by a connection closed
            // before its replies were read.
            qDebug("Discarded message %d sent before this connection's version",
                   int(message.code()));
        } else {
            dispatch(message);
        }
        wakeWaiters();
    }
}

void Module::dispatch(Packet &message)
{
    const uint16_t code = message.code();
    const Route &route = m_routes[code & Msg::CodeMask];
    if (!route.known || code > Msg::CodeMask) {
        appendLine(logText("Received unknown usb data %1 (%2)").arg(code).arg(message.length));
        return;
    }
    if (message.length < route.minimumLength) {
        return;
    }
    if (route.handler) {
        route.handler(message);
    }
}

void Module::onResourceReadData(const Packet &message)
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

void Module::onVersion(const Packet &message)
{
    // Fields beyond a short message read as 0.
    m_firmwareVersion = message.u16(2);
    m_versionKnown = true;
    m_versions = {message.u16(2), message.u16(4), message.u16(6), message.u32(8), message.u32(12)};
    appendLine(versionLine());
    if (message.length >= 18 && message.u16(16) != 0xFFFF) {
        Packet ack = Packet::withCode(Msg::StatusAck, 4);
        ack.put16(2, Msg::StatusConfirmation);
        sendPacket(ack);
    }
    decideOnVersion(message);
}

QString Module::versionLine() const
{
    return logText("Version: frm:%1, io:%2 hw:%3 flash:%4 presets:%5")
        .arg(m_versions.firmware, 0, 16)
        .arg(m_versions.io, 0, 16)
        .arg(m_versions.hardware, 0, 16)
        .arg(qint32(m_versions.flash), 0, 16)
        .arg(qint32(m_versions.presets), 0, 16);
}

void Module::decideOnVersion(const Packet &message)
{
    const uint16_t version = m_firmwareVersion;
    // The update and the upgrade question ask the user and run loops of their own: they
    // start from the event loop, not inside the dispatcher.
    if (isLoaderVersion(version)) {
        postToConnection([this] { m_firmwareUpdate->updateFirmware(); });
    } else if (!isOldFirmware(version)) {
        sendPacket(Packet::withCode(Msg::ConfigCountRequest, 2));
        m_resourceMemory.identify(message.u32(8));
        m_presets->setPresetsWord(message.u32(12));
    } else {
        postToConnection([this] { m_firmwareUpdate->checkOldFirmware(); });
    }
}

bool Module::inUpdateLoader() const
{
    return isConnected() && m_versionKnown && isLoaderVersion(m_firmwareVersion);
}

bool Module::firmwareUpdateAvailable() const
{
    return isConnected() && m_versionKnown &&
           (isOldFirmware(m_firmwareVersion) || isLoaderVersion(m_firmwareVersion));
}

// The update the version decision offers, asked for again (say after a cancelled question).
void Module::startFirmwareUpdate()
{
    if (!firmwareUpdateAvailable()) {
        return;
    }
    if (isLoaderVersion(m_firmwareVersion)) {
        m_firmwareUpdate->updateFirmware();
    } else {
        m_firmwareUpdate->checkOldFirmware();
    }
}
