/*
 * Copies every preset and image slot of a connected module to numbered files in a folder, and
 * writes such a folder back. saveAll() and loadAll() hold an operation guard for the whole run,
 * settle unsaved resource edits, choose the folder, ask before replacing anything and end with a
 * report. In a backup, the slot states read at the start decide whether a file is written, deleted
 * or left alone. A slot that fails is counted and the run goes on; the report is made from these
 * counts. They are not reset between runs, so each run needs a new object.
 */
#include "presets/backup.h"

#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/progressreport.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "device/module.h"
#include "link/requests.h"
#include "presets/imagebackupfile.h"
#include "presets/presetfile.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"
#include "resources/resourcememory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace
{
// The longest wait for the preset slot list. Slots still unknown after it count as not read.
constexpr int ListWaitMs = 1000;
// A loaded preset is given the time the dock's own reload after a load gives it.
constexpr int PresetSettleMs = 200;
} // namespace

Backup::Backup(Module *dock, ProgressReport *saveProgress)
    : m_dock(dock)
    , m_saveProgress(saveProgress)
    , m_store(dock->presetStore())
    , m_memory(&dock->resourceMemory())
{
}

// Returns false when the run must not start: the gate gave no guard, another slot list is
// registered with the store, there is no connection or active host, or the user cancelled.
bool Backup::chooseFolder(const OperationGuard &guard)
{
    if (!guard || m_store->slotList() || !m_dock->isConnected() || m_dock->activeViewHost() <= 0) {
        return false;
    }
    // Taken before the dialog opens, so that a connection lost while it is open, even if a new one
    // follows, shows up in the final report.
    m_serial = m_dock->connectionSerial();
    m_folder = prompts()->getExistingDirectory(m_dock->dialogParent(), tr("Backup folder"),
                                               lastUsedFolder());
    if (m_folder.isEmpty()) {
        return false;
    }
    // Remembers the parent of the chosen folder: after /a/backup1 the next dialog starts in /a,
    // where other backups are likely to lie beside it.
    lastUsedFolder() = QFileInfo(m_folder).path();
    return m_dock->isConnected();
}

// The number counts from 1, while rows and the slot numbers sent to the module count from 0: row 0
// is preset1.evp.
QString Backup::presetPath(int number) const
{
    return m_folder + QStringLiteral("/preset%1.evp").arg(number);
}

// Image slots keep their own index, which starts at 1 because 0 stands for no image.
QString Backup::imagePath(int slot) const
{
    return m_folder + QStringLiteral("/image%1.evi").arg(slot);
}

// True also when there was no file to delete; only a failed deletion makes an empty slot count as
// not backed up.
bool Backup::removeStale(const QString &path) const
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

int Backup::imageSlotLimit() const
{
    // An unformatted memory gets the table of 128 entries a restore creates.
    return m_memory->count() > 0 ? m_memory->count() : int(ResourceMemory::CreatedTableEntries);
}

// Returns whether the run may go on. Cancelling the question or failing to save ends it before a
// folder is chosen.
bool Backup::settleResourceEdits(const OperationGuard &guard)
{
    if (!guard || !m_memory->isModified()) {
        return bool(guard);
    }
    const auto answer = prompts()->question(
        m_dock->dialogParent(), tr("Resources"),
        tr("The resource memory has changes that are not saved to the module. Save them "
           "first, or discard them?"),
        Prompts::Save | Prompts::Discard | Prompts::Cancel, Prompts::Cancel);
    if (answer == Prompts::Discard) {
        // A table that does not come again leaves no slot known: no file is deleted.
        m_memory->discardChanges();
        return true;
    }
    if (answer != Prompts::Save) {
        return false;
    }
    const int saved = saveResources();
    if (saved != ResourceMemory::Saved) {
        prompts()->critical(m_dock->dialogParent(), tr("Resource"),
                            tr("Save falied with code %1").arg(saved), Prompts::Ok,
                            Prompts::NoButton);
        return false;
    }
    return true;
}

// The result is always false, so a failing step can show its message and return its failure in one
// statement.
bool Backup::warn(QObject *parent, const QString &title, const QString &text)
{
    prompts()->warning(parent, title, text, Prompts::Ok, Prompts::NoButton);
    return false;
}

// --- Backup ---

void Backup::advanceSteps()
{
    if (m_stepProgress) {
        m_stepProgress->advance();
    }
}

