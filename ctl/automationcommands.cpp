/*
 * Turns the start at login on or off and lists, adds and removes automation rules, working on the
 * program's settings without opening a module. The check functions judge the words alone and end
 * with Usage when they do not fit; the handlers then do the work and end with Failed when it is
 * refused. Each handler passes the run's demo option on to the entry or rules it works with, so
 * the handlers have to agree on it.
 */
#include "ctl/automationcommands.h"

#include "automation/automationrules.h"
#include "automation/autostartentry.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/output.h"

#include <QJsonArray>
#include <QJsonObject>

int AutomationCommands::checkAutostart(const Output &output, const QStringList &arguments)
{
    // value(0) gives an empty text when no argument came, which is refused below like any other
    // wrong word.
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

int AutomationCommands::checkRule(const Output &output, const QStringList &arguments)
{
    // The parsed rule is thrown away: only its success counts here, and ruleAdd hands over the
    // same words again.
    AutomationRule rule;
    QString error;
    if (!AutomationRule::parse(arguments, &rule, &error)) {
        output.error(error);
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

int AutomationCommands::checkRuleNumber(const Output &output, const QStringList &arguments)
{
    // Only the form is checked: "abc" or a missing argument is refused, while 99 passes and is
    // left to removeAndSave().
    bool ok = false;
    arguments.value(0).toInt(&ok);
    if (!ok) {
        output.error(tr("\"%1\" is no rule number; meterdeckctl rule list numbers them")
                         .arg(arguments.value(0)));
        return ExitCode::Usage;
    }
    return ExitCode::Done;
}

CommandEnd AutomationCommands::ruleList(CtlRun &run, const QStringList &)
{
    const QStringList texts = AutomationRules::ofProgram(run.options().demo).texts();
    QJsonArray entries;
    QVector<QStringList> rows;
    // Rules are numbered from 1 and texts from 0: of two rules, texts[0] is printed as 1 and
    // texts[1] as 2.
    for (int number = 1; number <= texts.size(); ++number) {
        rows.append({QString::number(number), texts[number - 1]});
        QJsonObject object;
        object[QStringLiteral("rule")] = number;
        object[QStringLiteral("words")] = texts[number - 1];
        entries.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(entries);
    } else {
        run.output().table(rows);
    }
    return ExitCode::Done;
}

CommandEnd AutomationCommands::ruleAdd(CtlRun &run, const QStringList &arguments)
{
    AutomationRules rules = AutomationRules::ofProgram(run.options().demo);
    bool replaced = false;
    // Carries the reason when the edit is refused, and the rule's words when it is done.
    QString text;
    // checkRule took the words, so only the settings can refuse them here.
    if (rules.addAndSave(arguments, &replaced, &text) != AutomationRules::Edit::Done) {
        run.output().error(text);
        return ExitCode::Failed;
    }
    run.output().message(replaced ? tr("Rule replaced: %1").arg(text)
                                  : tr("Rule added: %1").arg(text));
    return ExitCode::Done;
}

CommandEnd AutomationCommands::ruleRemove(CtlRun &run, const QStringList &arguments)
{
    AutomationRules rules = AutomationRules::ofProgram(run.options().demo);
    QString text;
    if (rules.removeAndSave(arguments.value(0).toInt(), &text) != AutomationRules::Edit::Done) {
        run.output().error(text);
        return ExitCode::Failed;
    }
    run.output().message(tr("Rule removed: %1").arg(text));
    return ExitCode::Done;
}
