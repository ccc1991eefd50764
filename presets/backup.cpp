#include "presets/backup.h"

#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "link/requests.h"
#include "link/usbdock.h"
#include "presets/imagebackupfile.h"
#include "presets/presetfile.h"
#include "presets/presetsmanager.h"
#include "presets/presetstore.h"
#include "resources/resourcememory.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVector>

namespace
{
constexpr int ListWaitMs = 1000;
// A loaded preset is given the time the dock's own reload after a load gives it.
constexpr int PresetSettleMs = 200;
} // namespace

Backup::Backup(UsbDock *dock)
    : m_dock(dock)
    , m_store(dock->presetStore())
    , m_memory(&dock->resourceMemory())
{
}

bool Backup::chooseFolder(const OperationGuard &guard)
{
    if (!guard || m_store->dialog() || !m_dock->isConnected() || m_dock->activeViewHost() <= 0) {
        return false;
    }
    m_folder = prompts()->getExistingDirectory(m_dock, tr("Backup folder"), lastUsedFolder());
    if (m_folder.isEmpty()) {
        return false;
    }
    lastUsedFolder() = QFileInfo(m_folder).path();
    return m_dock->isConnected();
}

QString Backup::presetPath(int number) const
{
    return m_folder + QStringLiteral("/preset%1.evp").arg(number);
}

QString Backup::imagePath(int slot) const
{
    return m_folder + QStringLiteral("/image%1.evi").arg(slot);
}

bool Backup::removeStale(const QString &path) const
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

int Backup::imageSlotLimit() const
{
    // An unformatted memory gets the table of 128 entries a restore creates.
    return m_memory->count() > 0 ? m_memory->count() : int(ResourceMemory::CreatedTableEntries);
}

bool Backup::warn(QWidget *parent, const QString &title, const QString &text)
{
    prompts()->warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

// --- Backup ---

void Backup::saveAll()
{
    const OperationGuard guard(m_dock->operationGate());
    if (!chooseFolder(guard)) {
        return;
    }
    // Backing up loads every preset; what the user has now goes back at the end.
    m_dock->reloadParams();
    PresetFile current;
    current.open();
    current.store(*m_dock);

    backupPresets();
    backupImages();
    if (m_dock->isConnected()) {
        current.apply(m_dock);
        m_dock->reloadParams();
    }
    reportBackup();
}

void Backup::backupPresets()
{
    PresetsManager list(m_dock, m_store->presetsWord());
    m_store->setDialog(&list);
    waitUntil([&] { return list.listComplete() || !m_dock->isConnected(); }, ListWaitMs, 1);
    for (int row = 0; row < list.slotCount(); ++row) {
        const int number = row + 1;
        bool done = false;
        if (list.slotUsed(row)) {
            done = backupPreset(number, list.slotName(row));
        } else if (list.slotKnown(row)) {
            done = removeStale(presetPath(number));
        }
        // A slot whose info never came may hold a preset: its older file stays.
        m_failedPresets += done ? 0 : 1;
    }
    m_store->setDialog(nullptr);
}

bool Backup::backupPreset(int number, const QString &name)
{
    appendLine(tr("Backup preset %1").arg(number));
    if (!m_dock->isConnected()) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const bool loaded =
        m_store->sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(number - 1)));
    waitUntil([this] { return !m_dock->isConnected(); }, PresetSettleMs - int(clock.elapsed()), 1);
    if (!loaded) {
        return false; // the values read now could be another preset's
    }
    m_dock->reloadParams();
    if (!m_dock->isConnected()) {
        return false;
    }
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        return warn(m_dock, tr("Save"), tr("Cannot open file"));
    }
    file.store(*m_dock, name);
    if (file.commit() != PresetFile::Ok) {
        return warn(m_dock, tr("Save"), tr("Cannot write file"));
    }
    return true;
}

void Backup::backupImages()
{
    if (!m_memory->isTableWhole()) {
        appendLine(tr("Resource memory: the slot table did not arrive whole, the slots not "
                      "read are not backed up"));
        // Without the table nothing is known of any slot: their older files stay.
        if (m_memory->count() == 0) {
            m_failedImages += imageSlotLimit() - 1;
            return;
        }
    }
    // Taken now: a connection that closes meanwhile empties the table.
    enum class SlotState { Empty, Used, NotRead };
    const int count = m_memory->count();
    QVector<SlotState> states(count, SlotState::Empty);
    for (int slot = 1; slot < count; ++slot) {
        states[slot] = !m_memory->isEntryKnown(slot)      ? SlotState::NotRead
                       : m_memory->entry(slot).isEmpty() ? SlotState::Empty
                                                         : SlotState::Used;
    }
    for (int slot = 1; slot < count; ++slot) {
        // A slot not read may hold an image: its older file stays.
        bool done = false;
        if (states[slot] == SlotState::Used) {
            done = backupImage(slot);
        } else if (states[slot] == SlotState::Empty) {
            done = removeStale(imagePath(slot));
        }
        m_failedImages += done ? 0 : 1;
    }
}

