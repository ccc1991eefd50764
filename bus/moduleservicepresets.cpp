// The preset slots, the preset files, backup and restore on the bus.

#include "bus/busprogress.h"
#include "bus/busprompts.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "core/operationresult.h"
#include "device/module.h"
#include "link/requests.h"
#include "presets/backup.h"
#include "presets/presetfileoperations.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace
{
// How long the module has to tell its slots.
constexpr int ListWaitMs = 1000;
} // namespace

// Numbers on the bus start at 1, slot indexes at 0. With 10 slots, 1 gives 0 and 10 gives 9, while
// 0 and 11 are refused. With no slots every number is refused, with a text of its own, as a range
// "1 to 0" would say nothing. The slot is not written on refusal.
bool ModuleService::slotOf(int number, int *slot)
{
    const int count = m_module->presetStore()->slotCount();
    if (number < 1 || number > count) {
        return refuse(BusNames::Error::Invalid,
                      count > 0 ? tr("Preset %1 is beyond the preset slots: the Orvane has 1 to %2")
                                      .arg(number)
                                      .arg(count)
                                : tr("The Orvane has no preset slots"));
    }
    *slot = number - 1;
    return true;
}

// Sends no error reply itself: usedSlot() turns the three results into one. The name is left alone
// when the module did not tell.
int ModuleService::readSlot(int slot, QString *name)
{
    ::PresetStore *store = m_module->presetStore();
    PresetSlotList list(m_module, store->presetsWord());
    // The store gets the list before refresh(), so that it is in place when the answers come.
    store->setSlotList(&list);
    list.refresh();
    // Waits for this one slot only, so it can return before the whole list is there.
    const bool told = waitFor([&list, slot] { return list.slotKnown(slot); }, ListWaitMs);
    // The list lives on this stack frame. The store must let go of it before any return, or it
    // would keep a dangling pointer.
    store->setSlotList(nullptr);
    if (!told) {
        return -1;
    }
    *name = list.slotName(slot);
    return list.slotUsed(slot) ? 1 : 0;
}

// Guards load and delete: they go on only with a slot the module said is used. Empty and not told
// are both refused, each with its own text, so silence is never taken for a used slot.
bool ModuleService::usedSlot(int number, int *slot, QString *name)
{
    if (!slotOf(number, slot)) {
        return false;
    }
    switch (readSlot(*slot, name)) {
    case 1:
        return true;
    case 0:
        return refuse(BusNames::Error::Failed, tr("Preset %1 is empty.").arg(number));
    default:
        break;
    }
    return refuse(BusNames::Error::Failed,
                  tr("The Orvane did not tell what preset %1 holds.").arg(number));
}

bool ModuleService::sendAwaited(const Packet &request, int slot)
{
    if (m_module->presetStore()->sendAwaited(request)) {
        return true;
    }
    // Back from the index to the number the caller knows: slot 0 is preset 1.
    return refuse(BusNames::Error::Failed,
                  tr("The Orvane did not confirm preset %1.").arg(slot + 1));
}

BusRows ModuleService::PresetList()
{
    if (!admit()) {
        return {};
    }
    const OperationGuard guard(m_module->operationGate());
    ::PresetStore *store = m_module->presetStore();
    PresetSlotList list(m_module, store->presetsWord());
    store->setSlotList(&list);
    list.refresh();
    // The result is not looked at on purpose of the rows below: at the limit, the slots told so
    // far are listed and the others are marked unknown.
    waitFor([&list] { return list.listComplete(); }, ListWaitMs);
    store->setSlotList(nullptr);
    BusRows rows;
    // Each slot gets a row in one of three forms: a used one has slot, name and view, an empty one
    // has slot alone, and one not told has slot and unknown. Slot 0 appears as "1".
    for (int slot = 0; slot < list.slotCount(); ++slot) {
        BusMap row{{QStringLiteral("slot"), QString::number(slot + 1)}};
        if (list.slotUsed(slot)) {
            row.insert(QStringLiteral("name"), list.slotName(slot));
            row.insert(QStringLiteral("view"),
                       PresetSlotList::viewTypeText(list.viewType(slot), Wording::English));
        } else if (!list.slotKnown(slot)) {
            row.insert(QStringLiteral("unknown"), QStringLiteral("true"));
        }
        rows << row;
    }
    return rows;
}

void ModuleService::PresetLoad(int number)
{
    int slot = 0;
    QString name;
    if (!admit()) {
        return;
    }
    const OperationGuard guard(m_module->operationGate());
    // The load is sent only after usedSlot() agreed. Whichever of the two fails has sent the error
    // reply, so a plain return is enough.
    if (!usedSlot(number, &slot, &name) ||
        !sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(slot)), slot)) {
        return;
    }
    // As after a load from the window: the values are read again before the call returns,
    // so that the caller's next get sees the preset's, and the faces start afresh.
    m_module->reloadAllHosts();
    // Comes after the reading above, so that what is announced are the values of the preset and
    // not those before it.
    m_module->presetStore()->announceReplacedValues();
    m_module->presetStore()->showInTitle(name);
    tell(tr("Preset %1 loaded").arg(number));
}

