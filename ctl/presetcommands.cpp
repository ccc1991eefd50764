#include "ctl/presetcommands.h"

#include "core/operationgate.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/inputfile.h"
#include "ctl/terminalprogress.h"
#include "device/module.h"
#include "link/requests.h"
#include "presets/backup.h"
#include "presets/presetfileoperations.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace
{
constexpr int ListWaitMs = 1000;
} // namespace

int PresetCommands::checkSlot(const Output &output, const QStringList &arguments)
{
    bool ok = false;
    arguments.value(0).toInt(&ok);
    if (!ok) {
        output.error(tr("\"%1\" is no preset number").arg(arguments.value(0)));
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

int PresetCommands::checkStore(const Output &output, const QStringList &arguments)
{
    const QString name = arguments.value(1);
    if (name.isEmpty() || name.size() > PresetSlotList::NameLength ||
        QString::fromLatin1(name.toLatin1()) != name) {
        output.error(
            tr("A preset name is 1 to %1 Latin-1 characters.").arg(PresetSlotList::NameLength));
        return ExitCode::Usage;
    }
    if (PresetSlotList::readsAsEmpty(name)) {
        output.error(PresetSlotList::emptyNameReason());
        return ExitCode::Usage;
    }
    return checkSlot(output, arguments);
}

int PresetCommands::checkLoadFile(const Output &output, const QStringList &arguments)
{
    return InputFile::check(output, arguments.value(0)) ? int(ExitCode::Done)
                                                        : int(ExitCode::Failed);
}

bool PresetCommands::slotOf(CtlRun &run, const QString &number, int *slot)
{
    const int count = run.module().presetStore()->slotCount();
    bool ok = false;
    const int preset = number.toInt(&ok);
    if (!ok || preset < 1 || preset > count) {
        run.output().error(count > 0 ? tr("Preset %1 is beyond the preset slots: the Orvane has "
                                          "1 to %2")
                                           .arg(number)
                                           .arg(count)
                                     : tr("The Orvane has no preset slots"));
        return false;
    }
    *slot = preset - 1;
    return true;
}

bool PresetCommands::refreshSlots(CtlRun &run, PresetSlotList *list,
                                  const std::function<bool()> &done)
{
    PresetStore *store = run.module().presetStore();
    store->setSlotList(list);
    list->refresh();
    const bool arrived = run.waitFor(done, ListWaitMs);
    store->setSlotList(nullptr);
    return arrived;
}

int PresetCommands::readSlot(CtlRun &run, int slot, QString *name)
{
    const OperationGuard guard(run.module().operationGate());
    PresetSlotList list(&run.module(), run.module().presetStore()->presetsWord());
    if (!refreshSlots(run, &list, [&list, slot] { return list.slotKnown(slot); })) {
        run.output().error(tr("The Orvane did not tell what preset %1 holds.").arg(slot + 1));
        return -1;
    }
    *name = list.slotName(slot);
    return list.slotUsed(slot) ? 1 : 0;
}

int PresetCommands::usedSlot(CtlRun &run, const QString &number, int *slot, QString *name)
{
    if (!slotOf(run, number, slot)) {
        return ExitCode::Usage;
    }
    const int used = readSlot(run, *slot, name);
    if (used == 0) {
        run.output().error(tr("Preset %1 is empty.").arg(*slot + 1));
    }
    return used > 0 ? ExitCode::Done : ExitCode::Failed;
}

bool PresetCommands::sendAwaited(CtlRun &run, const Packet &request, int slot)
{
    const OperationGuard guard(run.module().operationGate());
    if (guard && run.module().presetStore()->sendAwaited(request)) {
        return true;
    }
    run.output().error(tr("The Orvane did not confirm preset %1.").arg(slot + 1));
    return false;
}

CommandEnd PresetCommands::list(CtlRun &run, const QStringList &)
{
    const OperationGuard guard(run.module().operationGate());
    PresetSlotList list(&run.module(), run.module().presetStore()->presetsWord());
    const bool complete = refreshSlots(run, &list, [&list] { return list.listComplete(); });

    QJsonArray entries;
    QVector<QStringList> rows;
    for (int slot = 0; slot < list.slotCount(); ++slot) {
        const bool used = list.slotUsed(slot);
        const QString shown = used ? PresetSlotList::viewTypeText(list.viewType(slot))
                              : list.slotKnown(slot) ? tr("empty")
                                                     : tr("unknown");
        rows.append(
            {QString::number(slot + 1), used ? list.slotName(slot) : QStringLiteral("-"), shown});
        QJsonObject object;
        object[QStringLiteral("slot")] = slot + 1;
        object[QStringLiteral("name")] = used ? QJsonValue(list.slotName(slot)) : QJsonValue();
        object[QStringLiteral("view")] =
            used ? QJsonValue(PresetSlotList::viewTypeText(list.viewType(slot))) : QJsonValue();
        entries.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(entries);
    } else {
        run.output().table(rows);
    }
    if (!complete) {
        run.output().error(tr("The Orvane did not tell what every preset slot holds."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd PresetCommands::load(CtlRun &run, const QStringList &arguments)
{
    int slot = 0;
    QString name;
    const int found = usedSlot(run, arguments[0], &slot, &name);
    if (found != ExitCode::Done) {
        return found;
    }
    if (!sendAwaited(run, Requests::presetSlot(Msg::PresetLoad, uint16_t(slot)), slot)) {
        return ExitCode::Failed;
    }
    run.output().message(tr("Preset %1 loaded.").arg(slot + 1));
    return ExitCode::Done;
}

CommandEnd PresetCommands::store(CtlRun &run, const QStringList &arguments)
{
    const QString name = arguments[1]; // checkStore looked at it
    const Output &output = run.output();
    int slot = 0;
    if (!slotOf(run, arguments[0], &slot)) {
        return ExitCode::Usage;
    }
    if (!sendAwaited(run, Requests::presetStore(uint16_t(slot), name.toLatin1()), slot)) {
        return ExitCode::Failed;
    }
    output.message(tr("Preset %1 stored.").arg(slot + 1));
    return ExitCode::Done;
}

CommandEnd PresetCommands::erase(CtlRun &run, const QStringList &arguments)
{
    int slot = 0;
    QString name;
    const int found = usedSlot(run, arguments[0], &slot, &name);
    if (found != ExitCode::Done) {
        return found;
    }
    const auto answer = run.prompts().question(
        nullptr, tr("Preset"), tr("Delete preset %1 \"%2\"?").arg(slot + 1).arg(name),
        Prompts::Yes | Prompts::No, Prompts::No);
    if (answer != Prompts::Yes) {
        return run.outcome(ExitCode::Failed);
    }
    if (!sendAwaited(run, Requests::presetSlot(Msg::PresetErase, uint16_t(slot)), slot)) {
        return ExitCode::Failed;
    }
    run.output().message(tr("Preset %1 deleted.").arg(slot + 1));
    return ExitCode::Done;
}

CommandEnd PresetCommands::saveFile(CtlRun &run, const QStringList &arguments)
{
    run.prompts().setPath(QDir::current().absoluteFilePath(arguments[0]));
    const OperationResult result = PresetFileOperations(&run.module()).save();
    run.tell(result);
    return run.outcome(result.ok() ? ExitCode::Done : ExitCode::Failed);
}

CommandEnd PresetCommands::loadFile(CtlRun &run, const QStringList &arguments)
{
    run.prompts().setPath(QDir::current().absoluteFilePath(arguments[0]));
    int sent = 0;
    QStringList skipped;
    const OperationResult result = PresetFileOperations(&run.module()).load(&sent, &skipped);
    if (!result.ok()) {
        run.tell(result);
        return run.outcome(ExitCode::Failed);
    }
    // With --log the log said each already.
    for (const QString &line : qAsConst(skipped)) {
        if (!run.options().log) {
            run.output().error(line);
        }
    }
    if (sent == 0) {
        run.output().error(tr("Not done: no value of %1 could be set.")
                               .arg(QDir::toNativeSeparators(arguments[0])));
        return ExitCode::Failed;
    }
    return run.outcome(skipped.isEmpty() ? ExitCode::Done : ExitCode::Incomplete);
}

int PresetCommands::makeFolder(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    if (!QDir().mkpath(folder)) {
        run.output().error(tr("Cannot create the folder %1").arg(folder));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

int PresetCommands::findFolder(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    if (!QDir(folder).exists()) {
        run.output().error(tr("There is no folder %1").arg(folder));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd PresetCommands::backup(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    run.prompts().setPath(folder);
    TerminalProgress progress(tr("Backup"), !run.output().isQuiet());
    Backup backup(&run.module());
    backup.setStepProgress(&progress);
    backup.saveAll();
    progress.finish();
    return run.outcome(backup.outcome());
}

CommandEnd PresetCommands::restore(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    run.prompts().setPath(folder);
    TerminalProgress progress(tr("Restore"), !run.output().isQuiet());
    Backup backup(&run.module(), &progress);
    backup.loadAll();
    progress.finish();
    return run.outcome(backup.outcome());
}
