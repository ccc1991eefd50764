#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;

// get, set, view and save-to-device: the module's values.
class ValueCommands
{
    Q_DECLARE_TR_FUNCTIONS(ValueCommands)

public:
    static CommandEnd get(CtlRun &run, const QStringList &arguments);
    static CommandEnd set(CtlRun &run, const QStringList &arguments);
    static CommandEnd view(CtlRun &run, const QStringList &arguments);
    static CommandEnd saveToDevice(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: every PARAM can name a parameter, every assignment is one.
    static int checkGet(const Output &output, const QStringList &arguments);
    static int checkSet(const Output &output, const QStringList &arguments);
};