void Backup::saveAll()
{
    // Held until the function returns, so it covers the dialogs, the waits and the final report.
    const OperationGuard guard(m_dock->operationGate());
    // A backup takes what the module holds, never edits of the model it does not have.
    if (!settleResourceEdits(guard)) {
        return;
    }
    if (!chooseFolder(guard)) {
        return;
    }
    readPresetSlots();
    readImageSlots();
    // The question may stay open for long, so the connection is checked again after it.
    if (!confirmReplacing() || !m_dock->isConnected()) {
        return;
    }
    // Backing up loads every preset; what the user has now goes back at the end.
    m_dock->reloadParams();
    // This object gets no path and is never committed. It only carries the present values until
    // apply() puts them back after the last preset was loaded.
    PresetFile current;
    current.open();
    current.store(*m_dock);

    if (m_stepProgress) {
        // Counts only used slots, because only these call advanceSteps(): 3 presets and 2 images
        // make 5 steps.
        m_stepProgress->start(int(m_presetSlots.count(SlotState::Used)
                                  + m_imageSlots.count(SlotState::Used)));
    }
    backupPresets();
    backupImages();
    if (m_stepProgress) {
        m_stepProgress->finish();
    }
    // Without a connection there is nothing to put the values back into; the report then tells of
    // the disconnection.
    if (m_dock->isConnected()) {
        current.apply(m_dock);
        m_dock->reloadParams();
    }
    reportBackup();
}

// Fills m_presetSlots and m_presetNames, one entry per row, through a slot list that lives only as
// long as this function.
void Backup::readPresetSlots()
{
    PresetSlotList list(m_dock, m_store->presetsWord());
    m_store->setSlotList(&list);
    list.refresh();
    // Ends when the list is complete, the connection is lost or the time is up. The rows are read
    // in each case, and those without an answer become NotRead.
    waitUntil([&] { return list.listComplete() || !m_dock->isConnected(); }, ListWaitMs, 1);
    // The list is a local object, so the store must let go of it before this function returns.
    m_store->setSlotList(nullptr);
    for (int row = 0; row < list.slotCount(); ++row) {
        m_presetSlots << (list.slotUsed(row)    ? SlotState::Used
                          : list.slotKnown(row) ? SlotState::Empty
                                                : SlotState::NotRead);
        m_presetNames << list.slotName(row);
    }
}

void Backup::readImageSlots()
{
    if (!m_memory->isTableWhole()) {
        appendLine(tr("Resource memory: the slot table did not arrive whole, the slots not "
                      "read are not backed up"));
        // Without the table nothing is known of any slot.
        if (m_memory->count() == 0) {
            // Every slot then counts as not backed up: with the table of 128 entries the report
            // names 127 images, as slot 0 is skipped.
            m_imageSlots.fill(SlotState::NotRead, imageSlotLimit());
            return;
        }
    }
    const int count = m_memory->count();
    // Entry 0 stays Empty and is never looked at, as the loops over the slots start at 1.
    m_imageSlots.fill(SlotState::Empty, count);
    for (int slot = 1; slot < count; ++slot) {
        m_imageSlots[slot] = !m_memory->isEntryKnown(slot)      ? SlotState::NotRead
                             : m_memory->entry(slot).isEmpty() ? SlotState::Empty
                                                               : SlotState::Used;
    }
}

// Counts the files this backup would touch and asks only if there are any. It needs the slot
// states, so both read functions must have run before it.
bool Backup::confirmReplacing()
{
    int replaced = 0;
    int deleted = 0;
    const auto count = [&](SlotState state, const QString &path) {
        // The file of a slot that was not read is left alone by the backup, so it is not counted
        // here either.
        if (state != SlotState::NotRead && QFileInfo(path).isFile()) {
            // A used slot overwrites its file, an empty one has its file deleted.
            ++(state == SlotState::Used ? replaced : deleted);
        }
    };
    for (int row = 0; row < m_presetSlots.size(); ++row) {
        count(m_presetSlots[row], presetPath(row + 1));
    }
    for (int slot = 1; slot < m_imageSlots.size(); ++slot) {
        count(m_imageSlots[slot], imagePath(slot));
    }
    if (replaced + deleted == 0) {
        return true;
    }
    return prompts()->question(m_dock->dialogParent(), tr("Backup"),
                               tr("This backup replaces %1 and deletes %2 files of an earlier "
                                  "backup in %3. Continue?")
                                   .arg(replaced)
                                   .arg(deleted)
                                   .arg(QDir::toNativeSeparators(m_folder)),
                               Prompts::Yes | Prompts::No, Prompts::No)
           == Prompts::Yes;
}

