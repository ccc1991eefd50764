#pragma once

#include "sim/simhandler.h"
#include "sim/simhosts.h"

#include <QByteArray>
#include <QVector>

class SimCore;

// The module's preset slots: each is empty or holds a name, the view it was stored with
// and the values of every host. Loading a slot puts its values back; every request is
// answered with its own reply, and requests for slots beyond the count get none.
class SimPresets : public SimHandler
{
public:
    static constexpr int NameLength = 16;
    // The module never keeps more slots than this, whatever its version message says.
    static constexpr int MaxSlots = 1024;

    struct Slot {
        bool used = false;
        QByteArray name; // NameLength bytes
        int viewType = 0;
        SimHosts::Values values;
    };

    // samples: a few slots start out filled with presets of different views.
    SimPresets(SimCore &core, SimHosts &hosts, int slotCount, bool samples);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;

    int slotCount() const { return m_slots.size(); }
    bool isUsed(int slot) const;
    // The 16 name bytes as stored; null for an empty slot.
    QByteArray name(int slot) const;
    // The view the slot was stored with; -1 for an empty slot.
    int viewType(int slot) const;
    // -1 for an empty slot or a place the slot does not hold.
    int value(int slot, int host, int place) const;
    bool erase(int slot);

    QVector<Slot> slotList() const { return m_slots; }
    // The first slots take these; the slots after them are empty.
    void setSlotList(const QVector<Slot> &list);

private:
    bool inRange(const SimMessage &message, int length) const;
    void fill(int slot, const char *name, int view);
    void sendInfo(int slot);
    void reply(uint16_t code, int slot);

    SimCore &m_core;
    SimHosts &m_hosts;
    QVector<Slot> m_slots;
};
