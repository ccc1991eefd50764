/*
 * Turns requests on resource slots into checked steps on a ResourceMemory and answers with an
 * OperationResult whose notes carry the text for the user. Edits take the operation gate, test
 * that the table may be changed, and then alter the model; save() hands that model on to the
 * module. Taking a picture out runs from checkPicture() through picture() to exportPicture(), each
 * building on the one before. Listing and the state queries take no gate.
 */
#include "resources/resourceoperations.h"

#include "core/operationgate.h"
#include "core/pngfile.h"
#include "resources/resourcememory.h"
#include "resources/rgb565image.h"
#include "resources/slotpicture.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace
{

// The screen size decides only whether a picture gets a note; what is refused depends on the room
// left in memory.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;

using Note = OperationResult::Note;

} // namespace

// Both pointers are kept as given and never deleted here. The memory is used without a null test,
// so it must exist and outlive this object.
ResourceOperations::ResourceOperations(ResourceMemory *memory, OperationGate *gate)
    : m_memory(memory)
    , m_gate(gate)
{
}

QVector<ResourceOperations::SlotRow> ResourceOperations::slotRows(Wording wording) const
{
    QVector<SlotRow> rows;
    // Index 0 is the table's header, not a slot, so a count of 0 or 1 gives an empty list.
    for (int slot = 1; slot < m_memory->count(); ++slot) {
        rows.append(slotRow(slot, wording));
    }
    return rows;
}

ResourceOperations::SlotRow ResourceOperations::slotRow(int slot, Wording wording) const
{
    const bool english = wording == Wording::English;
    SlotRow row;
    row.slot = slot;
    // isSlot() comes first so that the entry is asked about only for an index inside the table;
    // one outside is listed as not read.
    row.known = m_memory->isSlot(slot) && m_memory->isEntryKnown(slot);
    if (!row.known) {
        row.typeText = english ? QStringLiteral("Not read") : tr("Not read");
        return row;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    // An empty slot returns early and keeps the row's defaults, such as type 0xFFFF and size 0,
    // whatever else its entry holds.
    row.empty = entry.isEmpty();
    if (row.empty) {
        row.typeText = english ? QStringLiteral("Empty") : tr("Empty");
        return row;
    }
    row.type = entry.type;
    row.typeText = ResourceMemory::typeName(entry.type, wording);
    row.width = entry.width;
    row.height = entry.height;
    if (entry.type == TypeImageTb || entry.type == TypeImageLr) {
        row.info = tr("%1x%2 16bpp").arg(entry.width).arg(entry.height);
    }
    row.name = QString::fromUtf8(entry.name);
    row.size = entry.size;
    row.address = entry.address;
    return row;
}

bool ResourceOperations::hasMemory() const
{
    return m_memory->memorySize() > 0;
}

bool ResourceOperations::canEdit() const
{
    // The slot count is not part of this test: checkSlot() looks for a count of 0 separately, and
    // format() needs no existing slots.
    return hasMemory() && m_memory->isTableWhole();
}

QString ResourceOperations::memoryNote() const
{
    if (!hasMemory()) {
        return tr("This module has no resource memory that Meterdeck knows: images cannot be "
                  "stored on it.");
    }
    if (!m_memory->isTableWhole()) {
        // Saving would write the lost entries as empty slots and could place new images over
        // theirs: nothing may change until the table is read again.
        return tr("The slot table did not arrive whole from the module: images cannot be "
                  "changed until it is read again. Press Scan to connect again.");
    }
    return QString();
}

QString ResourceOperations::listNote() const
{
    // A table that came only in part still has rows to show, so nothing is said here; memoryNote()
    // is what reports that state.
    if (hasMemory() && m_memory->count() > 0) {
        return QString();
    }
    const QString note = memoryNote();
    return note.isEmpty() ? tr("The resource memory is not formatted: it holds no slots.") : note;
}

bool ResourceOperations::formatLosesData() const
{
    return m_memory->count() != 0;
}

bool ResourceOperations::isOverfull() const
{
    // Memory that is exactly full does not count as overfull.
    return hasMemory() && m_memory->usedBytes() > m_memory->memorySize();
}

OperationResult ResourceOperations::refusedEdit() const
{
    // To be called only after canEdit() has failed, since memoryNote() is empty otherwise and the
    // user would get a note without text.
    return OperationResult::with(OperationResult::Invalid, Note::Critical, tr("Resource"),
                                 memoryNote());
}

// A slot the table has, or why there is none to work on.
OperationResult ResourceOperations::checkSlot(int slot) const
{
    if (!canEdit()) {
        return refusedEdit();
    }
    // Tested before the slot number, or an unformatted memory would be answered with a range of
    // slots 1 to 0.
    if (m_memory->count() == 0) {
        return OperationResult::with(OperationResult::Invalid, Note::Warning, tr("Format"),
                                     tr("No slotst available. Memory in not formatted!"));
    }
    return slotInTable(slot);
}

OperationResult ResourceOperations::slotInTable(int slot) const
{
    if (!m_memory->isSlot(slot)) {
        return OperationResult::with(OperationResult::Invalid, Note::Critical, tr("Resource"),
                                     tr("There is no slot %1: the slot table has slots 1 to %2.")
                                         .arg(slot)
                                         .arg(std::max(0, m_memory->count() - 1)));
    }
    return OperationResult();
}

OperationResult ResourceOperations::format(int entries)
{
    // The gate is taken before the checks and held until the method returns, so the checks and the
    // change fall under one hold.
    const OperationGuard guard(m_gate);
    if (!guard) {
        return OperationResult::busy();
    }
    if (!canEdit()) {
        return refusedEdit();
    }
    if (!m_memory->format(entries)) {
        return OperationResult::with(
            OperationResult::Invalid, Note::Critical, tr("Format"),
            tr("The memory cannot hold a table of %1 entries.").arg(entries));
    }
    return OperationResult();
}

OperationResult ResourceOperations::addPicture(int slot, const QString &file)
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return OperationResult::busy();
    }
    OperationResult result = checkSlot(slot);
    if (!result.ok()) {
        return result;
    }
    // Replacing an image takes a delete first, as the dialog offers it.
    if (!m_memory->entry(slot).isEmpty()) {
        return OperationResult::with(OperationResult::Invalid, Note::Critical, tr("Resource"),
                                     tr("Slot %1 is in use: delete its image first.").arg(slot));
    }
    QImage image;
    result = readPicture(file, &image);
    if (!result.ok()) {
        return result;
    }
    // The pixels live in this local array, so the pointer passed to setSlot() is good only until
    // this method returns.
    const QByteArray pixels = Rgb565Image::fromImage(image);
    // The name is the file's base name, up to its first dot; the model keeps 16 bytes of it.
    if (!m_memory->setSlot(slot, TypeImageTb, image.width(), image.height(), 0,
                           QFileInfo(file).baseName().toLatin1(),
                           reinterpret_cast<const uint8_t *>(pixels.constData()), pixels.size())) {
        return OperationResult::with(OperationResult::Failed, Note::Critical, tr("Resource File"),
                                     tr("Cannot read that file format"));
    }
    // The result of readPicture() is returned, not a fresh one, so its note on a picture larger
    // than the screen reaches the user.
    return result;
}

