#include "presets/presetstore.h"

#include "core/fixedtimers.h"
#include "core/log.h"
#include "core/waiter.h"
#include "link/modulelink.h"
#include "presets/presetslotlist.h"

namespace
{
constexpr int SlotInfoLength = 26;
constexpr int SlotInfoBody = 4;
constexpr int ReplyLength = 4;
} // namespace

PresetStore::PresetStore(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    registerRoutes();
}

void PresetStore::forgetConnection()
{
    m_presetsWord = 0;
    m_acknowledged = true;
    m_owed.clear();
}

void PresetStore::registerRoutes()
{
    m_link->registerRoute(Msg::PresetInfo, SlotInfoLength, [this](Packet &m) { onSlotInfo(m); });
    m_link->registerRoute(Msg::PresetLoaded, ReplyLength, [this](Packet &m) {
        // A bulk operation's load (a backup reads every slot) puts the values back after.
        const bool awaited = !m_acknowledged;
        onReply(Msg::PresetLoaded, m.u16(2));
        if (!awaited) {
            emit valuesReplaced();
        }
        emit presetSlotLoaded();
    });
    m_link->registerRoute(Msg::PresetStored, ReplyLength,
                          [this](Packet &m) { onReply(Msg::PresetStored, m.u16(2)); });
    m_link->registerRoute(Msg::PresetErased, ReplyLength,
                          [this](Packet &m) { onReply(Msg::PresetErased, m.u16(2)); });
}

void PresetStore::announceReplacedValues()
{
    emit valuesReplaced();
}

void PresetStore::setPresetsWord(uint32_t word)
{
    m_presetsWord = word;
    const int announced = int32_t(word) >> 16;
    if (announced > PresetSlotList::MaxSlots) {
        appendLine(logText("Preset slot count %1 refused: at most %2 are supported")
                       .arg(announced)
                       .arg(PresetSlotList::MaxSlots));
    }
}

int PresetStore::slotCount() const
{
    return PresetSlotList::slotCountOf(m_presetsWord);
}

void PresetStore::setSlotList(PresetSlotList *list)
{
    m_list = list;
}

PresetSlotList *PresetStore::slotList() const
{
    return m_list;
}

void PresetStore::onSlotInfo(const Packet &message)
{
    if (m_list) {
        m_list->updateEntry(message.u16(2),
                            QByteArray(reinterpret_cast<const char *>(message.data) + SlotInfoBody,
                                       message.length - SlotInfoBody));
    }
}

void PresetStore::onReply(uint16_t code, int slot)
{
    if (m_owed.removeOne({code, slot})) {
        return; // a bulk operation counts it; nothing is shown
    }
    if (!m_acknowledged) {
        m_acknowledged = true; // a bulk operation waits for this one; nothing is shown
        return;
    }
    if (!m_list) {
        return;
    }
    // The dialog shows a box for it: never from inside the dispatcher, and only while the
    // list it was asked for is still there.
    const QPointer<PresetSlotList> list = m_list;
    QMetaObject::invokeMethod(
        this,
        [this, list, code, slot] {
            if (list) {
                emit slotReplied(code, slot);
            }
        },
        Qt::QueuedConnection);
}

bool PresetStore::sendAwaited(const Packet &request)
{
    m_acknowledged = false;
    const unsigned serial = m_link->connectionSerial();
    if (!m_link->sendPacket(request)) {
        return false;
    }
    if (!waitUntil([this] { return m_acknowledged || !m_link->isConnected(); }, ReplyWaitMs, 1)) {
        FixedTimers::ranOut(ReplyWaitMs);
    }
    // A reply that did not come leaves the flag clear, so that it is not shown when it
    // comes late.
    return m_acknowledged && m_link->isConnectedSince(serial);
}

bool PresetStore::sendCounted(const Packet &request, const Reply &reply)
{
    if (!m_link->sendPacket(request)) {
        return false;
    }
    m_owed.append(reply);
    return true;
}

QVector<PresetStore::Reply> PresetStore::waitForSent()
{
    const unsigned serial = m_link->connectionSerial();
    int owed = m_owed.size();
    // The bound counts from the last reply that came.
    while (owed > 0 && m_link->isConnectedSince(serial)) {
        const bool came = waitUntil([&] { return m_owed.size() < owed || !m_link->isConnected(); },
                                    ReplyWaitMs, 1);
        if (!came) {
            FixedTimers::ranOut(ReplyWaitMs);
            break;
        }
        owed = m_owed.size();
    }
    const QVector<Reply> missing = m_owed;
    m_owed.clear();
    return missing;
}

void PresetStore::showInTitle(const QString &name)
{
    emit presetNamed(name);
}
