#pragma once

#include "resources/resourceoperations.h"
#include "ui/editingdialog.h"

class OperationGate;
class QTreeWidgetItem;
class ResourceMemory;
class Module;

namespace Ui
{
class ResourcesManager;
}

// The resources dialog: lists every slot of the resource memory, formats it, adds pictures
// to empty slots, empties slots, previews images and writes all changes to the module.
// It edits the model only, through the operations the command line runs too; the module
// changes when the user saves.
class ResourcesManager : public EditingDialog
{
    Q_OBJECT

public:
    // Operations on the module (and edits of the model while one runs) go through the gate.
    ResourcesManager(ResourceMemory *memory, OperationGate *gate, QWidget *parent = nullptr);
    ~ResourcesManager() override;

    // Runs the dialog on the module's resource memory until it is closed or the connection is.
    static void run(Module *module);

public Q_SLOTS:
    void format();
    void slotSelected();
    void addSlot();
    void delSlot();
    void save();
    void updatePreview();

    // A slot's size as the list shows it, with its unit ("150.0 KB").
    static QString sizeText(qint64 bytes);

protected:
    void showEvent(QShowEvent *event) override;
    // Unsaved changes are saved or discarded first, whichever way the dialog is left.
    int settle(int result) override;

private:
    void fillSlotList();
    QTreeWidgetItem *addRow(const ResourceOperations::SlotRow &row);
    void updateButtons();
    void updateSpace();
    bool changed(const OperationResult &result);
    void showMemoryNote(const QString &text);
    void noteUnformatted();
    void keepRoomForPreview();
    // The slot of the chosen (highlighted) row, or -1 without one.
    int currentSlot() const;

    Ui::ResourcesManager *m_ui = nullptr;
    ResourceMemory *m_memory = nullptr;
    OperationGate *m_gate = nullptr;
    ResourceOperations m_operations;
    // A preview asked for while another operation ran; it follows once that is done.
    bool m_previewPending = false;
    // The unformatted memory is said once the dialog is on the screen.
    bool m_noteWhenShown = false;
};