// The picture of the file if its pixels fit the room the memory has left; the size its file
// claims is checked before anything is decoded. One larger than the screen is taken with a
// note.
OperationResult ResourceOperations::readPicture(const QString &file, QImage *image) const
{
    // Counted before the picture is stored, so the bytes left in either note do not yet include
    // it.
    const int room = m_memory->freeBytes();
    QImageReader reader(file);
    QSize claimed;
    *image = SlotPicture::read(reader, room, &claimed);
    if (image->isNull()) {
        // A null image can have several causes. The size is blamed only if the file gave a valid
        // one, both sides are within MaxSide and the bytes exceed the room; everything else gets
        // the general text.
        const bool tooLarge = claimed.isValid() && claimed.width() <= SlotPicture::MaxSide &&
                              claimed.height() <= SlotPicture::MaxSide &&
                              SlotPicture::bytesFor(claimed) > room;
        return OperationResult::with(OperationResult::Failed, Note::Critical, tr("Resource File"),
                                     tooLarge ? pictureNote(claimed, room)
                                              : tr("Cannot read that file format"));
    }
    OperationResult result;
    // One side over the limit is enough: 321 x 10 gets the note, 320 x 240 does not. The result
    // stays ok, so addPicture() goes on to store the picture.
    if (image->width() > ScreenWidth || image->height() > ScreenHeight) {
        result.notes.append(
            {Note::Information, tr("Resource File"), pictureNote(image->size(), room)});
    }
    return result;
}

// What a picture takes of the memory: why it is refused, or a note on one larger than the
// screen.
QString ResourceOperations::pictureNote(const QSize &size, int room) const
{
    const int64_t bytes = SlotPicture::bytesFor(size);
    // Computed in floating point to keep one decimal: 153600 bytes of 1048576 give 14.6. The floor
    // of 1 avoids a division by zero when the memory size is 0.
    const QString share =
        QString::number(100.0 * double(bytes) / std::max(1, m_memory->memorySize()), 'f', 1);
    // The same comparison as in readPicture(), so a picture refused for its size always gets this
    // text and an accepted one the text below.
    if (bytes > room) {
        return tr("The picture is %1 x %2 pixels and takes %3 bytes in the module, more than the "
                  "%4 bytes left in the resource memory: it would take %5% of the memory.")
            .arg(size.width())
            .arg(size.height())
            .arg(bytes)
            .arg(room)
            .arg(share);
    }
    return tr("The picture is %1 x %2 pixels, larger than the screen (%3 x %4). It takes %5 bytes "
              "in the module, %6% of the resource memory, which has %7 bytes left.")
        .arg(size.width())
        .arg(size.height())
        .arg(ScreenWidth)
        .arg(ScreenHeight)
        .arg(bytes)
        .arg(share)
        .arg(room);
}

