#pragma once

#include <QCoreApplication>
#include <QStringList>

class CtlRun;

// The modules on the bus and the module itself: list, info, load-info, snapshot and the
// firmware update.
class DeviceCommands
{
    Q_DECLARE_TR_FUNCTIONS(DeviceCommands)

public:
    static int list(CtlRun &run, const QStringList &arguments);
    static int info(CtlRun &run, const QStringList &arguments);
    static int loadInfo(CtlRun &run, const QStringList &arguments);
    static int snapshot(CtlRun &run, const QStringList &arguments);
    static int firmwareUpdate(CtlRun &run, const QStringList &arguments);
};
