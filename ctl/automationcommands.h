#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;

// What the program does on its own: start at login, and the automation rules. Neither
// needs the module.
class AutomationCommands
{
    Q_DECLARE_TR_FUNCTIONS(AutomationCommands)

public:
    static CommandEnd autostart(CtlRun &run, const QStringList &arguments);
    // Before anything: the argument is "on" or "off".
    static int checkAutostart(const Output &output, const QStringList &arguments);
    static CommandEnd ruleList(CtlRun &run, const QStringList &arguments);
    static CommandEnd ruleAdd(CtlRun &run, const QStringList &arguments);
    static CommandEnd ruleRemove(CtlRun &run, const QStringList &arguments);
    // Before anything: the words make a rule.
    static int checkRule(const Output &output, const QStringList &arguments);
    // Before anything: the argument is a number rule list printed.
    static int checkRuleNumber(const Output &output, const QStringList &arguments);
};
