/*
 * Runs the preset, backup and restore commands by handing them to the run's target and turning the
 * end of each call into output and an exit code. The check functions take just an Output and the
 * arguments, so they can run before there is a target. The commands index their arguments without
 * looking, so the checks have to come first. Nothing is kept between calls. A CommandEnd is either
 * a result, which is passed on unchanged, or an exit code, and a "done" message follows only a
 * plain Done.
 */
#include "ctl/presetcommands.h"

#include "ctl/ctlrun.h"
#include "ctl/ctltarget.h"
#include "ctl/exitcode.h"
#include "ctl/inputfile.h"
#include "ctl/terminalprogress.h"
#include "presets/presetslotlist.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

// value(0) gives an empty string when the argument is missing, so that case is refused like any
// other non-number. "7" passes, "7a" does not. The range is not checked here: 0 or 999 passes and
// is left to the target.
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
    // The round trip through Latin-1 finds characters the encoding lacks: "Café" comes back equal,
    // while a name with a Greek letter comes back changed and is refused.
    if (name.isEmpty() || name.size() > PresetSlotList::NameLength ||
        QString::fromLatin1(name.toLatin1()) != name) {
        output.error(
            tr("A preset name is 1 to %1 Latin-1 characters.").arg(PresetSlotList::NameLength));
        return ExitCode::Usage;
    }
    // A name that would read back as an empty slot is refused, as the stored preset could not be
    // told from no preset.
    if (PresetSlotList::readsAsEmpty(name)) {
        output.error(PresetSlotList::emptyNameReason());
        return ExitCode::Usage;
    }
    return checkSlot(output, arguments);
}

int PresetCommands::checkLoadFile(const Output &output, const QStringList &arguments)
{
    // A file that does not pass counts as Failed, not as Usage: the command line itself was well
    // formed.
    return InputFile::check(output, arguments.value(0)) ? int(ExitCode::Done)
                                                        : int(ExitCode::Failed);
}

// Builds two forms of the list in one pass, table rows for a person and objects for JSON, and
// prints one of them.
CommandEnd PresetCommands::list(CtlRun &run, const QStringList &)
{
    QJsonArray presets;
    const CommandEnd listed = run.target().presetList(&presets);
    QJsonArray entries;
    QVector<QStringList> rows;
    bool whole = true;
    for (const QJsonValue &value : qAsConst(presets)) {
        QJsonObject object = value.toObject();
        whole = whole && !object.value(QStringLiteral("unknown")).toBool();
        // Only an explicit null marks a slot without a name. A missing key gives an undefined
        // value, for which isNull() is false, so the target has to send the key for every slot.
        // For example, slot 3 with a null name and "unknown" true becomes the row "3", "-",
        // "unknown".
        const bool used = !object.value(QStringLiteral("name")).isNull();
        const QString shown = used ? object.value(QStringLiteral("view")).toString()
                              : object.value(QStringLiteral("unknown")).toBool() ? tr("unknown")
                                                                                 : tr("empty");
        rows.append({QString::number(object.value(QStringLiteral("slot")).toInt()),
                     used ? object.value(QStringLiteral("name")).toString() : QStringLiteral("-"),
                     shown});
        // The flag serves this function alone and is kept out of the JSON; a reader of the JSON
        // learns of unknown slots from the exit code and the error.
        object.remove(QStringLiteral("unknown"));
        entries.append(object);
    }
    // Any exit code other than Done prints no list at all, not even an empty one.
    if (listed.isResult() || listed.code() == ExitCode::Done) {
        if (run.output().isJson()) {
            run.output().json(entries);
        } else {
            run.output().table(rows);
        }
    }
    // The slots the module told are shown, and the list counts as not done.
    if (!listed.isResult() && listed.code() == ExitCode::Done && !whole) {
        run.output().error(tr("The Orvane did not tell what every preset slot holds."));
        return ExitCode::Failed;
    }
    return listed;
}

CommandEnd PresetCommands::load(CtlRun &run, const QStringList &arguments)
{
    const CommandEnd loaded = run.target().presetLoad(numberOf(arguments));
    // isResult() is asked first; the exit code is looked at only when there is no result.
    if (loaded.isResult() || loaded.code() != ExitCode::Done) {
        return loaded;
    }
    run.output().message(tr("Preset %1 loaded.").arg(numberOf(arguments)));
    return ExitCode::Done;
}

CommandEnd PresetCommands::store(CtlRun &run, const QStringList &arguments)
{
    // checkStore looked at the name.
    const CommandEnd stored = run.target().presetStore(numberOf(arguments), arguments[1]);
    if (stored.isResult() || stored.code() != ExitCode::Done) {
        return stored;
    }
    run.output().message(tr("Preset %1 stored.").arg(numberOf(arguments)));
    return ExitCode::Done;
}

CommandEnd PresetCommands::erase(CtlRun &run, const QStringList &arguments)
{
    const int number = numberOf(arguments);
    QJsonArray presets;
    const CommandEnd listed = run.target().presetList(&presets);
    // Only a failing exit code stops the command here. After a result it goes on with whatever
    // entries came.
    if (!listed.isResult() && listed.code() != ExitCode::Done) {
        return listed;
    }
    // The name for the question; the target itself says why a slot cannot be deleted.
    QString name;
    // The name stays empty when the number is not in the list or the slot's name is null. No
    // question is asked then, and presetDelete() decides what to say.
    for (const QJsonValue &value : qAsConst(presets)) {
        if (value.toObject().value(QStringLiteral("slot")).toInt() == number) {
            name = value.toObject().value(QStringLiteral("name")).toString();
        }
    }
    if (!name.isEmpty()) {
        const auto answer = run.prompts().question(
            nullptr, tr("Preset"), tr("Delete preset %1 \"%2\"?").arg(number).arg(name),
            Prompts::Yes | Prompts::No, Prompts::No);
        if (answer != Prompts::Yes) {
            return run.outcome(ExitCode::Failed);
        }
    }
    const CommandEnd deleted = run.target().presetDelete(number);
    if (deleted.isResult() || deleted.code() != ExitCode::Done) {
        return deleted;
    }
    run.output().message(tr("Preset %1 deleted.").arg(number));
    return ExitCode::Done;
}

