#include "ctl/featurecommands.h"

#include "core/operationresult.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "device/module.h"
#include "features/featurerecord.h"
#include "features/featuresettings.h"

#include <QJsonArray>
#include <QJsonObject>

CommandEnd FeatureCommands::show(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    FeatureRecord record;
    const int read = run.report(module.featureSettings()->read(module.firmwareVersion(), &record));
    if (read != ExitCode::Done) {
        return read;
    }
    QJsonArray settings;
    QVector<QStringList> rows;
    for (int i = 0; i < FeatureRecord::SettingCount; ++i) {
        const auto setting = FeatureRecord::Setting(i);
        const QStringList choices = FeatureRecord::choices(setting);
        rows.append({FeatureRecord::key(setting), record.valueText(setting)});
        // Named as get names a parameter's: what set takes as name, value and text.
        QJsonObject object;
        object[QStringLiteral("name")] = FeatureRecord::key(setting);
        object[QStringLiteral("label")] = FeatureRecord::label(setting);
        object[QStringLiteral("value")] = record.value(setting);
        object[QStringLiteral("text")] = record.valueText(setting);
        if (choices.isEmpty()) {
            object[QStringLiteral("min")] = 0;
            object[QStringLiteral("max")] = FeatureRecord::maximum(setting);
            object[QStringLiteral("step")] = 1;
        } else {
            object[QStringLiteral("options")] = QJsonArray::fromStringList(choices);
        }
        settings.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(settings);
    } else {
        run.output().table(rows);
    }
    return ExitCode::Done;
}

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
    Module &module = run.module();
    return module.featureSettings()->change(module.firmwareVersion(), arguments);
}
