#pragma once

#include "core/operationresult.h"
#include "params/effectcatalogue.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <cstdint>

class OperationGate;
class ProgressReport;
class ResourceMemory;

// What can be done with the resource memory, without a window: list the slot table, format
// it, add a picture file to a slot, empty a slot, save the changes to the module and take a
// slot's picture out. The resources dialog and the command line both run these; each says
// what came of it in the texts the user sees. Destructive steps do not ask: the caller asks
// first (formatLosesData()), the dialog through its boxes, the command line by its options.
class ResourceOperations
{
    Q_DECLARE_TR_FUNCTIONS(ResourceOperations)

public:
    // The only table the program creates: the header and 127 slots ("Slots 127").
    enum : int { TableEntries = 128 };
    enum : uint16_t { TypeImageTb = 0x0001, TypeImageLr = 0x0101 };

    // One slot as it is listed.
    struct SlotRow {
        int slot = 0;
        bool known = true; // its entry arrived with the table
        bool empty = true;
        int type = 0xFFFF;
        QString typeText; // "Empty", "Not read", or the type's name
        int width = 0;
        int height = 0;
        QString info; // "%1x%2 16bpp" for the image types, else empty
        QString name;
        uint32_t size = 0;
        uint32_t address = 0;

        // The row as `images list --json` and the bus describe it: slot, name (null when its
        // entry did not arrive), type, width, height, size.
        QJsonObject describe() const;
    };

    // Work on the module holds the gate, which is the module's operation gate.
    ResourceOperations(ResourceMemory *memory, OperationGate *gate);

    // Slots 1 to count - 1 in index order; none while the memory has no table. The type in
    // the window's language, or in English for scripts.
    QVector<SlotRow> slotRows(Wording wording = Wording::Translated) const;
    SlotRow slotRow(int slot, Wording wording = Wording::Translated) const;

    // A resource memory the program knows, and a table that may be changed and written back.
    bool hasMemory() const;
    bool canEdit() const;
    // Why the memory cannot be changed, or nothing when it can.
    QString memoryNote() const;
    // What a list of the slots says beside them when there are none: no memory the program
    // knows, a table that did not come, or no table; nothing when the table has slots.
    QString listNote() const;
    // Formatting now drops a table and every image it names.
    bool formatLosesData() const;
    // More is in use than the memory holds: a save would fail.
    bool isOverfull() const;

    // The model only; save() writes them to the module.
    OperationResult format(int entries = TableEntries);
    OperationResult addPicture(int slot, const QString &file);
    OperationResult deleteSlot(int slot);
    OperationResult save(ProgressReport *progress = nullptr);
    // Whether the slot holds a picture that can be taken out: Invalid, its note saying why,
    // when it does not. Nothing is read.
    OperationResult checkPicture(int slot) const;
    // The slot's picture, read from the module unless it is cached. A slot that holds no
    // picture of the screen's format is Invalid, its note saying why.
    OperationResult picture(int slot, QImage *image, ProgressReport *progress = nullptr);
    OperationResult exportPicture(int slot, const QString &pngFile,
                                  ProgressReport *progress = nullptr);

private:
    OperationResult refusedEdit() const;
    OperationResult checkSlot(int slot) const;
    OperationResult slotInTable(int slot) const;
    OperationResult readPicture(const QString &file, QImage *image) const;
    QString pictureNote(const QSize &size, int room) const;

    ResourceMemory *m_memory = nullptr;
    OperationGate *m_gate = nullptr;
};
