/*
 * Carries out the value commands as thin steps between the command line and the run's CtlTarget.
 * The two checks look at the argument texts alone and give an exit code, reporting the first
 * argument that fails. The commands themselves hand their arguments to the target and pass its
 * CommandEnd on, except that get also prints what the target filled in.
 */
#include "ctl/valuecommands.h"

#include "ctl/ctlrun.h"
#include "ctl/ctltarget.h"
#include "ctl/exitcode.h"
#include "device/parametertext.h"

#include <QJsonArray>
#include <QVector>

int ValueCommands::checkGet(const Output &output, const QStringList &arguments)
{
    for (const QString &reference : arguments) {
        QString error;
        if (!ParameterText::isKnownReference(reference, &error)) {
            output.error(error);
            return ExitCode::Usage;
        }
    }
    return ExitCode::Done;
}

int ValueCommands::checkSet(const Output &output, const QStringList &arguments)
{
    QStringList references;
    for (const QString &assignment : arguments) {
        const int equals = assignment.indexOf(QLatin1Char('='));
        // No sign gives -1 and an empty name gives 0, so "gain" and "=5" are both refused. "gain="
        // passes with an empty value, and "a=b=c" is split at its first sign, into "a" and "b=c".
        if (equals <= 0) {
            output.error(tr("\"%1\" is no PARAM=VALUE").arg(assignment));
            return ExitCode::Usage;
        }
        references << assignment.left(equals);
    }
    return checkGet(output, references);
}

CommandEnd ValueCommands::get(CtlRun &run, const QStringList &arguments)
{
    CtlTarget &target = run.target();
    const Output &output = run.output();
    // One value alone, as a script reads it: its text and nothing more to find.
    if (arguments.size() == 1 && !output.isJson()) {
        QStringList texts;
        const CommandEnd got = target.values(arguments, &texts);
        // The list is read only after a plain Done; every other end goes to the caller unchanged,
        // with nothing printed here.
        if (got.isResult() || got.code() != ExitCode::Done) {
            return got;
        }
        output.line(texts.value(0));
        return ExitCode::Done;
    }
    QJsonArray details;
    const CommandEnd described = target.describe(arguments, &details);
    if (described.isResult() || described.code() != ExitCode::Done) {
        return described;
    }
    if (output.isJson()) {
        output.json(details);
        return ExitCode::Done;
    }
    QVector<QStringList> rows;
    // qAsConst keeps the loop from detaching the array, which is not const.
    for (const QJsonValue &detail : qAsConst(details)) {
        const QJsonObject object = detail.toObject();
        rows.append({object.value(QStringLiteral("place")).toString(),
                     object.value(QStringLiteral("name")).toString(),
                     object.value(QStringLiteral("text")).toString()});
    }
    output.table(rows);
    return ExitCode::Done;
}

CommandEnd ValueCommands::set(CtlRun &run, const QStringList &arguments)
{
    return run.target().set(arguments);
}

CommandEnd ValueCommands::view(CtlRun &run, const QStringList &arguments)
{
    // Needs at least one argument, as the index is not checked here.
    return run.target().setView(arguments[0]);
}

CommandEnd ValueCommands::saveToDevice(CtlRun &run, const QStringList &)
{
    return run.target().saveToDevice();
}
