#pragma once

#include "params/effectcatalogue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <cstdint>

class ModuleLink;

// The module's preset slots as their info messages describe them: name, view type, and
// whether each slot is empty. The presets dialog shows one; a backup reads one unshown.
class PresetSlotList : public QObject
{
    Q_OBJECT

public:
    static constexpr int NameLength = 16;
    // More slots than any module has; a larger count is refused as nonsense.
    static constexpr int MaxSlots = 1024;

    // The list has the slots the presets word of the version message gives; the link
    // outlives it (the list belongs to a dialog or a command that runs on the module).
    PresetSlotList(ModuleLink *link, uint32_t presets, QObject *parent = nullptr);

    // The slot count of a presets word (its upper 16 bits); 0 when it is negative or above
    // MaxSlots.
    static int slotCountOf(uint32_t word);

    // The module takes a name whose first byte is 0xFF for an empty slot: such a name is
    // never stored. The reason, for the user.
    static bool readsAsEmpty(const QString &name);
    static QString emptyNameReason();
    // The short name of a slot's view type, or its number for a type the program does not know.
    static QString viewTypeText(int type, Wording wording = Wording::Translated);

    int slotCount() const { return m_slotCount; }
    // Forgets every slot and asks the module for each; the slots fill as the answers come.
    void refresh();
    // Asks again for one slot.
    void requestSlot(int slot);
    // One preset slot info message, from its byte 4 on.
    void updateEntry(int slot, const QByteArray &body);
    // Every slot's info has arrived.
    bool listComplete() const;
    // The slot's name; null until its info came and for an empty slot.
    QString slotName(int slot) const;
    // The slot's info has arrived, and it holds a preset.
    bool slotKnown(int slot) const;
    bool slotUsed(int slot) const;
    int viewType(int slot) const;

Q_SIGNALS:
    // A slot's info arrived.
    void slotChanged(int slot);

private:
    enum class SlotState { Unknown, Empty, Used };
    struct Entry {
        SlotState state = SlotState::Unknown;
        QString name;
        int viewType = 0;
    };

    ModuleLink *m_link = nullptr;
    int m_slotCount = 0;
    QVector<Entry> m_entries;
};
