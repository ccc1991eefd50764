#pragma once

#include <QCoreApplication>
#include <QStringList>

class CtlRun;

// The feature settings record in the module's EEPROM, by key.
class FeatureCommands
{
    Q_DECLARE_TR_FUNCTIONS(FeatureCommands)

public:
    static int show(CtlRun &run, const QStringList &arguments);
    static int set(CtlRun &run, const QStringList &arguments);
};
