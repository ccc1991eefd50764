#pragma once

#include <QDialog>
#include <QVector>

#include <cstdint>

class QTreeWidgetItem;
class Module;

namespace Ui
{
class PresetsManager;
}

// The presets dialog: one row per preset slot of the module with its name and view type;
// the user loads a slot, stores the current settings into one under a name, or empties
// one. Backup uses it unshown for the list of slot names.
class PresetsManager : public QDialog
{
    Q_OBJECT

public:
    static constexpr int NameLength = 16;

    PresetsManager(Module *dock, uint32_t presets);
    ~PresetsManager() override;

    // The module takes a name whose first byte is 0xFF for an empty slot: such a name is
    // never stored. The reason, for the user.
    static bool readsAsEmpty(const QString &name);
    static QString emptyNameReason();

    int slotCount() const { return m_slotCount; }
    // Asks the module for every slot; the rows fill as the answers come.
    void refresh();
    // One preset slot info message, from its byte 4 on.
    void updateEntry(int slot, const QByteArray &body);
    // Every slot's info has arrived.
    bool listComplete() const;
    // The name shown in a row; null when there is no such row.
    QString slotName(int row) const;
    // The slot's info has arrived, and it holds a preset.
    bool slotKnown(int row) const;
    bool slotUsed(int row) const;

    void notifyLoaded(int slot);
    void notifyStored(int slot);
    void notifyErased(int slot);

public Q_SLOTS:
    void slotSelected();
    void loadSlot();
    void storeSlot();
    void eraseSlot();

private:
    enum class SlotState { Unknown, Empty, Used };

    static QString viewTypeText(int type);
    void notify(int slot, const QString &text);
    // The slot of the current row, or -1 when no row is current or the dialog is busy.
    int currentSlot() const;
    bool askName(const QString &current, QString *name);

    Ui::PresetsManager *m_ui = nullptr;
    Module *m_dock = nullptr;
    int m_slotCount = 0;
    QVector<SlotState> m_states;
};