void ModuleService::PresetStore(int number, const QString &name)
{
    int slot = 0;
    if (!admit()) {
        return;
    }
    // The round trip through Latin-1 finds characters that cannot be sent: "Größe" comes back the
    // same, while a euro sign is not in Latin-1, comes back changed and is refused.
    if (name.isEmpty() || name.size() > PresetSlotList::NameLength ||
        QString::fromLatin1(name.toLatin1()) != name) {
        refuse(BusNames::Error::Invalid,
               tr("A preset name is 1 to %1 Latin-1 characters.").arg(PresetSlotList::NameLength));
        return;
    }
    // A name that reads as empty would make the stored preset look like a free slot, which
    // usedSlot() then refuses to load or delete.
    if (PresetSlotList::readsAsEmpty(name)) {
        refuse(BusNames::Error::Invalid, PresetSlotList::emptyNameReason());
        return;
    }
    const OperationGuard guard(m_module->operationGate());
    // Only the range is checked, not whether the slot is used: storing over a preset replaces it
    // without a question.
    if (slotOf(number, &slot) &&
        sendAwaited(Requests::presetStore(uint16_t(slot), name.toLatin1()), slot)) {
        tell(tr("Preset %1 stored").arg(number));
    }
}

void ModuleService::PresetDelete(int number)
{
    int slot = 0;
    QString name;
    if (!admit()) {
        return;
    }
    const OperationGuard guard(m_module->operationGate());
    // Deleting an empty slot is an error, not a silent success. The name is fetched only because
    // usedSlot() gives it.
    if (usedSlot(number, &slot, &name) &&
        sendAwaited(Requests::presetSlot(Msg::PresetErase, uint16_t(slot)), slot)) {
        tell(tr("Preset %1 deleted").arg(number));
    }
}

void ModuleService::PresetFileSave(const QString &file)
{
    if (!admit() || !checkPath(file)) {
        return;
    }
    // save() takes no path: the prompts carry it and answer with it when a file is asked for.
    BusPrompts prompts(file);
    OperationResult saved;
    {
        const OperationGuard guard(m_module->operationGate());
        saved = PresetFileOperations(m_module).save();
    }
    finish(saved, prompts, tr("Preset file %1 saved").arg(QDir::toNativeSeparators(file)));
}

void ModuleService::PresetFileLoad(const QString &file)
{
    if (!admit() || !checkPath(file)) {
        return;
    }
    // A folder of that name fails here too, not only a missing file.
    if (!QFileInfo(file).isFile()) {
        refuse(BusNames::Error::Failed,
               tr("There is no file %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    BusPrompts prompts(file);
    int sent = 0;
    QStringList skipped;
    OperationResult loaded;
    {
        const OperationGuard guard(m_module->operationGate());
        loaded = PresetFileOperations(m_module).load(&sent, &skipped);
    }
    // A load that went through but set nothing counts as Failed. This is tested before the skipped
    // entries, so a file with all values skipped is not called incomplete.
    if (loaded.ok() && sent == 0) {
        refuse(BusNames::Error::Failed,
               tr("Not done: no value of %1 could be set.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    const QString done = tr("Preset file %1 loaded").arg(QDir::toNativeSeparators(file));
    // Some values were set and some not, say 40 sent and 2 skipped: the window hears of the load
    // because values did change, and the caller gets Incomplete with the 2 skipped entries. A
    // failed prompt goes to finish() instead.
    if (loaded.ok() && !skipped.isEmpty() && !prompts.failed()) {
        tell(tr("%1, but not completely").arg(done));
        refuse(BusNames::Error::Incomplete, skipped);
        return;
    }
    finish(loaded, prompts, done);
}

uint ModuleService::Backup(const QString &folder)
{
    if (!admit() || !checkPath(folder)) {
        return 0;
    }
    // Creates missing parent folders as well and succeeds when the folder exists. Done before the
    // operation starts, so that a folder that cannot be made is an error of this call.
    if (!QDir().mkpath(folder)) {
        refuse(BusNames::Error::Failed, tr("Cannot create the folder %1").arg(folder));
        return 0;
    }
    return startOperation(tr("Backup"), tr("Backup to %1").arg(QDir::toNativeSeparators(folder)),
                          [this, folder](BusProgress &progress, BusPrompts &prompts) {
                              prompts.setPath(folder);
                              ::Backup backup(m_module);
                              backup.setStepProgress(&progress);
                              backup.saveAll();
                              return backupEnd(int(backup.outcome()), prompts);
                          });
}

uint ModuleService::Restore(const QString &folder)
{
    if (!admit() || !checkPath(folder)) {
        return 0;
    }
    // Unlike a backup, a restore needs the folder to be there already and creates nothing.
    if (!QDir(folder).exists()) {
        refuse(BusNames::Error::Failed, tr("There is no folder %1").arg(folder));
        return 0;
    }
    return startOperation(tr("Restore"),
                          tr("Restore from %1").arg(QDir::toNativeSeparators(folder)),
                          [this, folder](BusProgress &progress, BusPrompts &prompts) {
                              prompts.setPath(folder);
                              ::Backup backup(m_module, &progress);
                              backup.loadAll();
                              return backupEnd(int(backup.outcome()), prompts);
                          });
}

// The outcome travels as an int, which spares the header the Backup type, and is cast back here. A
// failed prompt turns only Complete into Failed; Incomplete stays as it is, and a backup that did
// not run counts as Failed.
ModuleService::End ModuleService::backupEnd(int outcome, const BusPrompts &prompts)
{
    switch (::Backup::Outcome(outcome)) {
    case ::Backup::Outcome::Complete:
        return prompts.failed() ? End::Failed : End::Done;
    case ::Backup::Outcome::Incomplete:
        return End::Incomplete;
    case ::Backup::Outcome::Failed:
    case ::Backup::Outcome::NotRun:
        break;
    }
    return End::Failed;
}