OperationResult ResourceOperations::deleteSlot(int slot)
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return OperationResult::busy();
    }
    const OperationResult result = checkSlot(slot);
    if (!result.ok()) {
        return result;
    }
    if (m_memory->entry(slot).isEmpty()) {
        return OperationResult::with(OperationResult::Invalid, Note::Warning, tr("Resource"),
                                     tr("Slot %1 is empty.").arg(slot));
    }
    m_memory->clearSlot(slot);
    return result;
}

OperationResult ResourceOperations::save(ProgressReport *progress)
{
    if (!canEdit()) {
        return refusedEdit();
    }
    // No guard is taken here because the memory's save() takes the link's operation gate itself
    // and returns Refused when it cannot.
    const int code = m_memory->save(progress);
    if (code == ResourceMemory::Refused) {
        return OperationResult::busy();
    }
    // Refused is sorted out above, before the sign is tested, so it is reported as busy and not as
    // a numbered failure.
    if (code < 0) {
        return OperationResult::with(OperationResult::Failed, Note::Critical, tr("Resource"),
                                     tr("Save falied with code %1").arg(code));
    }
    return OperationResult();
}

OperationResult ResourceOperations::checkPicture(int slot) const
{
    // slotInTable() is used instead of checkSlot() because looking at a picture does not need an
    // editable table: a known slot can be taken out even when the table did not arrive whole.
    const OperationResult inTable = slotInTable(slot);
    if (!inTable.ok()) {
        return inTable;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    // Only TypeImageTb passes. A TypeImageLr slot is listed with its dimensions but refused here,
    // with its type named in the note.
    if (entry.isEmpty() || entry.type != TypeImageTb) {
        return OperationResult::with(OperationResult::Invalid, Note::Critical, tr("Resource"),
                                     entry.isEmpty()
                                         ? tr("Slot %1 is empty.").arg(slot)
                                         : tr("Slot %1 holds no picture that can be shown (%2).")
                                               .arg(slot)
                                               .arg(ResourceMemory::typeName(entry.type)));
    }
    // What the entry claims is not believed beyond the bytes it names.
    if (!Rgb565Image::holds(entry.size, entry.width, entry.height)) {
        return OperationResult::with(
            OperationResult::Invalid, Note::Critical, tr("Resource"),
            tr("The entry of slot %1 is damaged: %2 x %3 pixels do not fit in its %4 bytes.")
                .arg(slot)
                .arg(entry.width)
                .arg(entry.height)
                .arg(entry.size));
    }
    return OperationResult();
}

// The image is cleared first, so every failure leaves the caller a null image and not an earlier
// picture. The entry is checked before the gate is taken, so a bad slot is reported as such even
// while another operation runs.
OperationResult ResourceOperations::picture(int slot, QImage *image, ProgressReport *progress)
{
    *image = QImage();
    const OperationResult checked = checkPicture(slot);
    if (!checked.ok()) {
        return checked;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    const OperationGuard guard(m_gate);
    if (!guard) {
        return OperationResult::busy();
    }
    // The bytes must be in the model before imageData() is used below. checkPicture() has already
    // made sure that the entry's size covers width and height, which the conversion relies on.
    if (!m_memory->readSlot(slot, progress)) {
        return OperationResult::with(OperationResult::Failed, Note::Critical, tr("Resource"),
                                     tr("Resource read timeout"));
    }
    *image =
        Rgb565Image::toImage(m_memory->imageData(slot), int(entry.size), entry.width, entry.height);
    return OperationResult();
}

OperationResult ResourceOperations::exportPicture(int slot, const QString &pngFile,
                                                  ProgressReport *progress)
{
    QImage image;
    // picture() takes the gate and gives it up on return, so the PNG is written without holding
    // it. The file is not touched unless the read succeeded.
    const OperationResult result = picture(slot, &image, progress);
    if (!result.ok()) {
        return result;
    }
    QString error;
    if (!writePngFile(pngFile, image, -1, &error)) {
        return OperationResult::with(OperationResult::Failed, Note::Critical, tr("Resource"),
                                     error);
    }
    return result;
}

QJsonObject ResourceOperations::SlotRow::describe() const
{
    QJsonObject object;
    object[QStringLiteral("slot")] = slot;
    // Null tells a script that the entry did not arrive, as opposed to an empty string for a slot
    // without a name.
    object[QStringLiteral("name")] = known ? QJsonValue(name) : QJsonValue();
    // The text is in the wording the row was built with, so a script that needs stable words must
    // ask slotRow() for English.
    object[QStringLiteral("type")] = typeText;
    object[QStringLiteral("width")] = width;
    object[QStringLiteral("height")] = height;
    // Widened to 64 bits so that a size above 2147483647 does not turn negative.
    object[QStringLiteral("size")] = qint64(size);
    return object;
}
