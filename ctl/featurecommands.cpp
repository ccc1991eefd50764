/*
 * Shows and changes the feature settings through run.target(). checkSet needs only the arguments,
 * so wrong ones are refused before set hands the same texts to the target.
 */
#include "ctl/featurecommands.h"

#include "core/operationresult.h"
#include "ctl/ctlrun.h"
#include "ctl/ctltarget.h"
#include "ctl/exitcode.h"
#include "features/featurerecord.h"

#include <QJsonArray>
#include <QJsonObject>

CommandEnd FeatureCommands::show(CtlRun &run, const QStringList &)
{
    QJsonArray settings;
    const CommandEnd read = run.target().featuresGet(&settings);
    // Nothing is printed unless the settings were read here with Done.
    if (read.isResult() || read.code() != ExitCode::Done) {
        return read;
    }
    if (run.output().isJson()) {
        run.output().json(settings);
        return ExitCode::Done;
    }
    QVector<QStringList> rows;
    for (const QJsonValue &value : qAsConst(settings)) {
        rows.append({value.toObject().value(QStringLiteral("name")).toString(),
                     value.toObject().value(QStringLiteral("text")).toString()});
    }
    run.output().table(rows);
    return ExitCode::Done;
}

// Ends at the first wrong assignment, after printing all texts about that one. The parsed value is
// dropped: this only checks, and set passes the assignments on as they were typed.
int FeatureCommands::checkSet(const Output &output, const QStringList &arguments)
{
    for (const QString &assignment : arguments) {
        FeatureRecord::Assignment parsed;
        const OperationResult checked = FeatureRecord::parse(assignment, &parsed);
        if (!checked.ok()) {
            for (const QString &text : checked.texts()) {
                output.error(text);
            }
            return ExitCode::Usage;
        }
    }
    return ExitCode::Done;
}

CommandEnd FeatureCommands::set(CtlRun &run, const QStringList &arguments)
{
    return run.target().featuresSet(arguments);
}
