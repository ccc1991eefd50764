/*
 * Copies the used preset and image slots of the module into a folder, and holds the helpers a
 * restore shares: paths, misses, counts and the end text. saveAll first finds the state of each
 * slot, and that state decides what follows: a used slot is read and written, an empty one loses
 * its older file, one not read is recorded as a miss. Reading a preset means loading it in the
 * module, so the hosts' values are snapshotted before the first load and put back after the last
 * image. A slot that fails does not stop the others; the report at the end draws on the misses
 * gathered.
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
#include <QFileInfo>
#include <QVector>

#include <algorithm>

namespace
{
constexpr int ListWaitMs = 1000;
} // namespace

// The module is used at once and must outlive this object, which owns none of its pointers. Both
// progress pointers may be null.
Backup::Backup(Module *module, ProgressReport *saveProgress)
    : m_module(module)
    , m_saveProgress(saveProgress)
    , m_store(module->presetStore())
    , m_memory(&module->resourceMemory())
{
}

bool Backup::chooseFolder(const OperationGuard &guard)
{
    // A slot list already set in the store also refuses the operation: readPresetSlots sets its
    // own there and leaves null behind.
    if (!guard || m_store->slotList() || !m_module->isConnected() ||
        m_module->activeViewHost() <= 0) {
        return false;
    }
    // Taken before the dialog opens: a reconnect while it is open passes the isConnected check
    // below, but the report still sees that the connection is another one.
    m_serial = m_module->connectionSerial();
    m_folder = prompts()->getExistingDirectory(m_module->dialogParent(), tr("Backup folder"),
                                               lastUsedFolder());
    if (m_folder.isEmpty()) {
        return false;
    }
    // Remembers the parent, so that after choosing /a/b the next dialog starts in /a, beside the
    // backup and not inside it.
    lastUsedFolder() = QFileInfo(m_folder).path();
    return m_module->isConnected();
}

QString Backup::presetPath(int number) const
{
    return m_folder + QStringLiteral("/preset%1.evp").arg(number);
}

QString Backup::imagePath(int slot) const
{
    return m_folder + QStringLiteral("/image%1.evi").arg(slot);
}

QString Backup::presetName(qint64 number)
{
    return QStringLiteral("preset%1.evp").arg(number);
}

QString Backup::imageName(qint64 slot)
{
    return QStringLiteral("image%1.evi").arg(slot);
}

bool Backup::removeStale(const QString &path) const
{
    // A path without a file counts as removed, so an empty slot that never had a backup is no
    // miss.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

int Backup::tableEntries() const
{
    // An unformatted memory gets the table of 128 entries a restore creates.
    return m_memory->count() > 0 ? m_memory->count() : int(ResourceMemory::CreatedTableEntries);
}

// The number is 64 bits wide because a restore also records files for slots the module lacks, with
// up to 18 digits in their names. The counter decides the outcome and the list gives the lines of
// the end box, so both grow together.
void Backup::missPreset(qint64 number, const QString &reason)
{
    ++m_failedPresets;
    m_misses.append({false, number, presetName(number), reason});
}

void Backup::missImage(qint64 slot, const QString &reason)
{
    ++m_failedImages;
    m_misses.append({true, slot, imageName(slot), reason});
}

QString Backup::backupCounts() const
{
    // The folder goes in last: a path that itself contains %1 would otherwise have a count put
    // into it.
    return tr("%1 presets and %2 images backed up into %3.")
        .arg(m_donePresets)
        .arg(m_doneImages)
        .arg(QDir::toNativeSeparators(m_folder));
}

QString Backup::restoreCounts() const
{
    return tr("%1 presets and %2 images restored from %3.")
        .arg(m_donePresets)
        .arg(m_doneImages)
        .arg(QDir::toNativeSeparators(m_folder));
}

QString Backup::endText(const QString &head) const
{
    // Sorts a copy, presets before images and then by number; misses with the same number keep the
    // order they were recorded in.
    QVector<Miss> misses = m_misses;
    std::stable_sort(misses.begin(), misses.end(), [](const Miss &a, const Miss &b) {
        return a.image != b.image ? b.image : a.number < b.number;
    });
    // Files in a row that failed for the same reason share a line.
    QString text = head;
    // Only neighbours are joined: presets 3 and 4 with one reason share a line, but if 4 has
    // another reason, 3 and 5 get a line each even when theirs is the same.
    for (int first = 0; first < misses.size();) {
        QStringList names;
        int next = first;
        while (next < misses.size() && misses[next].reason == misses[first].reason) {
            names << misses[next++].name;
        }
        // The two-argument arg fills both places at once, so a percent sign in a name or reason is
        // not taken for a place to fill.
        text += QLatin1Char('\n') +
                tr("%1: %2").arg(names.join(QLatin1String(", ")), misses[first].reason);
        first = next;
    }
    return text;
}

bool Backup::settleResourceEdits(const OperationGuard &guard)
{
    // No question is asked here: a guard that was not obtained gives false, a memory without
    // changes gives true.
    if (!guard || !m_memory->isModified()) {
        return bool(guard);
    }
    const auto answer = prompts()->question(
        m_module->dialogParent(), tr("Resources"),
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
        prompts()->critical(m_module->dialogParent(), tr("Resource"),
                            tr("Save falied with code %1").arg(saved), Prompts::Ok,
                            Prompts::NoButton);
        return false;
    }
    return true;
}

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

Backup::EditingHold::EditingHold(Module *module, const QString &reason)
    : m_module(module)
{
    m_module->holdEditing(reason);
}

Backup::EditingHold::~EditingHold()
{
    // Runs on every way out of the scope. In saveAll that is after the values are put back and the
    // end box is closed, and before the operation guard, declared earlier, is destroyed.
    m_module->releaseEditing();
}

void Backup::saveAll()
{
    const OperationGuard guard(m_module->operationGate());
    // A backup takes what the module holds, never edits of the model it does not have.
    if (!settleResourceEdits(guard)) {
        return;
    }
    if (!chooseFolder(guard)) {
        return;
    }
    readPresetSlots();
    readImageSlots();
    // The question can stay open for long, so the connection is checked again. Up to here no
    // backup file has been touched and no preset loaded, so leaving needs no cleanup.
    if (!confirmReplacing() || !m_module->isConnected()) {
        return;
    }
    const EditingHold hold(m_module, tr("A backup reads every preset of the Orvane: the "
                                        "settings can be edited again once it has ended."));
    // Backing up loads every preset; every host's values go back at the end as they are now.
    m_module->reloadAllHosts();
    // The snapshot must follow the reload and come before backupPresets, whose loads replace the
    // values it keeps.
    m_before.take(*m_module);
    m_hostNames = m_module->configurationNames();

    if (m_stepProgress) {
        // One step for each used slot, done or failed: 12 used presets and 5 used images make 17.
        // Empty slots and slots not read take no step.
        m_stepProgress->start(
            int(m_presetSlots.count(SlotState::Used) + m_imageSlots.count(SlotState::Used)));
    }
    backupPresets();
    backupImages();
    if (m_stepProgress) {
        m_stepProgress->finish();
    }
    putBackValues();
    reportBackup();
}

void Backup::putBackValues()
{
    // Nothing was loaded: the module uses what it used.
    if (!m_presetSlots.contains(SlotState::Used)) {
        return;
    }
    // The values are read again first, since the comparison with the snapshot needs what the
    // module holds now, after the loads.
    const bool readBack = m_module->isConnectedSince(m_serial) && m_module->reloadAllHosts();
    // Worked out before anything is put back, so that the hosts can still be named if the
    // connection breaks on the way.
    QVector<int> owed = m_before.differing(*m_module);
    if (m_module->isConnectedSince(m_serial)) {
        // Values not read back whole may hide a difference: then every one goes back.
        m_before.putBack(m_module, !readBack);
        m_module->reloadParams();
        // Checked once more after sending: on a connection lost meanwhile it is not known what
        // arrived, and the owed hosts are reported.
        if (m_module->isConnectedSince(m_serial)) {
            return;
        }
    }
    if (!readBack) {
        // What the loads changed is not known: any host may differ.
        owed.clear();
        for (int host = 0; host < m_before.hostCount(); ++host) {
            owed << host;
        }
    }
    for (int host : qAsConst(owed)) {
        // A host without a name is given by its index, counted from 0.
        m_notPutBack << (host < m_hostNames.size() && !m_hostNames[host].isEmpty()
                             ? m_hostNames[host]
                             : tr("host %1").arg(host));
    }
}

void Backup::readPresetSlots()
{
    PresetSlotList list(m_module, m_store->presetsWord());
    // The store points at a local object from here on, so the pointer must be cleared before this
    // method returns.
    m_store->setSlotList(&list);
    list.refresh();
    waitUntil([&] { return list.listComplete() || !m_module->isConnected(); }, ListWaitMs, 1);
    m_store->setSlotList(nullptr);
    // The rows are taken as they stand, however the wait ended: a slot whose info is still absent
    // becomes NotRead. States and names grow together, row 0 belonging to preset1.evp.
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
        appendLine(logText("Resource memory: the slot table did not arrive whole, the slots not "
                           "read are not backed up"));
        // Without the table nothing is known of any slot.
        if (m_memory->count() == 0) {
            // With a created table of 128 entries, slots 1 to 127 each end as a miss and their
            // older files stay.
            m_imageSlots.fill(SlotState::NotRead, tableEntries());
            return;
        }
    }
    const int count = m_memory->count();
    // Slot 0 keeps Empty and is passed over by the loops, which start at 1.
    m_imageSlots.fill(SlotState::Empty, count);
    for (int slot = 1; slot < count; ++slot) {
        m_imageSlots[slot] = !m_memory->isEntryKnown(slot)     ? SlotState::NotRead
                             : m_memory->entry(slot).isEmpty() ? SlotState::Empty
                                                               : SlotState::Used;
    }
}

bool Backup::confirmReplacing()
{
    int replaced = 0;
    int deleted = 0;
    const auto count = [&](SlotState state, const QString &path) {
        // Counts just what the backup will touch: files of slots not read stay. With files for
        // used slots 1 and 2 and empty slot 3, the question says 2 replaced and 1 deleted.
        if (state != SlotState::NotRead && QFileInfo(path).isFile()) {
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
    return prompts()->question(m_module->dialogParent(), tr("Backup"),
                               tr("This backup replaces %1 and deletes %2 files of an earlier "
                                  "backup in %3. Continue?")
                                   .arg(replaced)
                                   .arg(deleted)
                                   .arg(QDir::toNativeSeparators(m_folder)),
                               Prompts::Yes | Prompts::No, Prompts::No) == Prompts::Yes;
}

void Backup::backupPresets()
{
    for (int row = 0; row < m_presetSlots.size(); ++row) {
        const int number = row + 1;
        if (m_presetSlots[row] == SlotState::Used) {
            m_donePresets += backupPreset(number, m_presetNames[row]) ? 1 : 0;
            advanceSteps();
        } else if (m_presetSlots[row] == SlotState::NotRead) {
            // A slot whose info never came may hold a preset: its older file stays.
            missPreset(number, tr("the Orvane did not tell what its slot holds"));
        } else if (!removeStale(presetPath(number))) {
            missPreset(number, tr("its slot is empty, and the file of an earlier backup "
                                  "could not be deleted"));
        }
    }
}

bool Backup::backupPreset(int number, const QString &name)
{
    appendLine(logText("Backup preset %1").arg(number));
    // After a disconnect the remaining used presets end here without a load being sent, though
    // each still advances the progress.
    if (!m_module->isConnected()) {
        missPreset(number, tr("the Orvane was disconnected"));
        return false;
    }
    // The module answers once it uses the preset: the values asked for after its answer
    // are the preset's.
    const bool loaded =
        m_store->sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(number - 1)));
    if (!loaded) {
        // The values read now could be another preset's.
        missPreset(number, tr("the Orvane did not confirm loading the preset"));
        return false;
    }
    m_module->reloadParams();
    // A connection lost during the reload may leave values of the preset before, which must not be
    // stored under this number.
    if (!m_module->isConnected()) {
        missPreset(number, tr("the Orvane was disconnected"));
        return false;
    }
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        missPreset(number, tr("Cannot open file"));
        return false;
    }
    file.store(*m_module, name);
    // It counts once it is on the disk as meant; an older file stays until then.
    if (file.commit(true) != PresetFile::Ok) {
        missPreset(number, file.errorText());
        return false;
    }
    return true;
}

void Backup::backupImages()
{
    for (int slot = 1; slot < m_imageSlots.size(); ++slot) {
        if (m_imageSlots[slot] == SlotState::Used) {
            m_doneImages += backupImage(slot) ? 1 : 0;
            advanceSteps();
        } else if (m_imageSlots[slot] == SlotState::NotRead) {
            // A slot not read may hold an image: its older file stays.
            missImage(slot, tr("its entry of the slot table did not arrive"));
        } else if (!removeStale(imagePath(slot))) {
            missImage(slot, tr("its slot is empty, and the file of an earlier backup could "
                               "not be deleted"));
        }
    }
}

bool Backup::backupImage(int slot)
{
    appendLine(logText("Backup image %1").arg(slot));
    // The order matters: the slot is read before its data is asked for, and a null pointer ends
    // here because the bytes are copied from it below.
    if (!m_module->isConnected() || !m_memory->readSlot(slot) || !m_memory->imageData(slot)) {
        appendLine(logText("Resource read timeout"));
        missImage(slot, tr("the image could not be read from the Orvane"));
        return false;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    ImageBackupFile file;
    // Latin-1 both ways: a restore turns the name back with toLatin1.
    file.name = QString::fromLatin1(entry.name);
    file.type = entry.type;
    file.width = entry.width;
    file.height = entry.height;
    file.extra = entry.extra;
    // QByteArray makes its own copy, so the file does not depend on the memory's buffer.
    file.data =
        QByteArray(reinterpret_cast<const char *>(m_memory->imageData(slot)), int(entry.size));
    QString error;
    if (!file.write(imagePath(slot), &error, true)) {
        missImage(slot, error);
        return false;
    }
    return true;
}

void Backup::reportBackup()
{
    // Comes before the counters: even with every file written, a lost connection makes the outcome
    // Failed. The host names are added only when putBackValues left some.
    if (!m_module->isConnectedSince(m_serial)) {
        m_outcome = Outcome::Failed;
        QString text =
            tr("Backup incomplete: the Orvane was disconnected before the backup ended.");
        if (!m_notPutBack.isEmpty()) {
            text += QLatin1Char('\n') +
                    tr("The settings it had before the backup could not be put back: the "
                       "values of %1.")
                        .arg(m_notPutBack.join(QLatin1String(", ")));
        }
        warn(m_module->dialogParent(), tr("Backup"), text);
        return;
    }
    announceLine(backupCounts());
    // The counters also include slots that were not read and older files that could not be
    // deleted, so Complete means the folder matches the slots as they were found.
    if (m_failedPresets == 0 && m_failedImages == 0) {
        m_outcome = Outcome::Complete;
        prompts()->information(m_module->dialogParent(), tr("Backup"),
                               tr("Backup complete") + QLatin1Char('\n') + backupCounts(),
                               Prompts::Ok, Prompts::NoButton);
        return;
    }
    m_outcome = Outcome::Incomplete;
    warn(m_module->dialogParent(), tr("Backup"),
         endText(tr("Backup incomplete. Presets not backed up: %1, images not backed up: %2.")
                     .arg(m_failedPresets)
                     .arg(m_failedImages)));
}
