// The module itself: its long operations, the images, the screen, the features and the load.
#include "ctl/moduletarget.h"

#include "core/operationresult.h"
#include "core/progressreport.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "device/module.h"
#include "diagnostics/diagnostics.h"
#include "features/featurerecord.h"
#include "features/featuresettings.h"
#include "presets/backup.h"
#include "resources/resourceoperations.h"

namespace
{
// Upper limit, in milliseconds, on how long loadInfo() waits for the first measurement.
constexpr int LoadWaitMs = 2000;
} // namespace

// saveAll() takes no folder, so the path goes to the run's prompts before the backup starts. How
// it went is read from outcome() after saveAll() has returned, and finish() runs on success and
// failure alike.
CommandEnd ModuleTarget::backup(const QString &folder, ProgressReport *progress)
{
    m_run.prompts().setPath(folder);
    Backup backup(&m_module);
    backup.setStepProgress(progress);
    backup.saveAll();
    progress->finish();
    return m_run.outcome(backup.outcome());
}

CommandEnd ModuleTarget::restore(const QString &folder, ProgressReport *progress)
{
    m_run.prompts().setPath(folder);
    Backup backup(&m_module, progress);
    backup.loadAll();
    progress->finish();
    return m_run.outcome(backup.outcome());
}

// Builds a new object for each call, on the module's own resource memory and operation gate. A
// command that changes something and then saves keeps one local object for both steps.
ResourceOperations ModuleTarget::operations()
{
    return ResourceOperations(&m_module.resourceMemory(), m_module.operationGate());
}

// The change has already run when this is entered, since its result is an argument. If it did not
// end as Done, its exit code is returned and save() is not called, so a failed change is never
// written to the module.
int ModuleTarget::saveAfter(ResourceOperations &operations, const OperationResult &change,
                            ProgressReport *progress)
{
    const int changed = m_run.report(change);
    if (changed != ExitCode::Done) {
        return changed;
    }
    const OperationResult saved = operations.save(progress);
    progress->finish();
    return m_run.report(saved);
}

CommandEnd ModuleTarget::imagesList(QJsonArray *images, QStringList *notes)
{
    const ResourceOperations resources = operations();
    for (const ResourceOperations::SlotRow &row : resources.slotRows(Wording::English)) {
        // A slot is left out only when it is known to be empty; one whose content is not known
        // stays in the list. PresetCommands::earlierFiles() relies on this, as it takes a missing
        // entry for an empty slot.
        if (row.known && row.empty) {
            continue;
        }
        images->append(row.describe());
    }
    const QString note = resources.listNote();
    if (!note.isEmpty()) {
        notes->append(note);
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::imagesAdd(int slot, const QString &file, ProgressReport *progress)
{
    ResourceOperations resources = operations();
    return saveAfter(resources, resources.addPicture(slot, file), progress);
}

CommandEnd ModuleTarget::imagesDelete(int slot, ProgressReport *progress)
{
    ResourceOperations resources = operations();
    return saveAfter(resources, resources.deleteSlot(slot), progress);
}

CommandEnd ModuleTarget::imagesFormat(ProgressReport *progress)
{
    ResourceOperations resources = operations();
    // The window's own question.
    if (resources.formatLosesData() &&
        m_run.prompts().question(nullptr, tr("Format"),
                                 tr("All stored data will be lost. Do you want to continue?"),
                                 Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
        return m_run.outcome(ExitCode::Failed);
    }
    return saveAfter(resources, resources.format(), progress);
}

CommandEnd ModuleTarget::imagesExport(int slot, const QString &file, ProgressReport *progress)
{
    // An export leaves the module's model as it is, so there is no save step and the result is
    // returned directly.
    const OperationResult exported = operations().exportPicture(slot, file, progress);
    progress->finish();
    return exported;
}

CommandEnd ModuleTarget::snapshot(const QString &file)
{
    m_run.prompts().setPath(file);
    // NotConnected and Busy are explained here; every end but Written leaves the switch and
    // becomes Failed.
    switch (m_module.diagnostics()->snapshot()) {
    case Diagnostics::SnapshotEnd::Written:
        return m_run.outcome(ExitCode::Done);
    case Diagnostics::SnapshotEnd::NotConnected:
        m_run.output().error(tr("No snapshot was written: the Orvane is not connected."));
        break;
    case Diagnostics::SnapshotEnd::Busy:
        m_run.output().error(tr("No snapshot was written: another operation runs on the Orvane."));
        break;
    case Diagnostics::SnapshotEnd::Cancelled:
    case Diagnostics::SnapshotEnd::Failed:
        // The question answered no, or the box that said why.
        break;
    }
    return m_run.outcome(ExitCode::Failed);
}

CommandEnd ModuleTarget::featuresGet(QJsonArray *features)
{
    FeatureRecord record;
    const OperationResult read =
        m_module.featureSettings()->read(m_module.firmwareVersion(), &record);
    // A failed read is passed on as it is, with the features array untouched.
    if (!read.ok()) {
        return read;
    }
    for (int i = 0; i < FeatureRecord::SettingCount; ++i) {
        features->append(record.describe(FeatureRecord::Setting(i)));
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::featuresSet(const QStringList &assignments)
{
    return m_module.featureSettings()->change(m_module.firmwareVersion(), assignments);
}

CommandEnd ModuleTarget::loadInfo(QJsonObject *load)
{
    Diagnostics *diagnostics = m_module.diagnostics();
    bool answered = false;
    // The lambda holds references to locals and to the caller's load pointer, so the connection
    // must be cut before this method returns. Connecting before startLoadWatch() makes sure that a
    // measurement sent at once is not missed.
    const QMetaObject::Connection measured = QObject::connect(
        diagnostics, &Diagnostics::loadMeasured, diagnostics,
        [&](int framesPerSecond, double display, double process) {
            answered = true;
            (*load)[QStringLiteral("fps")] = framesPerSecond;
            (*load)[QStringLiteral("display")] = display < 0 ? QJsonValue() : display;
            (*load)[QStringLiteral("process")] = process < 0 ? QJsonValue() : process;
        });
    diagnostics->startLoadWatch();
    m_run.waitFor([&answered] { return answered; }, LoadWaitMs);
    diagnostics->stopLoadWatch();
    QObject::disconnect(measured);
    // The flag set by the lambda decides, not the return value of waitFor(). Without an answer,
    // the message depends on whether the module is still connected.
    if (!answered && !CtlRun::interrupted()) {
        m_run.output().error(m_module.isConnected() ? tr("The Orvane did not tell its load.")
                                                    : tr("The Orvane was disconnected."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}
