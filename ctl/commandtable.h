#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>

class CtlOptions;
class CtlRun;
class UsbBus;

// meterdeckctl's commands: the words that name each, its arguments, whether it changes
// what the module holds, and what runs it.
class CommandTable
{
    Q_DECLARE_TR_FUNCTIONS(CommandTable)

public:
    using Handler = int (*)(CtlRun &run, const QStringList &arguments);

    struct Command {
        QString words; // one or two words, "preset load"
        QString arguments;
        int minArguments = 0;
        int maxArguments = 0; // -1: any number
        bool destructive = false;
        bool needsModule = true;
        Handler run = nullptr;
    };

    static const QVector<Command> &commands();
    // Runs the command the options name; the exit code. A test gives it the bus to run on
    // and the streams to write to.
    static int run(const CtlOptions &options, UsbBus *bus = nullptr, FILE *out = stdout,
                   FILE *err = stderr);

private:
    // The command the words start with, and how many of them it takes; null for none.
    static const Command *find(const QString &first, const QStringList &rest, int *taken);
    static int complete(CtlRun &run, const QStringList &arguments);
};
