#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;

// The modules on the bus and the module itself: list, info, load-info, snapshot and the
// firmware update.
class DeviceCommands
{
    Q_DECLARE_TR_FUNCTIONS(DeviceCommands)

public:
    static CommandEnd list(CtlRun &run, const QStringList &arguments);
    static CommandEnd info(CtlRun &run, const QStringList &arguments);
    static CommandEnd loadInfo(CtlRun &run, const QStringList &arguments);
    static CommandEnd snapshot(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: the encoder's side known or askable, and the update
    // agreed to, so that the module's own question on the way is taken as answered.
    static int confirmUpdate(CtlRun &run, const QStringList &arguments);
    static CommandEnd firmwareUpdate(CtlRun &run, const QStringList &arguments);
};
