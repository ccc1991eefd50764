// The images in the resource memory, the snapshot, the feature settings and the load on the
// bus.

#include "bus/busprogress.h"
#include "bus/busprompts.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "core/operationresult.h"
#include "device/module.h"
#include "diagnostics/diagnostics.h"
#include "features/featurerecord.h"
#include "features/featuresettings.h"
#include "resources/resourceoperations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace
{
// How long the module has to tell its load.
constexpr int LoadWaitMs = 2000;
} // namespace

// Done needs both: a result that is ok and prompts that report no failure. An ok result with a
// failed prompt is therefore Failed. Incomplete never comes from here.
ModuleService::End ModuleService::resultEnd(const OperationResult &result, BusPrompts &prompts)
{
    prompts.keep(result);
    return result.ok() && !prompts.failed() ? End::Done : End::Failed;
}

// A refused call has had its error reply from admit(), so the empty rows returned then are no
// answer in themselves.
BusRows ModuleService::ImagesList()
{
    if (!admit()) {
        return {};
    }
    const ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
    BusRows rows;
    for (const ResourceOperations::SlotRow &row : operations.slotRows(Wording::English)) {
        // Only a slot known to be empty is left out. A slot whose state is not known stays in the
        // rows, so a caller can tell "not known" from "empty".
        if (row.known && row.empty) {
            continue;
        }
        rows << mapOf(row.describe());
    }
    return rows;
}

// Admission and rows come from ImagesList(). The non-const reference is an out argument for
// QtDBus: the note goes back as a second value after the rows, and the list gets no entry when
// there is nothing to note.
BusRows ModuleService::ImagesListWithNotes(QStringList &notes)
{
    const BusRows rows = ImagesList();
    const QString note =
        ResourceOperations(&m_module->resourceMemory(), m_module->operationGate()).listNote();
    if (!note.isEmpty()) {
        notes << note;
    }
    return rows;
}

// Works in two phases. The change is made to the model within the call, so a bad slot or file is
// an error of the call itself; writing to the module follows as a long operation whose id is
// returned. An id of 0 goes with an error. The callers must have passed admit() before.
uint ModuleService::changeImages(const std::function<OperationResult()> &change,
                                 const QString &done)
{
    OperationResult changed;
    {
        // The block holds the gate for the change alone; it is free again before the call is
        // answered or the write is queued.
        const OperationGuard guard(m_module->operationGate());
        changed = change();
    }
    // A change that failed ends here, and nothing is written to the module.
    if (!changed.ok()) {
        finish(changed, BusPrompts(), done);
        return 0;
    }
    // The write needs nothing of the change itself: the resource memory holds it by now, so add,
    // delete and format share this one step.
    return startOperation(
        tr("Writing images"), done, [this](BusProgress &progress, BusPrompts &prompts) {
            ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
            return resultEnd(operations.save(&progress), prompts);
        });
}

uint ModuleService::ImagesAdd(int slot, const QString &file)
{
    // The order matters: a call that may not run gets that error alone, and its path is not looked
    // at.
    if (!admit() || !checkPath(file)) {
        return 0;
    }
    // This function runs inside changeImages(), before the call returns. Its ResourceOperations is
    // gone afterwards; what lasts is the change in the resource memory, which the later save picks
    // up.
    return changeImages(
        [this, slot, file] {
            ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
            return operations.addPicture(slot, file);
        },
        tr("Image %1 put into slot %2").arg(QDir::toNativeSeparators(file)).arg(slot));
}

uint ModuleService::ImagesDelete(int slot)
{
    if (!admit()) {
        return 0;
    }
    return changeImages(
        [this, slot] {
            ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
            return operations.deleteSlot(slot);
        },
        tr("Image slot %1 emptied").arg(slot));
}

uint ModuleService::ImagesFormat()
{
    if (!admit()) {
        return 0;
    }
    return changeImages(
        [this] {
            ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
            return operations.format();
        },
        tr("Resource memory formatted"));
}

