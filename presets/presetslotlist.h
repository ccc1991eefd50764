#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class Module;

// The module's preset slots as their info messages describe them: name, view type, and
// whether each slot is empty. The presets dialog shows one; a backup reads one unshown.
class PresetSlotList : public QObject
{
    Q_OBJECT

public:
    static constexpr int NameLength = 16;

    PresetSlotList(Module *module, uint32_t presets, QObject *parent = nullptr);

    // The module takes a name whose first byte is 0xFF for an empty slot: such a name is
    // never stored. The reason, for the user.
    static bool readsAsEmpty(const QString &name);
    static QString emptyNameReason();
    // The short name of a slot's view type, or its number for a type the program does not know.
    static QString viewTypeText(int type);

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

    QPointer<Module> m_module;
    int m_slotCount = 0;
    QVector<Entry> m_entries;
};
