#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>

class CtlRun;
class Output;
class PresetSlotList;
struct Packet;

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
    // The slot index of a preset number N (1 to the slot count); false after saying why.
    static bool slotOf(CtlRun &run, const QString &number, int *slot);
    // Reads one slot's info: 1 used, 0 empty, -1 not answered (said).
    static int readSlot(CtlRun &run, int slot, QString *name);
    // Reads the slot that the number names: Done when it holds a preset, else the exit code,
    // after saying why.
    static int usedSlot(CtlRun &run, const QString &number, int *slot, QString *name);
    // Asks the module for its slot list and waits until done() holds; false on time-out.
    static bool refreshSlots(CtlRun &run, PresetSlotList *list, const std::function<bool()> &done);
    // Sends a load, store or erase and waits for the module's reply; false after saying so.
    static bool sendAwaited(CtlRun &run, const Packet &request, int slot);
};
