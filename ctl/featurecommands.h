#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;

// The feature settings record in the module's EEPROM, by key.
class FeatureCommands
{
    Q_DECLARE_TR_FUNCTIONS(FeatureCommands)

public:
    static CommandEnd show(CtlRun &run, const QStringList &arguments);
    static CommandEnd set(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: every KEY=VALUE names a setting and a value of it.
    static int checkSet(const Output &output, const QStringList &arguments);
};
