#pragma once

#include "presets/presetslotlist.h"

#include <QDialog>

#include <cstdint>

class Module;

namespace Ui
{
class PresetsManager;
}

// The presets dialog: one row per preset slot of the module with its name and view type;
// the user loads a slot, stores the current settings into one under a name, or empties
// one. The slots it shows are a PresetSlotList's.
class PresetsManager : public QDialog
{
    Q_OBJECT

public:
    static constexpr int NameLength = PresetSlotList::NameLength;

    PresetsManager(Module *module, uint32_t presets);
    ~PresetsManager() override;

    // Runs the dialog on the module's preset slots until it is closed or the connection is;
    // nothing while another operation runs or the slots are being read.
    static void run(Module *module);

    PresetSlotList *slotList() const { return m_list; }
    int slotCount() const { return m_list->slotCount(); }
    // Asks the module for every slot; the rows fill as the answers come.
    void refresh();
    bool listComplete() const { return m_list->listComplete(); }
    // The name shown in a row; null when there is no such row.
    QString slotName(int row) const;
    bool slotKnown(int row) const { return m_list->slotKnown(row); }
    bool slotUsed(int row) const { return m_list->slotUsed(row); }

    void notifyLoaded(int slot);
    void notifyStored(int slot);
    void notifyErased(int slot);

public Q_SLOTS:
    void slotSelected();
    void loadSlot();
    void storeSlot();
    void eraseSlot();

private:
    static QString viewTypeText(int type);
    void showSlot(int slot);
    void onReply(int code, int slot);
    void notify(int slot, const QString &text);
    // The slot of the current row, or -1 when no row is current or the dialog is busy.
    int currentSlot() const;
    bool askName(const QString &current, QString *name);

    Ui::PresetsManager *m_ui = nullptr;
    Module *m_module = nullptr;
    PresetSlotList *m_list = nullptr;
};
