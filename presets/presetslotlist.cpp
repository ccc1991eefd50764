/*
 * Tracks what the module reports about each preset slot. A refresh resets the entries to unknown
 * and sends one request per slot; each answer is passed to updateEntry, which fills its entry and
 * emits slotChanged. Until the first refresh there are no entries, so the getters return their
 * defaults and answers are dropped.
 */
#include "presets/presetslotlist.h"

#include "link/modulelink.h"
#include "link/requests.h"

#include <iterator>

namespace
{
constexpr uint8_t EmptyMark = 0xFF;
constexpr int ViewTypeOffset = 20; // in the message body, after slot index and name
// The least a body must hold: the two view type bytes at 20 and 21 end it.
constexpr int BodyLength = 22;
} // namespace

PresetSlotList::PresetSlotList(ModuleLink *link, uint32_t presets, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_slotCount(slotCountOf(presets))
{
}

// The signed shift keeps the sign: 0x00200005 gives 32 slots, while 0x80000000 gives -32768 and so
// 0.
int PresetSlotList::slotCountOf(uint32_t word)
{
    const int count = int32_t(word) >> 16;
    return count >= 0 && count <= MaxSlots ? count : 0;
}

void PresetSlotList::refresh()
{
    m_entries.fill(Entry(), m_slotCount);
    for (int slot = 0; slot < m_slotCount; ++slot) {
        requestSlot(slot);
    }
}

// The entry keeps its old contents until the answer comes; only refresh resets it to unknown.
void PresetSlotList::requestSlot(int slot)
{
    if (m_link && slot >= 0 && slot < m_slotCount) {
        m_link->sendPacket(Requests::presetSlot(Msg::PresetInfoRequest, uint16_t(slot)));
    }
}

void PresetSlotList::updateEntry(int slot, const QByteArray &body)
{
    if (slot < 0 || slot >= m_entries.size() || body.size() < BodyLength) {
        return; // no slot of this module
    }
    const QByteArray field = body.left(NameLength);
    const bool empty = uint8_t(field.at(0)) == EmptyMark;
    // A name that fills all 16 bytes has no terminating zero: end is -1 and the whole field is the
    // name.
    const int end = field.indexOf('\0');
    Entry &entry = m_entries[slot];
    // Names are Latin-1 both ways, so what was stored comes back unchanged.
    entry.name = empty ? QString() : QString::fromLatin1(end < 0 ? field : field.left(end));
    // Low byte first: 0x02 followed by 0x01 gives 258.
    entry.viewType = uint8_t(body.at(ViewTypeOffset)) | (uint8_t(body.at(ViewTypeOffset + 1)) << 8);
    entry.state = empty ? SlotState::Empty : SlotState::Used;
    Q_EMIT slotChanged(slot);
}

// True for a list without entries as well, be it before the first refresh or with a slot count of
// 0.
bool PresetSlotList::listComplete() const
{
    for (const Entry &entry : m_entries) {
        if (entry.state == SlotState::Unknown) {
            return false;
        }
    }
    return true;
}

QString PresetSlotList::slotName(int slot) const
{
    return slot >= 0 && slot < m_entries.size() ? m_entries[slot].name : QString();
}

bool PresetSlotList::slotKnown(int slot) const
{
    return slot >= 0 && slot < m_entries.size() && m_entries[slot].state != SlotState::Unknown;
}

bool PresetSlotList::slotUsed(int slot) const
{
    return slot >= 0 && slot < m_entries.size() && m_entries[slot].state == SlotState::Used;
}

int PresetSlotList::viewType(int slot) const
{
    return slot >= 0 && slot < m_entries.size() ? m_entries[slot].viewType : 0;
}

// Checks the Latin-1 bytes, the form in which a name is sent to the module.
bool PresetSlotList::readsAsEmpty(const QString &name)
{
    return name.toLatin1().startsWith(char(EmptyMark));
}

QString PresetSlotList::emptyNameReason()
{
    return tr("A name starting with \"\u00ff\" would read as an empty slot.");
}

QString PresetSlotList::viewTypeText(int type, Wording wording)
{
    // The names are only marked for translation here, so one table serves both wordings. Type 1
    // gives "Osc"; 8 is past the end and gives "8".
    static const char *const names[] = {QT_TR_NOOP("Vu"),  QT_TR_NOOP("Osc"), QT_TR_NOOP("Env"),
                                        QT_TR_NOOP("Spt"), QT_TR_NOOP("Gon"), QT_TR_NOOP("Vua"),
                                        QT_TR_NOOP("Fcy"), QT_TR_NOOP("Spm")};
    if (type >= 0 && type < int(std::size(names))) {
        return wording == Wording::English ? QString::fromUtf8(names[type]) : tr(names[type]);
    }
    return QString::number(type);
}
