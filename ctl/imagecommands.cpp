/*
 * Handles the images in the resource flash through run.target(), which does the reading and
 * writing. The check methods look at the arguments alone and have to run first, because add, erase
 * and exportPicture convert the slot number without testing it again. erase and format ask before
 * they destroy anything, and file names are made absolute before they are passed on.
 */
#include "ctl/imagecommands.h"

#include "ctl/ctlrun.h"
#include "ctl/ctltarget.h"
#include "ctl/exitcode.h"
#include "ctl/inputfile.h"
#include "ctl/terminalprogress.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

int ImageCommands::checkSlot(const Output &output, const QStringList &arguments)
{
    bool ok = false;
    // Only tells whether the text is a whole number: "abc" and a missing argument are refused,
    // while "-1" passes, as the range is not judged here.
    arguments.value(0).toInt(&ok);
    if (!ok) {
        output.error(tr("\"%1\" is no slot number").arg(arguments.value(0)));
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

int ImageCommands::checkAdd(const Output &output, const QStringList &arguments)
{
    // The slot comes first, so a wrong number is a Usage error even if the file is missing too. A
    // file that cannot be read is Failed, since the command line itself was well formed.
    const int slot = checkSlot(output, arguments);
    if (slot != ExitCode::Done) {
        return slot;
    }
    return InputFile::check(output, arguments.value(1)) ? int(ExitCode::Done)
                                                        : int(ExitCode::Failed);
}

CommandEnd ImageCommands::list(CtlRun &run, const QStringList &)
{
    QJsonArray images;
    QStringList notes;
    const CommandEnd listed = run.target().imagesList(&images, &notes);
    // A result is not an early end: its images are shown like those of a Done, and it is returned
    // at the bottom.
    if (!listed.isResult() && listed.code() != ExitCode::Done) {
        return listed;
    }
    QVector<QStringList> rows;
    bool whole = true;
    for (const QJsonValue &value : qAsConst(images)) {
        const QJsonObject object = value.toObject();
        // A null name marks an entry that is not known. It is shown as "-" with no size, and a
        // single one makes the list count as not whole.
        const bool known = !object.value(QStringLiteral("name")).isNull();
        whole = whole && known;
        const auto number = [&object](const char *key) {
            return qint64(object.value(QLatin1String(key)).toDouble());
        };
        rows.append(
            {QString::number(number("slot")),
             known ? object.value(QStringLiteral("name")).toString() : QStringLiteral("-"),
             object.value(QStringLiteral("type")).toString(),
             known ? QStringLiteral("%1x%2").arg(number("width")).arg(number("height")) : QString(),
             known ? tr("%1 bytes").arg(number("size")) : QString()});
    }
    // Printed before the list is judged, so that the slots that did arrive are shown even when the
    // command then fails.
    if (run.output().isJson()) {
        run.output().json(images);
    } else {
        run.output().table(rows);
    }
    // The slots whose entries came are shown, and the list counts as not done.
    if (!listed.isResult() && !whole) {
        run.output().error(tr("The slot table did not arrive whole: the slots not read hold what "
                              "the Orvane did not tell."));
        return ExitCode::Failed;
    }
    for (const QString &note : qAsConst(notes)) {
        run.output().error(note);
    }
    return listed;
}

CommandEnd ImageCommands::add(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    TerminalProgress progress(tr("Writing images"), !run.output().isQuiet());
    return run.target().imagesAdd(slot, QDir::current().absoluteFilePath(arguments[1]), &progress);
}

CommandEnd ImageCommands::erase(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    QJsonArray images;
    QStringList notes;
    // Read only to learn whether the slot holds a named image; if the list fails, nothing is
    // deleted.
    const CommandEnd listed = run.target().imagesList(&images, &notes);
    if (!listed.isResult() && listed.code() != ExitCode::Done) {
        return listed;
    }
    // An image the table names is deleted only once the user says so.
    for (const QJsonValue &value : qAsConst(images)) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        // The tests run left to right, so the question comes only for the wanted slot and only if
        // it has a name. No is the default, and anything but Yes ends the command. If no entry
        // matches, the deletion goes on without a question.
        if (object.value(QStringLiteral("slot")).toInt() == slot && !name.isNull() &&
            run.prompts().question(
                nullptr, tr("Resource"),
                tr("Delete the image \"%1\" in slot %2?").arg(name.toString()).arg(slot),
                Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
            return run.outcome(ExitCode::Failed);
        }
    }
    TerminalProgress progress(tr("Writing images"), !run.output().isQuiet());
    return run.target().imagesDelete(slot, &progress);
}

CommandEnd ImageCommands::format(CtlRun &run, const QStringList &)
{
    // Has to come before the target is called, as formatting loses every image.
    if (!run.confirmBeforeCall(tr("All stored data will be lost. Do you want to continue?"))) {
        return run.outcome(ExitCode::Failed);
    }
    TerminalProgress progress(tr("Writing images"), !run.output().isQuiet());
    return run.target().imagesFormat(&progress);
}

CommandEnd ImageCommands::exportPicture(CtlRun &run, const QStringList &arguments)
{
    const int slot = arguments[0].toInt(); // checkSlot made sure of the number
    TerminalProgress progress(tr("Reading the image"), !run.output().isQuiet());
    // The target gets a full path, so a relative name is settled against the folder the command
    // was started in.
    return run.target().imagesExport(slot, QDir::current().absoluteFilePath(arguments[1]),
                                     &progress);
}
