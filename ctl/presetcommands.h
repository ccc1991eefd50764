#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;

// The module's preset slots, preset files, and backup and restore of everything.
class PresetCommands
{
    Q_DECLARE_TR_FUNCTIONS(PresetCommands)

public:
    static CommandEnd list(CtlRun &run, const QStringList &arguments);
    static CommandEnd load(CtlRun &run, const QStringList &arguments);
    static CommandEnd store(CtlRun &run, const QStringList &arguments);
    static CommandEnd erase(CtlRun &run, const QStringList &arguments);
    static CommandEnd saveFile(CtlRun &run, const QStringList &arguments);
    static CommandEnd loadFile(CtlRun &run, const QStringList &arguments);
    static CommandEnd backup(CtlRun &run, const QStringList &arguments);
    static CommandEnd restore(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: a preset number N, a name to store, a file to load.
    static int checkSlot(const Output &output, const QStringList &arguments);
    static int checkStore(const Output &output, const QStringList &arguments);
    static int checkLoadFile(const Output &output, const QStringList &arguments);
    // Before the module is opened: the folder of a backup made, that of a restore there.
    static int makeFolder(CtlRun &run, const QStringList &arguments);
    static int findFolder(CtlRun &run, const QStringList &arguments);

private:
    // The files of an earlier backup in the folder that a backup replaces and deletes, as the
    // module's backup counts them; the exit code of a failed question to the target.
    static int earlierFiles(CtlRun &run, const QString &folder, int *replaced, int *deleted);
    // The preset number N names, checked as a number before the module was opened.
    static int numberOf(const QStringList &arguments) { return arguments[0].toInt(); }
};
