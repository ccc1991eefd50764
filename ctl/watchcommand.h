#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;

// watch: what changes on the module that the Meterdeck window owns, a line (or a JSON object)
// a change as it comes, until interrupted: a script follows the module without asking again.
class WatchCommand
{
    Q_DECLARE_TR_FUNCTIONS(WatchCommand)

public:
    static CommandEnd watch(CtlRun &run, const QStringList &arguments);
};
