#include "ctl/valuecommands.h"

#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/parametertext.h"
#include "device/module.h"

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
    Module &module = run.module();
    QVector<QPair<int, int>> places;
    for (const QString &reference : arguments) {
        int host = 0;
        int index = 0;
        QString error;
        if (!ParameterText::resolve(module, reference, &host, &index, &error)) {
            run.output().error(error);
            return ExitCode::Usage;
        }
        places.append({host, index});
    }
    if (arguments.isEmpty()) {
        for (int host = 0; host < module.hostCount(); ++host) {
            for (int index = 0; index < module.host(host)->size(); ++index) {
                places.append({host, index});
            }
        }
    }
    if (run.output().isJson()) {
        QJsonArray values;
        for (const auto &place : qAsConst(places)) {
            values.append(ParameterText::json(module, place.first, place.second));
        }
        run.output().json(values);
    } else if (arguments.size() == 1) {
        // One value alone, as a script reads it.
        run.output().line(ParameterText::format(module, places[0].first, places[0].second));
    } else {
        QVector<QStringList> rows;
        for (const auto &place : qAsConst(places)) {
            const HostEntry *entry = module.host(place.first);
            const QString name =
                ParameterText::name(entry->effect, entry->parameter(place.second)->word);
            rows.append({QStringLiteral("%1:%2").arg(place.first).arg(place.second), name,
                         ParameterText::format(module, place.first, place.second)});
        }
        run.output().table(rows);
    }
    return ExitCode::Done;
}

bool ValueCommands::parseChanges(CtlRun &run, const QStringList &assignments,
                                 QVector<Change> *changes)
{
    for (const QString &assignment : assignments) {
        // checkSet made sure of the "=".
        const int equals = assignment.indexOf(QLatin1Char('='));
        Change change;
        QString error;
        if (!ParameterText::resolve(run.module(), assignment.left(equals), &change.host,
                                    &change.index, &error) ||
            !ParameterText::parse(run.module(), change.host, change.index,
                                  assignment.mid(equals + 1), &change.raw, &error)) {
            run.output().error(error);
            return false;
        }
        changes->append(change);
    }
    return true;
}

int ValueCommands::send(CtlRun &run, const QVector<Change> &changes)
{
    Module &module = run.module();
    for (const Change &change : changes) {
        ParameterText::assign(module.host(change.host)->parameter(change.index), change.raw);
        module.setParameter(change.host, change.index);
    }
    if (!module.isConnected()) {
        run.output().error(tr("The Orvane was disconnected before every value was sent."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

CommandEnd ValueCommands::set(CtlRun &run, const QStringList &arguments)
{
    QVector<Change> changes;
    if (!parseChanges(run, arguments, &changes)) {
        return ExitCode::Usage;
    }
    return send(run, changes);
}

CommandEnd ValueCommands::view(CtlRun &run, const QStringList &arguments)
{
    // The view selector is the global host's first parameter.
    Change change;
    QString error;
    if (!ParameterText::parse(run.module(), 0, 0, arguments[0], &change.raw, &error)) {
        run.output().error(error);
        return ExitCode::Usage;
    }
    return send(run, {change});
}

CommandEnd ValueCommands::saveToDevice(CtlRun &run, const QStringList &)
{
    run.module().cmdPresetSave();
    if (!run.module().isConnected()) {
        run.output().error(tr("The Orvane was disconnected before it was told to save."));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}
