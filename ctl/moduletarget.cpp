/*
 * Carries out commands on the module that the run itself has opened. Parameter names become host
 * and index pairs, values are parsed to raw numbers, and only then is anything sent. Preset
 * commands read the slots through a short-lived PresetSlotList and send their request under the
 * module's operation gate. Errors are printed where they are found, through the run's output, and
 * the caller gets the exit code to end with.
 */
#include "ctl/moduletarget.h"

#include "core/operationgate.h"
#include "core/operationresult.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "device/module.h"
#include "device/parametertext.h"
#include "link/requests.h"
#include "presets/presetfileoperations.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"

#include <QDir>

namespace
{
// The longest a command waits for the slot names; on a module that does not answer it is spent in
// full.
constexpr int ListWaitMs = 1000;

QString hex(uint32_t value, int digits)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}
} // namespace

ModuleTarget::ModuleTarget(CtlRun &run)
    : m_run(run)
    , m_module(run.module())
{
}

CommandEnd ModuleTarget::info(QJsonObject *info)
{
    // The versions must have arrived before this is called, since they are copied straight from
    // the pointer.
    const Module::Versions versions = *m_module.versions();
    ResourceMemory &memory = m_module.resourceMemory();
    int used = 0;
    // Counting starts at 1, so slot 0 is part of slotTableEntries but never of slotsUsed: a table
    // of 4 entries shows at most 3 used.
    for (int slot = 1; slot < memory.count(); ++slot) {
        used += memory.entry(slot).isEmpty() ? 0 : 1;
    }
    QJsonObject &object = *info;
    object[QStringLiteral("firmware")] = hex(versions.firmware, 4);
    object[QStringLiteral("io")] = hex(versions.io, 4);
    object[QStringLiteral("hardware")] = hex(versions.hardware, 4);
    object[QStringLiteral("flashChip")] = hex(versions.flash, 6);
    object[QStringLiteral("flashSize")] = memory.memorySize();
    object[QStringLiteral("slotTableEntries")] = memory.count();
    object[QStringLiteral("slotsUsed")] = used;
    object[QStringLiteral("presetSlots")] = m_module.presetStore()->slotCount();
    // Host 0, index 0 is the same place that setView parses against.
    object[QStringLiteral("view")] = ParameterText::format(m_module, 0, 0);
    return ExitCode::Done;
}

// Keeps the order of the names and any repeats. The first name that does not resolve ends it with
// an error; found may then hold the earlier ones, so callers use it only on true.
bool ModuleTarget::places(const QStringList &names, QVector<QPair<int, int>> *found)
{
    for (const QString &reference : names) {
        int host = 0;
        int index = 0;
        QString error;
        if (!ParameterText::resolve(m_module, reference, &host, &index, &error)) {
            m_run.output().error(error);
            return false;
        }
        found->append({host, index});
    }
    // No names at all means every parameter, host by host.
    if (names.isEmpty()) {
        for (int host = 0; host < m_module.hostCount(); ++host) {
            for (int index = 0; index < m_module.host(host)->size(); ++index) {
                found->append({host, index});
            }
        }
    }
    return true;
}

