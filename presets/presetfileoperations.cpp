/*
 * Runs loading and saving of a preset file as operations on the module. Both take the module's
 * operation gate, check that its hosts are there, let the user choose a file and hand over to a
 * PresetFile. Each way out is an OperationResult, with a warning note where the user needs a
 * reason.
 */
#include "presets/presetfileoperations.h"

#include "core/lastusedfolder.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "presets/presetfile.h"
#include "presets/presetstore.h"

#include <QFileInfo>

namespace
{
using Note = OperationResult::Note;
} // namespace

PresetFileOperations::PresetFileOperations(Module *module)
    : m_module(module)
{
}

OperationResult PresetFileOperations::failed()
{
    OperationResult result;
    result.status = OperationResult::Failed;
    return result;
}

// The view host has to be above 0, since 0 is the global host.
bool PresetFileOperations::hostsReady() const
{
    return m_module->isConnected() && m_module->activeViewHost() > 0;
}

// The result starts as a failure without a note, which is what a cancelled dialog or lost hosts
// return. A file that does not open replaces it with a warning, and success with a default result.
std::unique_ptr<PresetFile> PresetFileOperations::chooseFile(bool saving, OperationResult *result)
{
    *result = failed();
    const QString title = saving ? tr("Save Preset") : tr("Load Preset");
    const QString filter = tr("Preset (*.evp)");
    QObject *parent = m_module->dialogParent();
    const QString path = saving
                             ? prompts()->getSaveFileName(parent, title, lastUsedFolder(), filter,
                                                          QStringLiteral("evp"))
                             : prompts()->getOpenFileName(parent, title, lastUsedFolder(), filter);
    // The dialog ran the event loop: the module may be gone.
    if (path.isEmpty() || !hostsReady()) {
        return nullptr;
    }
    // Set before the file is opened, so the next dialog starts in this folder even if opening
    // fails.
    lastUsedFolder() = QFileInfo(path).path();
    auto file = std::make_unique<PresetFile>(path);
    if (file->open(saving) != PresetFile::Ok) {
        *result = OperationResult::with(OperationResult::Failed, Note::Warning,
                                        saving ? tr("Save") : tr("Load"), tr("Cannot open file"));
        return nullptr;
    }
    *result = OperationResult();
    return file;
}

OperationResult PresetFileOperations::load(int *sent, QStringList *skipped)
{
    // The guard is held until the function returns, so the gate stays taken while the file dialog
    // runs the event loop.
    const OperationGuard guard(m_module->operationGate());
    if (!guard) {
        return OperationResult::busy();
    }
    if (!hostsReady()) {
        return failed();
    }
    OperationResult result;
    const std::unique_ptr<PresetFile> file = chooseFile(false, &result);
    if (!file) {
        return result;
    }
    // Tested before the title or any parameter changes, so a file with no matching key leaves the
    // module as it was.
    if (!file->holdsValuesFor(*m_module)) {
        return OperationResult::with(OperationResult::Failed, Note::Warning, tr("Load"),
                                     tr("%1 is not a preset file").arg(file->fileName()));
    }
    PresetStore *store = m_module->presetStore();
    store->showInTitle(file->fileName());
    file->apply(m_module);
    store->announceReplacedValues();
    // Reads back what the module applied and shows the view the file selected.
    m_module->reloadParams();
    // Collected only after apply, which adds the out-of-range values to the lines from open. The
    // lines are appended to the caller's list, while sent is overwritten; an earlier return
    // touches neither.
    if (skipped) {
        *skipped += file->skipped();
    }
    if (sent) {
        *sent = file->sentCount();
    }
    return result;
}

OperationResult PresetFileOperations::save()
{
    const OperationGuard guard(m_module->operationGate());
    if (!guard) {
        return OperationResult::busy();
    }
    if (!hostsReady()) {
        return failed();
    }
    m_module->reloadParams();
    OperationResult result;
    const std::unique_ptr<PresetFile> file = chooseFile(true, &result);
    if (!file) {
        return result;
    }
    // No name is passed, so a file that is saved over keeps the slot name it held.
    file->store(*m_module);
    if (file->commit() != PresetFile::Ok) {
        return OperationResult::with(OperationResult::Failed, Note::Warning, tr("Save"),
                                     file->errorText());
    }
    m_module->presetStore()->showInTitle(file->fileName());
    return result;
}
