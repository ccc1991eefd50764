// Restore: every file of the folder is read and checked before anything reaches the module.
#include "presets/backup.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "link/requests.h"
#include "presets/presetfile.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"
#include "resources/resourcememory.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
int64_t roundUp(int64_t bytes, int64_t unit)
{
    return unit > 0 ? (bytes + unit - 1) / unit * unit : bytes;
}
} // namespace

void Backup::loadAll()
{
    const OperationGuard guard(m_module->operationGate());
    if (!settleResourceEdits(guard)) {
        return;
    }
    if (!chooseFolder(guard)) {
        return;
    }
    // Restoring empties every slot that has no file: a folder without a backup would
    // wipe the module.
    noteFilesOutside();
    if (!holdsBackup() && m_misses.isEmpty()) {
        warn(m_module->dialogParent(), tr("Restore"),
             tr("No backup in %1: it holds no preset (.evp) or image (.evi) files.")
                 .arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    // A file that fails its check leaves its slot as it is; a folder of which nothing
    // passes changes nothing at all.
    if (!checkFolder()) {
        refuseFolder();
        return;
    }
    if (!confirmRestore() || !m_module->isConnected()) {
        return;
    }
    const EditingHold hold(m_module, tr("A restore puts a backup into the Orvane: the settings "
                                        "can be edited again once it has ended."));
    restorePresets();
    const int saved = restoreImages();
    countPresetReplies();
    m_store->announceReplacedValues();
    // The module now uses the last preset restored; the editor follows it.
    m_module->reloadParams();
    reportRestore(saved);
}

bool Backup::confirmRestore()
{
    return prompts()->question(m_module->dialogParent(), tr("Restore"),
                               tr("Restoring the backup in %1 replaces every preset slot and "
                                  "image on the module. Continue?")
                                   .arg(QDir::toNativeSeparators(m_folder)),
                               Prompts::Yes | Prompts::No, Prompts::No) == Prompts::Yes;
}

void Backup::refuseFolder()
{
    m_outcome = Outcome::Failed;
    warn(m_module->dialogParent(), tr("Restore"),
         endText(tr("Nothing in %1 was restored: no file in it can be put back into this "
                    "Orvane.")
                     .arg(QDir::toNativeSeparators(m_folder))));
}

bool Backup::holdsBackup() const
{
    for (int number = 1; number <= m_store->slotCount(); ++number) {
        if (QFileInfo::exists(presetPath(number))) {
            return true;
        }
    }
    for (int slot = 1; slot < tableEntries(); ++slot) {
        if (QFileInfo::exists(imagePath(slot))) {
            return true;
        }
    }
    return false;
}

void Backup::noteFilesOutside()
{
    // The names a backup writes: the number in decimal without padding.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:preset(\\d{1,18})\\.evp|image(\\d{1,18})\\.evi)$"));
    const QStringList names = QDir(m_folder).entryList(QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) {
            continue;
        }
        const bool preset = !match.captured(1).isEmpty();
        const QString digits = match.captured(preset ? 1 : 2);
        if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
            continue;
        }
        const qint64 number = digits.toLongLong();
        if (preset && (number < 1 || number > m_store->slotCount())) {
            missPreset(number, tr("the Orvane has no preset slot %1").arg(number));
        } else if (!preset && (number < 1 || number >= tableEntries())) {
            missImage(number, tr("the slot table has no slot %1").arg(number));
        }
    }
}

bool Backup::checkFolder()
{
    bool anyPassed = false;
    m_presetFiles.fill(FileState::None, m_store->slotCount() + 1);
    for (int number = 1; number <= m_store->slotCount(); ++number) {
        if (QFileInfo::exists(presetPath(number))) {
            const bool passed = checkPreset(number);
            m_presetFiles[number] = passed ? FileState::Passed : FileState::Failed;
            anyPassed = anyPassed || passed;
        }
    }
    // The images that pass are kept: together they never take more than the memory holds.
    qint64 room =
        m_memory->memorySize() -
        roundUp(qint64(tableEntries()) * ResourceMemory::EntrySize, m_memory->sectorSize());
    m_imageFiles.fill(FileState::None, tableEntries());
    for (int slot = 1; slot < tableEntries(); ++slot) {
        if (QFileInfo::exists(imagePath(slot))) {
            const bool passed = checkImage(slot, &room);
            m_imageFiles[slot] = passed ? FileState::Passed : FileState::Failed;
            anyPassed = anyPassed || passed;
        }
    }
    return anyPassed;
}

// The check a preset file's load makes, and a name the module stores as it is.
bool Backup::checkPreset(int number)
{
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        missPreset(number, tr("the file cannot be read as a preset file"));
        return false;
    }
    if (!file.holdsValuesFor(*m_module)) {
        missPreset(number, tr("the file holds no value of this Orvane's parameters"));
        return false;
    }
    // Stored, it would show as an empty slot and be left out of the next backup.
    if (PresetSlotList::readsAsEmpty(file.name(tr("Preset %1").arg(number)))) {
        missPreset(number, PresetSlotList::emptyNameReason());
        return false;
    }
    return true;
}