uint ModuleService::ImagesExport(int slot, const QString &file)
{
    if (!admit() || !checkPath(file)) {
        return 0;
    }
    // A slot without a picture is refused now, as a bad argument, before anything is read.
    const OperationResult exportable =
        ResourceOperations(&m_module->resourceMemory(), m_module->operationGate())
            .checkPicture(slot);
    if (!exportable.ok()) {
        // The sentence for success stays empty because this branch has only a failed result to
        // report.
        finish(exportable, BusPrompts(), QString());
        return 0;
    }
    // Slot and file are captured by value: the operation runs from the event loop, after this call
    // has returned and its arguments are gone.
    return startOperation(
        tr("Reading the image"),
        tr("Image of slot %1 saved as %2").arg(slot).arg(QDir::toNativeSeparators(file)),
        [this, slot, file](BusProgress &progress, BusPrompts &prompts) {
            ResourceOperations operations(&m_module->resourceMemory(), m_module->operationGate());
            return resultEnd(operations.exportPicture(slot, file, &progress), prompts);
        });
}

uint ModuleService::Snapshot(const QString &file)
{
    if (!admit() || !checkPath(file)) {
        return 0;
    }
    return startOperation(tr("Snapshot"),
                          tr("Snapshot saved as %1").arg(QDir::toNativeSeparators(file)),
                          [this, file](BusProgress &, BusPrompts &prompts) {
                              // snapshot() takes no file name. The path has to be with the prompts
                              // before it runs, as they answer for the caller.
                              prompts.setPath(file);
                              const bool written = m_module->diagnostics()->snapshot() ==
                                                   Diagnostics::SnapshotEnd::Written;
                              return written && !prompts.failed() ? End::Done : End::Failed;
                          });
}

BusRows ModuleService::FeaturesGet()
{
    if (!admit()) {
        return {};
    }
    FeatureRecord record;
    BusPrompts prompts;
    const OperationResult read =
        m_module->featureSettings()->read(m_module->firmwareVersion(), &record);
    if (!read.ok()) {
        finish(read, prompts, QString());
        return {};
    }
    BusRows rows;
    // Goes through the settings by number, so the Setting values must run from 0 to SettingCount -
    // 1 without a gap. The rows come in that order.
    for (int i = 0; i < FeatureRecord::SettingCount; ++i) {
        rows << mapOf(record.describe(FeatureRecord::Setting(i)));
    }
    return rows;
}

void ModuleService::FeaturesSet(const QStringList &assignments)
{
    if (!admit()) {
        return;
    }
    if (assignments.isEmpty()) {
        refuse(BusNames::Error::Invalid, tr("Nothing to set: give KEY=VALUE."));
        return;
    }
    BusPrompts prompts;
    finish(m_module->featureSettings()->change(m_module->firmwareVersion(), assignments), prompts,
           tr("Feature settings written"));
}

// Turns a signal into a return value: it listens for loadMeasured, asks for a measurement, and
// waits until the first one arrives or the limit of 2000 ms is reached.
BusMap ModuleService::LoadInfo()
{
    if (!admit()) {
        return {};
    }
    // Held until the return, because other calls can come in while waitFor() waits; they get Busy.
    const OperationGuard guard(m_module->operationGate());
    Diagnostics *diagnostics = m_module->diagnostics();
    BusMap load;
    QJsonObject figures;
    const QMetaObject::Connection measured =
        connect(diagnostics, &Diagnostics::loadMeasured, this,
                [&figures](int framesPerSecond, double display, double process) {
                    figures[QStringLiteral("fps")] = framesPerSecond;
                    // A negative figure means there is none and becomes a JSON null: -1 gives
                    // null, 37.5 stays 37.5. The next line does the same for process.
                    figures[QStringLiteral("display")] = display < 0 ? QJsonValue() : display;
                    figures[QStringLiteral("process")] = process < 0 ? QJsonValue() : process;
                });
    // The window's load info may watch already: it keeps watching.
    const bool watched = diagnostics->isLoadWatched();
    // With a watch running, one more measurement is requested; otherwise a watch is started for
    // this call only.
    if (watched) {
        diagnostics->requestLoadInfo();
    } else {
        diagnostics->startLoadWatch();
    }
    // One signal fills all three keys at once, so figures that are not empty are complete.
    const bool told = waitFor([&figures] { return !figures.isEmpty(); }, LoadWaitMs);
    // Stops only a watch that this call started, otherwise the window would lose its own.
    if (!watched) {
        diagnostics->stopLoadWatch();
    }
    // The connected function holds a reference to the local figures, so it must be cut off before
    // any return below.
    disconnect(measured);
    if (!told) {
        refuse(BusNames::Error::Failed, tr("The Orvane did not tell its load."));
        return {};
    }
    return mapOf(figures);
}
