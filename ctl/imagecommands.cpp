#include "ctl/imagecommands.h"

#include "core/operationresult.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/inputfile.h"
#include "ctl/terminalprogress.h"
#include "device/module.h"
#include "resources/resourceoperations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace
{

ResourceOperations operationsOf(CtlRun &run)
{
    return ResourceOperations(&run.module().resourceMemory(), run.module().operationGate());
}

} // namespace

int ImageCommands::checkSlot(const Output &output, const QStringList &arguments)
{
    bool ok = false;
    arguments.value(0).toInt(&ok);
    if (!ok) {
        output.error(tr("\"%1\" is no slot number").arg(arguments.value(0)));
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

int ImageCommands::checkAdd(const Output &output, const QStringList &arguments)
{
    const int slot = checkSlot(output, arguments);
    if (slot != ExitCode::Done) {
        return slot;
    }
    return InputFile::check(output, arguments.value(1)) ? int(ExitCode::Done)
                                                        : int(ExitCode::Failed);
}

int ImageCommands::save(CtlRun &run, ResourceOperations &operations)
{
    TerminalProgress progress(tr("Writing images"), !run.output().isQuiet());
    const OperationResult saved = operations.save(&progress);
    progress.finish();
    return run.report(saved);
}

int ImageCommands::saveAfter(CtlRun &run, ResourceOperations &operations,
                             const OperationResult &change)
{
    const int changed = run.report(change);
    return changed == ExitCode::Done ? save(run, operations) : changed;
}

CommandEnd ImageCommands::list(CtlRun &run, const QStringList &)
{
    const ResourceOperations operations = operationsOf(run);
    QJsonArray images;
    QVector<QStringList> rows;
    bool whole = true;
    for (const ResourceOperations::SlotRow &row : operations.slotRows()) {
        whole = whole && row.known;
        if (row.known && row.empty) {
            continue;
        }
        const QString size =
            row.known ? QStringLiteral("%1x%2").arg(row.width).arg(row.height) : QString();
        rows.append({QString::number(row.slot), row.known ? row.name : QStringLiteral("-"),
                     row.typeText, size, row.known ? tr("%1 bytes").arg(row.size) : QString()});
        QJsonObject object;
        object[QStringLiteral("slot")] = row.slot;
        object[QStringLiteral("name")] = row.known ? QJsonValue(row.name) : QJsonValue();
        object[QStringLiteral("type")] = row.typeText;
        object[QStringLiteral("width")] = row.width;
        object[QStringLiteral("height")] = row.height;
        object[QStringLiteral("size")] = qint64(row.size);
        images.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(images);
    } else {
        run.output().table(rows);
    }
    if (!whole) {
        run.output().error(tr("The slot table did not arrive whole: the slots not read hold what "
                              "the Orvane did not tell."));
        return ExitCode::Failed;
    }
    if (!operations.hasMemory() || run.module().resourceMemory().count() == 0) {
        run.output().error(operations.memoryNote());
    }
    return ExitCode::Done;
}

CommandEnd ImageCommands::add(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    ResourceOperations operations = operationsOf(run);
    return saveAfter(run, operations,
                     operations.addPicture(slot, QDir::current().absoluteFilePath(arguments[1])));
}

CommandEnd ImageCommands::erase(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    ResourceOperations operations = operationsOf(run);
    const ResourceOperations::SlotRow row = operations.slotRow(slot);
    if (row.known && !row.empty &&
        run.prompts().question(nullptr, tr("Resource"),
                               tr("Delete the image \"%1\" in slot %2?").arg(row.name).arg(slot),
                               Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
        return run.outcome(ExitCode::Failed);
    }
    return saveAfter(run, operations, operations.deleteSlot(slot));
}

CommandEnd ImageCommands::format(CtlRun &run, const QStringList &)
{
    ResourceOperations operations = operationsOf(run);
    // The window's own question.
    if (operations.formatLosesData() &&
        run.prompts().question(nullptr, tr("Format"),
                               tr("All stored data will be lost. Do you want to continue?"),
                               Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
        return run.outcome(ExitCode::Failed);
    }
    return saveAfter(run, operations, operations.format());
}

CommandEnd ImageCommands::exportPicture(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    ResourceOperations operations = operationsOf(run);
    TerminalProgress progress(tr("Reading the image"), !run.output().isQuiet());
    const OperationResult exported =
        operations.exportPicture(slot, QDir::current().absoluteFilePath(arguments[1]), &progress);
    progress.finish();
    return exported;
}