void Backup::backupPresets()
{
    for (int row = 0; row < m_presetSlots.size(); ++row) {
        const int number = row + 1;
        bool done = false;
        if (m_presetSlots[row] == SlotState::Used) {
            done = backupPreset(number, m_presetNames[row]);
            // Advances after a failure too, so that the steps add up to the total given at the
            // start.
            advanceSteps();
        } else if (m_presetSlots[row] == SlotState::Empty) {
            done = removeStale(presetPath(number));
        }
        // A slot whose info never came may hold a preset: its older file stays.
        m_failedPresets += done ? 0 : 1;
    }
}

// The values can only be read from the preset in use, so the module loads the preset first, the
// dock reads its parameters, and these are then written to the file.
bool Backup::backupPreset(int number, const QString &name)
{
    appendLine(tr("Backup preset %1").arg(number));
    if (!m_dock->isConnected()) {
        return false;
    }
    // Started before the request, so that the time spent waiting for the answer counts towards the
    // settling time: after 150 ms only 50 ms are left.
    QElapsedTimer clock;
    clock.start();
    const bool loaded =
        m_store->sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(number - 1)));
    waitUntil([this] { return !m_dock->isConnected(); }, PresetSettleMs - int(clock.elapsed()), 1);
    if (!loaded) {
        return false; // the values read now could be another preset's
    }
    m_dock->reloadParams();
    // The connection may have been lost during the reload. Writing now could put values of the
    // preset loaded before into this file.
    if (!m_dock->isConnected()) {
        return false;
    }
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        return warn(m_dock->dialogParent(), tr("Save"), tr("Cannot open file"));
    }
    file.store(*m_dock, name);
    if (file.commit() != PresetFile::Ok) {
        return warn(m_dock->dialogParent(), tr("Save"), tr("Cannot write file"));
    }
    return true;
}

void Backup::backupImages()
{
    for (int slot = 1; slot < m_imageSlots.size(); ++slot) {
        // A slot not read may hold an image: its older file stays.
        bool done = false;
        if (m_imageSlots[slot] == SlotState::Used) {
            done = backupImage(slot);
            advanceSteps();
        } else if (m_imageSlots[slot] == SlotState::Empty) {
            done = removeStale(imagePath(slot));
        }
        m_failedImages += done ? 0 : 1;
    }
}

bool Backup::backupImage(int slot)
{
    appendLine(tr("Backup image %1").arg(slot));
    // The order matters: the image data are asked for only after the slot was read. All three
    // failures end with the same log line.
    if (!m_dock->isConnected() || !m_memory->readSlot(slot) || !m_memory->imageData(slot)) {
        appendLine(tr("Resource read timeout"));
        return false;
    }
    // Fetched after readSlot(), together with the data it describes; its size tells how many bytes
    // to take.
    const ResourceSlotEntry entry = m_memory->entry(slot);
    ImageBackupFile file;
    file.name = QString::fromLatin1(entry.name);
    file.type = entry.type;
    file.width = entry.width;
    file.height = entry.height;
    file.extra = entry.extra;
    // QByteArray copies the bytes, so the file object does not depend on the memory's buffer.
    file.data =
        QByteArray(reinterpret_cast<const char *>(m_memory->imageData(slot)), int(entry.size));
    if (!file.write(imagePath(slot))) {
        return warn(nullptr, tr("Save"), tr("Cannot save image file"));
    }
    return true;
}

void Backup::reportBackup()
{
    // Tested before the counts, which after a lost connection say little about the slots
    // themselves. A connection opened since then does not count as the same one.
    if (!m_dock->isConnectedSince(m_serial)) {
        m_outcome = Outcome::Failed;
        warn(m_dock->dialogParent(), tr("Backup"),
             tr("Backup incomplete: the Orvane was disconnected before the backup ended."));
        return;
    }
    if (m_failedPresets == 0 && m_failedImages == 0) {
        m_outcome = Outcome::Complete;
        prompts()->information(m_dock->dialogParent(), tr("Backup"), tr("Backup complete"),
                               Prompts::Ok, Prompts::NoButton);
        return;
    }
    m_outcome = Outcome::Incomplete;
    warn(m_dock->dialogParent(), tr("Backup"),
         tr("Backup incomplete. Presets not backed up: %1, images not backed up: %2.")
             .arg(m_failedPresets)
             .arg(m_failedImages));
}

// --- Restore ---