// An image file decodes whole, and its image fits the memory beside those before it.
bool Backup::checkImage(int slot, qint64 *room)
{
    if (m_memory->memorySize() == 0) {
        missImage(slot, tr("the Orvane has no resource memory"));
        return false;
    }
    // A table that did not come whole may name images the program does not know of, or be
    // a table of another size than the one a format would make.
    if (!m_memory->isTableWhole()) {
        missImage(slot, tr("the Orvane's slot table did not arrive whole"));
        return false;
    }
    ImageBackupFile file;
    switch (file.read(imagePath(slot))) {
    case ImageBackupFile::ReadResult::CannotOpen:
        missImage(slot, tr("Cannot open image file"));
        return false;
    case ImageBackupFile::ReadResult::Damaged:
        missImage(slot, tr("the file is damaged"));
        return false;
    case ImageBackupFile::ReadResult::Read:
        break;
    }
    const qint64 needed = roundUp(file.data.size(), m_memory->sectorSize());
    if (needed > *room) {
        missImage(slot, tr("its %1 bytes do not fit the resource memory beside the images "
                           "before it")
                            .arg(file.data.size()));
        return false;
    }
    *room -= needed;
    m_images[slot] = std::move(file);
    return true;
}

// The module handles the presets' values, stores and erases in the order they are sent: they
// go at once, and their replies are counted once the images are written too, so that the
// link carries the presets while the module works on its flash.
void Backup::restorePresets()
{
    for (int number = 1; number < m_presetFiles.size(); ++number) {
        switch (m_presetFiles[number]) {
        case FileState::Failed:
            break; // its slot stays as it is
        case FileState::Passed:
            m_donePresets += restorePreset(number) ? 1 : 0;
            break;
        case FileState::None:
            if (!m_store->sendCounted(Requests::presetSlot(Msg::PresetErase, uint16_t(number - 1)),
                                      {Msg::PresetErased, number - 1})) {
                missErase(number);
            }
            break;
        }
    }
}

void Backup::missErase(int number)
{
    ++m_failedPresets;
    m_misses.append({false, number, tr("preset slot %1").arg(number),
                     tr("the Orvane did not confirm emptying it")});
}

void Backup::countPresetReplies()
{
    for (const PresetStore::Reply &reply : m_store->waitForSent()) {
        if (reply.code == Msg::PresetErased) {
            missErase(reply.slot + 1);
        } else {
            missPreset(reply.slot + 1, tr("the Orvane did not confirm storing it"));
        }
    }
}

bool Backup::restorePreset(int number)
{
    appendLine(logText("Restore preset %1").arg(number));
    PresetFile file(presetPath(number));
    // Read again: a file changed since its check is not restored.
    if (file.open() != PresetFile::Ok || !file.holdsValuesFor(*m_module)) {
        missPreset(number, tr("the file changed since it was checked"));
        return false;
    }
    const QString name = file.name(tr("Preset %1").arg(number));
    file.apply(m_module);
    // The module stores the settings it now uses, those of the file.
    if (!m_store->sendCounted(Requests::presetStore(uint16_t(number - 1), name.toLatin1()),
                              {Msg::PresetStored, number - 1})) {
        missPreset(number, tr("the Orvane did not confirm storing it"));
        return false;
    }
    return true;
}

int Backup::restoreImages()
{
    if (m_memory->memorySize() == 0) {
        return ResourceMemory::Saved; // every image file failed its check
    }
    if (!m_memory->isTableWhole()) {
        // Emptying the slots without a file would drop images the table did not show.
        ++m_failedImages;
        m_misses.append({true, 0, tr("image slots"),
                         tr("the Orvane's slot table did not arrive whole: no image slot was "
                            "changed")});
        return ResourceMemory::Saved;
    }
    if (m_memory->count() == 0) {
        m_memory->format(tableEntries());
    }
    for (int slot = 1; slot < m_memory->count() && slot < m_imageFiles.size(); ++slot) {
        if (m_imageFiles[slot] == FileState::Failed) {
            continue; // its slot stays as it is
        }
        m_memory->clearSlot(slot);
        const auto image = m_images.find(slot);
        if (image == m_images.end()) {
            continue;
        }
        appendLine(logText("Restore image %1").arg(slot));
        const ImageBackupFile &file = image->second;
        if (!m_memory->setSlot(
                slot, file.type, file.width, file.height, file.extra, file.name.toLatin1(),
                reinterpret_cast<const uint8_t *>(file.data.constData()), file.data.size())) {
            missImage(slot, tr("the resource memory did not take it"));
        } else {
            ++m_doneImages; // on the module once the save below has succeeded
        }
    }
    m_images.clear();
    return saveResources();
}

int Backup::saveResources()
{
    return m_memory->save(m_saveProgress);
}

void Backup::reportRestore(int saved)
{
    if (!m_module->isConnectedSince(m_serial)) {
        m_outcome = Outcome::Failed;
        warn(m_module->dialogParent(), tr("Restore"),
             tr("Restore incomplete: the Orvane was disconnected before the restore ended."));
        return;
    }
    if (saved != ResourceMemory::Saved) {
        m_outcome = Outcome::Failed;
        prompts()->critical(m_module->dialogParent(), tr("Restore"),
                            tr("Restore error %1").arg(saved), Prompts::Ok, Prompts::NoButton);
    } else if (m_failedPresets > 0 || m_failedImages > 0) {
        m_outcome = Outcome::Incomplete;
        announceLine(restoreCounts());
        warn(m_module->dialogParent(), tr("Restore"),
             endText(tr("Restore incomplete. Presets not restored: %1, images not restored: %2.")
                         .arg(m_failedPresets)
                         .arg(m_failedImages)));
    } else {
        m_outcome = Outcome::Complete;
        announceLine(restoreCounts());
        prompts()->information(m_module->dialogParent(), tr("Restore"),
                               tr("Restore complete") + QLatin1Char('\n') + restoreCounts(),
                               Prompts::Ok, Prompts::NoButton);
    }
}