CommandEnd ModuleTarget::values(const QStringList &names, QStringList *texts)
{
    QVector<QPair<int, int>> found;
    // All names are resolved before the first text is made, so one wrong name leaves texts
    // untouched.
    if (!places(names, &found)) {
        return ExitCode::Usage;
    }
    for (const auto &place : qAsConst(found)) {
        texts->append(ParameterText::format(m_module, place.first, place.second));
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::describe(const QStringList &names, QJsonArray *details)
{
    QVector<QPair<int, int>> found;
    // As in values, a wrong name ends this before details gets anything.
    if (!places(names, &found)) {
        return ExitCode::Usage;
    }
    for (const auto &place : qAsConst(found)) {
        details->append(ParameterText::json(m_module, place.first, place.second));
    }
    return ExitCode::Done;
}

bool ModuleTarget::parseChanges(const QStringList &assignments, QVector<Change> *changes)
{
    // The name ends at the first "=", so "a=b=c" looks up a and parses "b=c" as its value.
    // Resolving has to come before parsing, which needs the host and index found.
    for (const QString &assignment : assignments) {
        // The command checked the "=".
        const int equals = assignment.indexOf(QLatin1Char('='));
        Change change;
        QString error;
        if (!ParameterText::resolve(m_module, assignment.left(equals), &change.host, &change.index,
                                    &error) ||
            !ParameterText::parse(m_module, change.host, change.index, assignment.mid(equals + 1),
                                  &change.raw, &error)) {
            m_run.output().error(error);
            return false;
        }
        changes->append(change);
    }
    return true;
}

int ModuleTarget::send(const QVector<Change> &changes)
{
    // The raw value is put into the local parameter first, because setParameter is told only the
    // place and not the value.
    for (const Change &change : changes) {
        ParameterText::assign(m_module.host(change.host)->parameter(change.index), change.raw);
        m_module.setParameter(change.host, change.index);
    }
    // Asked once after the loop, which is enough to notice a connection lost on the way. Done
    // means that the module was still connected, not that it confirmed the values.
    if (!m_module.isConnected()) {
        m_run.output().error(tr("The Orvane was disconnected before every value was sent."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::set(const QStringList &assignments)
{
    QVector<Change> changes;
    // Everything is parsed before anything is sent, so a mistake in the last assignment leaves the
    // module unchanged.
    if (!parseChanges(assignments, &changes)) {
        return ExitCode::Usage;
    }
    return send(changes);
}

CommandEnd ModuleTarget::setView(const QString &view)
{
    // The view selector is the global host's first parameter.
    Change change;
    QString error;
    // Only raw is filled in here. The host and index that Change starts with have to be 0 and 0,
    // or send would write the view to another place.
    if (!ParameterText::parse(m_module, 0, 0, view, &change.raw, &error)) {
        m_run.output().error(error);
        return ExitCode::Usage;
    }
    return send({change});
}

CommandEnd ModuleTarget::saveToDevice()
{
    m_module.cmdPresetSave();
    // As in send, being still connected is all that is known; no confirmation is awaited.
    if (!m_module.isConnected()) {
        m_run.output().error(tr("The Orvane was disconnected before it was told to save."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

// Turns the user's number, from 1, into the module's slot, from 0. With 10 slots, 10 gives 9,
// while 0 and 11 are refused. With no slots every number is refused with a text of its own, and
// slot is left alone.
bool ModuleTarget::slotOf(int number, int *slot)
{
    const int count = m_module.presetStore()->slotCount();
    if (number < 1 || number > count) {
        m_run.output().error(count > 0 ? tr("Preset %1 is beyond the preset slots: the Orvane has "
                                            "1 to %2")
                                             .arg(number)
                                             .arg(count)
                                       : tr("The Orvane has no preset slots"));
        return false;
    }
    *slot = number - 1;
    return true;
}

bool ModuleTarget::refreshSlots(PresetSlotList *list, const std::function<bool()> &done)
{
    PresetStore *store = m_module.presetStore();
    // The list is set before the refresh, so that it is in place when answers come. It is taken
    // out again on every way through, because it belongs to the caller and is gone soon after.
    store->setSlotList(list);
    list->refresh();
    const bool arrived = m_run.waitFor(done, ListWaitMs);
    store->setSlotList(nullptr);
    return arrived;
}

// Gives 1 for a used slot, 0 for an empty one and -1, with the error printed, when the module did
// not tell.
int ModuleTarget::readSlot(int slot, QString *name)
{
    // Held only until this method returns, so that sendAwaited can take a guard of its own
    // afterwards.
    const OperationGuard guard(m_module.operationGate());
    PresetSlotList list(&m_module, m_module.presetStore()->presetsWord());
    // Waits for this one slot and not for the complete list, so the command can go on sooner.
    if (!refreshSlots(&list, [&list, slot] { return list.slotKnown(slot); })) {
        m_run.output().error(tr("The Orvane did not tell what preset %1 holds.").arg(slot + 1));
        return -1;
    }
    *name = list.slotName(slot);
    return list.slotUsed(slot) ? 1 : 0;
}

int ModuleTarget::usedSlot(int number, int *slot)
{
    if (!slotOf(number, slot)) {
        return ExitCode::Usage;
    }
    QString name;
    // Only the empty slot is reported here, as readSlot has already spoken for -1. Both end as
    // Failed; just a number out of range is Usage.
    const int used = readSlot(*slot, &name);
    if (used == 0) {
        m_run.output().error(tr("Preset %1 is empty.").arg(*slot + 1));
    }
    return used > 0 ? ExitCode::Done : ExitCode::Failed;
}

bool ModuleTarget::sendAwaited(const Packet &request, int slot)
{
    const OperationGuard guard(m_module.operationGate());
    // Without the guard nothing is sent. That case and a request left unconfirmed give the same
    // message.
    if (guard && m_module.presetStore()->sendAwaited(request)) {
        return true;
    }
    m_run.output().error(tr("The Orvane did not confirm preset %1.").arg(slot + 1));
    return false;
}

CommandEnd ModuleTarget::presetList(QJsonArray *presets)
{
    const OperationGuard guard(m_module.operationGate());
    PresetSlotList list(&m_module, m_module.presetStore()->presetsWord());
    // The outcome of the wait is not needed: slots that did not arrive are still listed and marked
    // "unknown".
    refreshSlots(&list, [&list] { return list.listComplete(); });
    for (int slot = 0; slot < list.slotCount(); ++slot) {
        const bool used = list.slotUsed(slot);
        QJsonObject object;
        object[QStringLiteral("slot")] = slot + 1;
        // The name is null for an empty slot and for one not read; only the "unknown" key tells
        // them apart.
        object[QStringLiteral("name")] = used ? QJsonValue(list.slotName(slot)) : QJsonValue();
        object[QStringLiteral("view")] =
            used ? QJsonValue(PresetSlotList::viewTypeText(list.viewType(slot), Wording::English))
                 : QJsonValue();
        if (!list.slotKnown(slot)) {
            object[QStringLiteral("unknown")] = true;
        }
        presets->append(object);
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::presetLoad(int number)
{
    int slot = 0;
    // Looks the slot up first, so that an empty preset is refused and never loaded.
    const int found = usedSlot(number, &slot);
    if (found != ExitCode::Done) {
        return found;
    }
    if (!sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(slot)), slot)) {
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::presetStore(int number, const QString &name)
{
    int slot = 0;
    // Only the range is checked, so a used slot is overwritten without a question from here. The
    // name is sent as Latin-1.
    if (!slotOf(number, &slot)) {
        return ExitCode::Usage;
    }
    if (!sendAwaited(Requests::presetStore(uint16_t(slot), name.toLatin1()), slot)) {
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::presetDelete(int number)
{
    int slot = 0;
    // An empty slot is refused here as in presetLoad, so no erase request goes out for it.
    const int found = usedSlot(number, &slot);
    if (found != ExitCode::Done) {
        return found;
    }
    if (!sendAwaited(Requests::presetSlot(Msg::PresetErase, uint16_t(slot)), slot)) {
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd ModuleTarget::presetFileSave(const QString &file)
{
    // save() takes no file name; the path is left with the prompts beforehand, to answer when the
    // operation asks for one.
    m_run.prompts().setPath(file);
    const OperationResult result = PresetFileOperations(&m_module).save();
    m_run.tell(result);
    return m_run.outcome(result.ok() ? ExitCode::Done : ExitCode::Failed);
}

CommandEnd ModuleTarget::presetFileLoad(const QString &file)
{
    m_run.prompts().setPath(file);
    int sent = 0;
    QStringList skipped;
    const OperationResult result = PresetFileOperations(&m_module).load(&sent, &skipped);
    if (!result.ok()) {
        m_run.tell(result);
        return m_run.outcome(ExitCode::Failed);
    }
    // With --log the log said each already.
    for (const QString &line : qAsConst(skipped)) {
        if (!m_run.options().log) {
            m_run.output().error(line);
        }
    }
    // Setting nothing is a failure, even if no line was skipped. Otherwise one skipped line is
    // enough for Incomplete: 3 values sent and 2 skipped end that way, 3 sent and none skipped as
    // Done.
    if (sent == 0) {
        m_run.output().error(
            tr("Not done: no value of %1 could be set.").arg(QDir::toNativeSeparators(file)));
        return ExitCode::Failed;
    }
    return m_run.outcome(skipped.isEmpty() ? ExitCode::Done : ExitCode::Incomplete);
}