void Backup::loadAll()
{
    const OperationGuard guard(m_dock->operationGate());
    // Must come first: restoreImages() clears the slots in the same resource memory and would
    // overwrite unsaved edits there.
    if (!settleResourceEdits(guard)) {
        return;
    }
    if (!chooseFolder(guard)) {
        return;
    }
    // Restoring empties every slot that has no file: a folder without a backup would
    // wipe the module.
    if (!holdsBackup()) {
        // Called here only to name the files in the message. This branch returns, so the call
        // further down does not count them a second time.
        noteFilesOutside();
        const QStringList outside = unrestoredFiles();
        const QString folder = QDir::toNativeSeparators(m_folder);
        warn(m_dock->dialogParent(), tr("Restore"),
             outside.isEmpty()
                 ? tr("No backup in %1: it holds no preset (.evp) or image (.evi) files.")
                       .arg(folder)
                 : tr("Nothing in %1 fits this module: it holds only files for slots the "
                      "module does not have (%2).")
                       .arg(folder, outside.join(QLatin1String(", "))));
        return;
    }
    if (!confirmRestore() || !m_dock->isConnected()) {
        return;
    }
    noteFilesOutside();
    restorePresets();
    // The result is kept for the report, because a failed save concerns all images and not a
    // single slot.
    const int saved = restoreImages();
    m_store->announceReplacedValues();
    // The module now uses the last preset restored; the editor follows it.
    m_dock->reloadParams();
    reportRestore(saved);
}

bool Backup::confirmRestore()
{
    return prompts()->question(m_dock->dialogParent(), tr("Restore"),
                               tr("Restoring the backup in %1 replaces every preset slot and "
                                  "image on the module. Continue?")
                                   .arg(QDir::toNativeSeparators(m_folder)),
                               Prompts::Yes | Prompts::No, Prompts::No)
           == Prompts::Yes;
}

// One file for a slot the module has is enough. Files with higher numbers do not count, since
// restoring them is impossible and every slot would be emptied.
bool Backup::holdsBackup() const
{
    for (int number = 1; number <= m_store->slotCount(); ++number) {
        if (QFileInfo::exists(presetPath(number))) {
            return true;
        }
    }
    for (int slot = 1; slot < imageSlotLimit(); ++slot) {
        if (QFileInfo::exists(imagePath(slot))) {
            return true;
        }
    }
    return false;
}

// Finds files that carry a backup name but a number this module has no slot for, and counts them
// as not restored. The loops over the slots would never come across them.
void Backup::noteFilesOutside()
{
    // The names a backup writes: the number in decimal without padding.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:preset(\\d{1,18})\\.evp|image(\\d{1,18})\\.evi)$"));
    // At most 18 digits are matched, which always fit a qint64, so the conversion below cannot
    // overflow.
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) {
            continue;
        }
        // Only one of the two groups can match; the other one is empty.
        const bool preset = !match.captured(1).isEmpty();
        const QString digits = match.captured(preset ? 1 : 2);
        // presetPath() never writes preset07.evp, so such a file is not part of a backup. A single
        // 0 passes and is noted below as out of range.
        if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
            continue;
        }
        const qint64 number = digits.toLongLong();
        if (preset && (number < 1 || number > m_store->slotCount())) {
            m_unrestoredPresets << number;
            // Presets run from 1 up to and including slotCount(). Images end one below the limit,
            // as slot 0 takes an entry: with 128 entries image127.evi fits and image128.evi is
            // noted.
            ++m_failedPresets;
        } else if (!preset && (number < 1 || number >= imageSlotLimit())) {
            m_unrestoredImages << number;
            ++m_failedImages;
        }
    }
}

// Presets come first, then images, each sorted by number, so that preset2 stands before preset10.
// The numbers are passed by value, so sorting leaves the members as they are.
QStringList Backup::unrestoredFiles() const
{
    const auto names = [](QVector<qint64> numbers, const QString &pattern) {
        std::sort(numbers.begin(), numbers.end());
        QStringList files;
        for (qint64 number : qAsConst(numbers)) {
            files << pattern.arg(number);
        }
        return files;
    };
    return names(m_unrestoredPresets, QStringLiteral("preset%1.evp"))
           + names(m_unrestoredImages, QStringLiteral("image%1.evi"));
}

void Backup::restorePresets()
{
    const int count = m_store->slotCount();
    for (int number = 1; number <= count; ++number) {
        bool done = false;
        if (QFileInfo::exists(presetPath(number))) {
            done = restorePreset(number);
            if (!done) {
                m_unrestoredPresets << number;
            }
        } else {
            // A slot without a file is erased, so that the module ends up like the folder. If that
            // fails it is only counted: there is no file to name.
            done = m_store->sendAwaited(Requests::presetSlot(Msg::PresetErase, uint16_t(number - 1)));
        }
        m_failedPresets += done ? 0 : 1;
    }
}