bool Backup::backupImage(int slot)
{
    appendLine(tr("Backup image %1").arg(slot));
    if (!m_dock->isConnected() || !m_memory->readSlot(slot) || !m_memory->imageData(slot)) {
        appendLine(tr("Resource read timeout"));
        return false;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    ImageBackupFile file;
    file.name = QString::fromLatin1(entry.name);
    file.type = entry.type;
    file.width = entry.width;
    file.height = entry.height;
    file.extra = entry.extra;
    file.data =
        QByteArray(reinterpret_cast<const char *>(m_memory->imageData(slot)), int(entry.size));
    if (!file.write(imagePath(slot))) {
        return warn(nullptr, tr("Save"), tr("Cannot save image file"));
    }
    return true;
}

void Backup::reportBackup()
{
    if (m_failedPresets == 0 && m_failedImages == 0) {
        prompts()->information(m_dock, tr("Backup"), tr("Backup complete"), QMessageBox::Ok,
                               QMessageBox::NoButton);
        return;
    }
    warn(m_dock, tr("Backup"),
         tr("Backup incomplete. Presets not backed up: %1, images not backed up: %2.")
             .arg(m_failedPresets)
             .arg(m_failedImages));
}

// --- Restore ---

void Backup::loadAll()
{
    const OperationGuard guard(m_dock->operationGate());
    if (!chooseFolder(guard)) {
        return;
    }
    // Restoring empties every slot that has no file: a folder without a backup would
    // wipe the module.
    if (!holdsBackup()) {
        warn(m_dock, tr("Restore"),
             tr("No backup in %1: it holds no preset (.evp) or image (.evi) files.")
                 .arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    restorePresets();
    const int saved = restoreImages();
    // The module now uses the last preset restored; the editor follows it.
    m_dock->reloadParams();
    reportRestore(saved);
}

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

void Backup::restorePresets()
{
    const int count = m_store->slotCount();
    for (int number = 1; number <= count; ++number) {
        const bool done = QFileInfo::exists(presetPath(number))
                              ? restorePreset(number)
                              : m_store->sendAwaited(
                                    Requests::presetSlot(Msg::PresetErase, uint16_t(number - 1)));
        m_failedPresets += done ? 0 : 1;
    }
}

bool Backup::restorePreset(int number)
{
    appendLine(tr("Restore preset %1").arg(number));
    PresetFile file(presetPath(number));
    if (file.open() != PresetFile::Ok) {
        return warn(m_dock, tr("Load"), tr("Cannot open file"));
    }
    const QString name = file.name(tr("Preset %1").arg(number));
    file.apply(m_dock);
    // The module stores the settings it now uses, those of the file.
    return m_store->sendAwaited(Requests::presetStore(uint16_t(number - 1), name.toLatin1()));
}

int Backup::restoreImages()
{
    if (m_memory->memorySize() == 0) {
        // No resource memory to put them in: every image file stays unrestored.
        for (int slot = 1; slot < imageSlotLimit(); ++slot) {
            m_failedImages += QFileInfo::exists(imagePath(slot)) ? 1 : 0;
        }
        return ResourceMemory::Saved;
    }
    if (m_memory->count() == 0) {
        m_memory->format(ResourceMemory::CreatedTableEntries);
    }
    for (int slot = 1; slot < m_memory->count(); ++slot) {
        m_memory->clearSlot(slot);
        if (QFileInfo::exists(imagePath(slot)) && !restoreImage(slot)) {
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
    return m_memory->setSlot(
        slot, file.type, file.width, file.height, file.extra, file.name.toLatin1(),
        reinterpret_cast<const uint8_t *>(file.data.constData()), file.data.size());
}

int Backup::saveResources()
{
    QDialog window(m_dock, Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    window.setWindowTitle(tr("Resources update..."));
    window.resize(400, 40);
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QProgressBar(&window);
    layout->addWidget(bar);
    window.open();
    const int result = m_memory->save(bar);
    window.accept();
    return result;
}

void Backup::reportRestore(int saved)
{
    if (saved != ResourceMemory::Saved) {
        prompts()->critical(m_dock, tr("Restore"), tr("Restore error %1").arg(saved),
                            QMessageBox::Ok, QMessageBox::NoButton);
    } else if (m_failedPresets > 0 || m_failedImages > 0) {
        warn(m_dock, tr("Restore"),
             tr("Restore incomplete. Presets not restored: %1, images not restored: %2.")
                 .arg(m_failedPresets)
                 .arg(m_failedImages));
    } else {
        prompts()->information(m_dock, tr("Restore"), tr("Restore complete"), QMessageBox::Ok,
                               QMessageBox::NoButton);
    }
}
