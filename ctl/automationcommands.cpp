#include "ctl/automationcommands.h"

#include "automation/autostartentry.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/output.h"

int AutomationCommands::checkAutostart(const Output &output, const QStringList &arguments)
{
    const QString word = arguments.value(0);
    if (word != QLatin1String("on") && word != QLatin1String("off")) {
        output.error(tr("autostart takes \"on\" or \"off\", not \"%1\"").arg(word));
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

CommandEnd AutomationCommands::autostart(CtlRun &run, const QStringList &arguments)
{
    AutostartEntry entry(run.options().demo);
    const bool on = arguments.value(0) == QLatin1String("on");
    QString error;
    if (!(on ? entry.turnOn(&error) : entry.turnOff(&error))) {
        run.output().error(error);
        return ExitCode::Failed;
    }
    run.output().message(
        on ? tr("Meterdeck starts in the background at login (%1).").arg(entry.path())
           : tr("Meterdeck no longer starts at login."));
    return ExitCode::Done;
}
