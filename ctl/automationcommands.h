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
};