// Returns true only when the module has confirmed the store request. The values must be applied
// before it, because the request itself carries just the slot and the name.
bool Backup::restorePreset(int number)
{
    appendLine(tr("Restore preset %1").arg(number));
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        return warn(m_dock->dialogParent(), tr("Load"), tr("Cannot open file"));
    }
    const QString name = file.name(tr("Preset %1").arg(number));
    // Stored, it would show as an empty slot and be left out of the next backup.
    if (PresetSlotList::readsAsEmpty(name)) {
        appendLine(
            tr("Preset %1 not restored: %2").arg(number).arg(PresetSlotList::emptyNameReason()));
        return false;
    }
    file.apply(m_dock);
    // The module stores the settings it now uses, those of the file.
    return m_store->sendAwaited(Requests::presetStore(uint16_t(number - 1), name.toLatin1()));
}

// Changes all slots in the resource memory first and saves them once at the end. The result is
// that of the save; single images that failed are found in the counts.
int Backup::restoreImages()
{
    if (m_memory->memorySize() == 0) {
        // No resource memory to put them in: every image file stays unrestored.
        for (int slot = 1; slot < imageSlotLimit(); ++slot) {
            if (QFileInfo::exists(imagePath(slot))) {
                m_unrestoredImages << slot;
                ++m_failedImages;
            }
        }
        // There was nothing to save, so this is no save error; the counts alone make the report
        // say incomplete.
        return ResourceMemory::Saved;
    }
    // Without a table the loop below would have no slots to fill.
    if (m_memory->count() == 0) {
        m_memory->format(ResourceMemory::CreatedTableEntries);
    }
    for (int slot = 1; slot < m_memory->count(); ++slot) {
        // Cleared before the file is looked at, so a slot whose file is missing or cannot be read
        // does not keep its old image.
        m_memory->clearSlot(slot);
        if (QFileInfo::exists(imagePath(slot)) && !restoreImage(slot)) {
            m_unrestoredImages << slot;
            ++m_failedImages;
        }
    }
    return saveResources();
}

bool Backup::restoreImage(int slot)
{
    appendLine(tr("Restore image %1").arg(slot));
    ImageBackupFile file;
    switch (file.read(imagePath(slot))) {
    case ImageBackupFile::ReadResult::CannotOpen:
        return warn(nullptr, tr("Restore"), tr("Cannot open image file"));
    case ImageBackupFile::ReadResult::Damaged:
        return warn(nullptr, tr("Restore"),
                    tr("The image file %1 is damaged and was not restored.")
                        .arg(QDir::toNativeSeparators(imagePath(slot))));
    case ImageBackupFile::ReadResult::Read:
        break;
    }
    // A refusal by setSlot() shows no message of its own; the caller counts it and the report
    // names the file.
    return m_memory->setSlot(
        slot, file.type, file.width, file.height, file.extra, file.name.toLatin1(),
        reinterpret_cast<const uint8_t *>(file.data.constData()), file.data.size());
}

// Callers compare the result with ResourceMemory::Saved and show any other value as an error
// number.
int Backup::saveResources()
{
    return m_memory->save(m_saveProgress);
}

// Goes from the gravest result to the mildest: connection lost, save failed, single slots failed,
// complete. Only the first that applies is shown.
void Backup::reportRestore(int saved)
{
    if (!m_dock->isConnectedSince(m_serial)) {
        m_outcome = Outcome::Failed;
        warn(m_dock->dialogParent(), tr("Restore"),
             tr("Restore incomplete: the Orvane was disconnected before the restore ended."));
        return;
    }
    if (saved != ResourceMemory::Saved) {
        m_outcome = Outcome::Failed;
        prompts()->critical(m_dock->dialogParent(), tr("Restore"),
                            tr("Restore error %1").arg(saved), Prompts::Ok,
                            Prompts::NoButton);
    } else if (m_failedPresets > 0 || m_failedImages > 0) {
        m_outcome = Outcome::Incomplete;
        QString text =
            tr("Restore incomplete. Presets not restored: %1, images not restored: %2.")
                .arg(m_failedPresets)
                .arg(m_failedImages);
        const QStringList files = unrestoredFiles();
        // Empty when only erasing failed, as those slots have no file; the counts then stand
        // alone.
        if (!files.isEmpty()) {
            text += QLatin1Char(' ') + tr("Not restored: %1.").arg(files.join(QLatin1String(", ")));
        }
        warn(m_dock->dialogParent(), tr("Restore"), text);
    } else {
        m_outcome = Outcome::Complete;
        prompts()->information(m_dock->dialogParent(), tr("Restore"), tr("Restore complete"),
                               Prompts::Ok, Prompts::NoButton);
    }
}