CommandEnd PresetCommands::saveFile(CtlRun &run, const QStringList &arguments)
{
    // Made absolute here, so that the path no longer depends on the working directory of whatever
    // opens it.
    const QString file = QDir::current().absoluteFilePath(arguments[0]);
    if (!run.confirmSuffixed(file, QStringLiteral("evp"))) {
        return run.outcome(ExitCode::Failed);
    }
    return run.target().presetFileSave(file);
}

CommandEnd PresetCommands::loadFile(CtlRun &run, const QStringList &arguments)
{
    return run.target().presetFileLoad(QDir::current().absoluteFilePath(arguments[0]));
}

int PresetCommands::makeFolder(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    // mkpath() also creates missing parent folders and succeeds when the folder exists already.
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

// Adds to the two counters without resetting them, so the caller must set them to 0. They are
// complete only when Done is returned.
int PresetCommands::earlierFiles(CtlRun &run, const QString &folder, int *replaced, int *deleted)
{
    CtlTarget &target = run.target();
    QJsonArray presets;
    QJsonArray images;
    QStringList notes;
    QJsonObject info;
    // The braces evaluate all three calls, in this order, before the loop looks at the first end.
    // A failed preset list therefore does not keep the other two from being asked, and the first
    // failing code in this order is returned.
    for (const CommandEnd &end :
         {target.presetList(&presets), target.imagesList(&images, &notes), target.info(&info)}) {
        if (!end.isResult() && end.code() != ExitCode::Done) {
            return end.code();
        }
    }
    // As the backup counts them: a file of a used slot is replaced, one of an empty slot
    // deleted, one of a slot the module did not tell left alone.
    const auto count = [&](bool used, const QString &file) {
        if (QFileInfo(QDir(folder).filePath(file)).isFile()) {
            ++(used ? *replaced : *deleted);
        }
    };
    for (const QJsonValue &value : qAsConst(presets)) {
        const QJsonObject slot = value.toObject();
        if (!slot.value(QStringLiteral("unknown")).toBool()) {
            count(!slot.value(QStringLiteral("name")).isNull(),
                  QStringLiteral("preset%1.evp").arg(slot.value(QStringLiteral("slot")).toInt()));
        }
    }
    // The image list leaves out empty slots, so there are three states: no entry is an empty slot,
    // an entry with a name a used one, an entry with a null name one that was not told.
    QMap<int, bool> listed; // by slot: whether its entry came
    for (const QJsonValue &value : qAsConst(images)) {
        const QJsonObject slot = value.toObject();
        listed.insert(slot.value(QStringLiteral("slot")).toInt(),
                      !slot.value(QStringLiteral("name")).isNull());
    }
    const int entries = info.value(QStringLiteral("slotTableEntries")).toInt();
    // With 4 entries the slots 1 to 3 are looked at. If 1 is listed with a name, 2 with a null
    // name and 3 not at all, an existing image1.evi counts as replaced, image2.evi is left out and
    // image3.evi counts as deleted. If the info lacks the entry count, it reads as 0 and no image
    // is counted.
    for (int slot = 1; slot < entries; ++slot) {
        if (!listed.contains(slot) || listed.value(slot)) {
            count(listed.contains(slot), QStringLiteral("image%1.evi").arg(slot));
        }
    }
    return ExitCode::Done;
}

CommandEnd PresetCommands::backup(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    // The module itself asks once it has read what it holds; the owner must be asked first.
    int replaced = 0;
    int deleted = 0;
    // For a target that asks on the way both counters stay 0, which also skips the question below,
    // so the owner is not asked twice.
    if (!run.target().asksOnTheWay()) {
        const int counted = earlierFiles(run, folder, &replaced, &deleted);
        if (counted != ExitCode::Done) {
            return counted;
        }
    }
    if (replaced + deleted > 0 &&
        !run.confirmBeforeCall(tr("This backup replaces %1 and deletes %2 files of an earlier "
                                  "backup in %3. Continue?")
                                   .arg(replaced)
                                   .arg(deleted)
                                   .arg(QDir::toNativeSeparators(folder)))) {
        return run.outcome(ExitCode::Failed);
    }
    // Lives on the stack for the length of the call; the target only gets a pointer to it.
    TerminalProgress progress(tr("Backup"), !run.output().isQuiet());
    return run.target().backup(folder, &progress);
}

CommandEnd PresetCommands::restore(CtlRun &run, const QStringList &arguments)
{
    const QString folder = QDir::current().absoluteFilePath(arguments[0]);
    // Nothing is counted first, unlike in backup(): a restore replaces every slot, so the question
    // does not depend on what the module holds. A refusal returns before the target is called.
    if (!run.confirmBeforeCall(tr("Restoring the backup in %1 replaces every preset slot and "
                                  "image on the module. Continue?")
                                   .arg(QDir::toNativeSeparators(folder)))) {
        return run.outcome(ExitCode::Failed);
    }
    TerminalProgress progress(tr("Restore"), !run.output().isQuiet());
    return run.target().restore(folder, &progress);
}
