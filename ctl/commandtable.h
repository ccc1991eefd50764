#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>

class CtlOptions;
class CtlRun;
class Output;
class UsbBus;

// meterdeckctl's commands: the words that name each, its arguments and options, what it
// does in a line, whether it changes what the module holds, and what checks and runs it.
// The help, the usage texts and the completion's command words all come from here.
class CommandTable
{
    Q_DECLARE_TR_FUNCTIONS(CommandTable)

public:
    // Runs the command; the handler gets the command's options as given (each followed by
    // its value where it takes one), then its arguments.
    using Handler = int (*)(CtlRun &run, const QStringList &arguments);
    // Checks the arguments before anything is opened: ExitCode::Done, else the exit code
    // after saying what is wrong.
    using Check = int (*)(const Output &output, const QStringList &arguments);

    struct Option {
        QString name;
        QStringList values; // the values it takes; none for a switch
        QString summary;
    };

    struct Command {
        QString words; // one or two words, "preset load"
        QString arguments;
        QString summary;
        int minArguments = 0;
        int maxArguments = 0; // -1: any number
        bool destructive = false;
        bool listed = true; // in the help and the completion
        Handler run = nullptr;
        Check check = nullptr;
        QVector<Option> options;
    };

    static const QVector<Command> &commands();
    // The whole help: the options of the program, every command and the exit statuses.
    static QString helpText();
    // Runs the command the options name; the exit code. A test gives it the bus to run on
    // and the streams to write to.
    static int run(const CtlOptions &options, UsbBus *bus = nullptr, FILE *out = stdout,
                   FILE *err = stderr);

private:
    struct Parsed {
        QStringList options;
        QStringList arguments;
    };

    static int runCommand(const CtlOptions &options, const Output &output, UsbBus *bus, FILE *out,
                          FILE *err);
    // The command the words start with, and how many of them it takes; null for none.
    static const Command *find(const QString &first, const QStringList &rest, int *taken);
    // The commands whose words begin with these: one, a group ("preset"), or none.
    static QVector<const Command *> matching(const QStringList &words);
    static int unknownCommand(const Output &output, const QString &first, bool helpAsked);
    // Sorts the given words into options and arguments; false after saying what is wrong.
    static bool parse(const Command &command, const QStringList &given, const Output &output,
                      Parsed *parsed);
    static QString usage(const Command &command);
    static void showHelp(const Output &output, const QVector<const Command *> &commands);
    static int help(CtlRun &run, const QStringList &arguments);
    static int complete(CtlRun &run, const QStringList &arguments);
};
