/*
 * Keeps the preset slots and answers the messages that query, load, store and erase them. A slot
 * holds a name, a view and a copy of all host values; storing takes that copy from the hosts and
 * loading hands it back. Each request is checked for length and slot number first, and one that
 * fails gets no answer.
 */
#include "sim/simpresets.h"

#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simmessage.h"

#include <algorithm>

namespace
{
// Stands for the view of an empty slot on the wire, where viewType() returns -1 instead.
constexpr uint16_t EmptyViewType = 0xFFFF;

// The sample presets: slot, name, view.
struct Sample {
    int slot;
    const char *name;
    int view;
};
constexpr Sample samples[] = {
    {0, "Classic VU", 0},
    {2, "Night Spectrum", 3},
    {5, "Green Scope", 1},
};
} // namespace

SimPresets::SimPresets(SimCore &core, SimHosts &hosts, int slotCount, bool withSamples)
    : m_core(core)
    , m_hosts(hosts)
{
    m_slots.resize(std::clamp(slotCount, 0, MaxSlots));
    if (!withSamples) {
        return;
    }
    for (const Sample &sample : samples) {
        fill(sample.slot, sample.name, sample.view);
    }
}

void SimPresets::fill(int slot, const char *name, int view)
{
    // A module with few slots skips the samples beyond them: with four slots, slots 0 and 2 are
    // filled and slot 5 is left out.
    if (slot >= m_slots.size()) {
        return;
    }
    Slot &filled = m_slots[slot];
    filled.used = true;
    // Pads with zero bytes or cuts, so the name is exactly NameLength bytes, as sendInfo() needs
    // for its fixed layout.
    filled.name = QByteArray(name).leftJustified(NameLength, '\0', true);
    filled.viewType = view;
    // The shade follows the slot, giving the samples 1, 3 and 6.
    filled.values = m_hosts.sampleValues(view, slot + 1);
}

QVector<uint16_t> SimPresets::codes() const
{
    return {SimCode::PresetInfoRequest, SimCode::PresetLoad, SimCode::PresetStore,
            SimCode::PresetErase};
}

bool SimPresets::inRange(const SimMessage &message, int length) const
{
    // The length test is needed because a missing slot number reads as 0 and would otherwise
    // address the first slot.
    return message.has(0, length) && message.u16(2) < m_slots.size();
}

void SimPresets::handle(const SimMessage &message)
{
    // May come from missing bytes, so it is used only after inRange() has passed.
    const int slot = message.u16(2);
    switch (message.codeWord()) {
    case SimCode::PresetInfoRequest:
        if (inRange(message, 4)) {
            sendInfo(slot);
        }
        break;
    case SimCode::PresetLoad:
        if (inRange(message, 4)) {
            // Loading an empty slot leaves the hosts as they are but is still acknowledged.
            if (m_slots[slot].used) {
                m_hosts.setValues(m_slots[slot].values);
            }
            reply(SimCode::PresetLoaded, slot);
        }
        break;
    case SimCode::PresetStore:
        // The name must have arrived in full; a shorter message leaves the slot untouched.
        if (inRange(message, 4 + NameLength)) {
            m_slots[slot] = {true, message.bytesAt(4, NameLength), m_hosts.viewMode(),
                             m_hosts.values()};
            reply(SimCode::PresetStored, slot);
        }
        break;
    case SimCode::PresetErase:
        if (inRange(message, 4)) {
            erase(slot);
            reply(SimCode::PresetErased, slot);
        }
        break;
    }
}

void SimPresets::sendInfo(int slot)
{
    const Slot &info = m_slots[slot];
    SimMessage message = SimMessage::withCode(SimCode::PresetInfo);
    message.add16(uint16_t(slot));
    // An empty slot reads as erased memory.
    message.addBytes(info.used ? info.name : QByteArray(NameLength, char(0xFF)));
    message.add32(0);
    message.add16(info.used ? uint16_t(info.viewType) : EmptyViewType);
    m_core.send(message);
}

void SimPresets::reply(uint16_t code, int slot)
{
    SimMessage message = SimMessage::withCode(code);
    message.add16(uint16_t(slot));
    m_core.send(message);
}

bool SimPresets::isUsed(int slot) const
{
    return slot >= 0 && slot < m_slots.size() && m_slots[slot].used;
}

QByteArray SimPresets::name(int slot) const
{
    return isUsed(slot) ? m_slots[slot].name : QByteArray();
}

int SimPresets::viewType(int slot) const
{
    return isUsed(slot) ? m_slots[slot].viewType : -1;
}

int SimPresets::value(int slot, int host, int place) const
{
    // Covers slots out of range as well as empty ones, so the slot can be indexed below.
    if (!isUsed(slot)) {
        return -1;
    }
    const SimHosts::Values &values = m_slots[slot].values;
    if (host < 0 || host >= values.size() || place < 0 || place >= values[host].size()) {
        return -1;
    }
    return values[host][place];
}

void SimPresets::setSlotList(const QVector<Slot> &list)
{
    // The number of slots stays fixed: surplus entries in the list are ignored, and slots beyond
    // its end become empty.
    for (int slot = 0; slot < m_slots.size(); ++slot) {
        m_slots[slot] = slot < list.size() ? list[slot] : Slot();
    }
}

bool SimPresets::erase(int slot)
{
    if (slot < 0 || slot >= m_slots.size()) {
        return false;
    }
    // Drops name, view and values together. An already empty slot also counts as erased.
    m_slots[slot] = Slot();
    return true;
}
