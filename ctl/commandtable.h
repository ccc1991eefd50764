#pragma once

#include "ctl/commandend.h"
#include "ctl/ctlprompts.h"
#include "ctl/ctlrun.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdio>

class CtlOptions;
class Output;
class UsbBus;

// meterdeckctl's commands: the words that name each, its arguments and options, what it
// does in a line, whether it changes what the module holds, how far the module must be
// opened for it, and what checks and runs it. Every command lives the same life in run():
// checked, opened, run, finished. The help, the usage texts, the manual's synopsis and the
// completion's command words all come from here.
class CommandTable
{
    Q_DECLARE_TR_FUNCTIONS(CommandTable)

public:
    // Runs the command on the module opened as far as it needs; the handler gets the
    // command's options as given (each followed by its value where it takes one), then its
    // arguments. It ends with an exit status or an operation's result, never with the run.
    using Handler = CommandEnd (*)(CtlRun &run, const QStringList &arguments);
    // A step before the module is opened, once the run's prompts are there (a folder made,
    // the command confirmed): ExitCode::Done to go on, else the exit code.
    using Step = int (*)(CtlRun &run, const QStringList &arguments);
    // Checks the arguments before anything is opened: ExitCode::Done, else the exit code
    // after saying what is wrong.
    using Check = int (*)(const Output &output, const QStringList &arguments);

    struct Option {
        QString name;
        QStringList values; // the values it takes; none for a switch
        QString summary;
    };

    struct Command {
        // The table's entries: the words, the arguments' text, the summary and the handler,
        // then what differs from a command that takes no arguments, changes nothing the
        // module holds, is listed and needs its values.
        Command(const QString &commandWords, const QString &argumentText,
                const QString &summaryText, Handler handler)
            : words(commandWords)
            , arguments(argumentText)
            , summary(summaryText)
            , run(handler)
        {
        }
        Command &taking(int least, int most)
        {
            minArguments = least;
            maxArguments = most;
            return *this;
        }
        Command &checkedBy(Check argumentCheck)
        {
            check = argumentCheck;
            return *this;
        }
        Command &destroying()
        {
            destructive = true;
            return *this;
        }
        Command &unlisted()
        {
            listed = false;
            return *this;
        }
        Command &withOption(const Option &option)
        {
            options.append(option);
            return *this;
        }
        Command &opening(CtlRun::Readiness readiness)
        {
            needs = readiness;
            return *this;
        }
        Command &firstRunning(Step step,
                              CtlPrompts::Questions questions = CtlPrompts::Questions::Decline)
        {
            beforeOpening = step;
            whileOpening = questions;
            return *this;
        }

        QString words; // one or two words, "preset load"
        QString arguments;
        QString summary;
        Handler run = nullptr;
        int minArguments = 0;
        int maxArguments = 0; // -1: any number
        bool destructive = false;
        bool listed = true; // in the help and the completion
        Check check = nullptr;
        QVector<Option> options{};
        // How far the module is opened before the handler runs.
        CtlRun::Readiness needs = CtlRun::Readiness::Values;
        Step beforeOpening = nullptr;
        // What the module's own questions while it is opened are answered with: a command
        // that confirmed itself first takes them as agreed.
        CtlPrompts::Questions whileOpening = CtlPrompts::Questions::Decline;
    };

    static const QVector<Command> &commands();
    // The whole help: the options of the program, every command and the exit statuses.
    static QString helpText();
    // "meterdeckctl preset load N", with the command's options in brackets.
    static QString usage(const Command &command);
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
    // Opens the module as the command needs and runs its handler; the exit code before the
    // run is finished.
    static int openAndRun(const Command &command, CtlRun &run, const QStringList &arguments);
    // The command the words start with, and how many of them it takes; null for none.
    static const Command *find(const QString &first, const QStringList &rest, int *taken);
    // The commands whose words begin with these: one, a group ("preset"), or none.
    static QVector<const Command *> matching(const QStringList &words);
    static int unknownCommand(const Output &output, const QString &first, bool helpAsked);
    // Sorts the given words into options and arguments; false after saying what is wrong.
    static bool parse(const Command &command, const QStringList &given, const Output &output,
                      Parsed *parsed);
    static void showHelp(const Output &output, const QVector<const Command *> &commands);
    static CommandEnd help(CtlRun &run, const QStringList &arguments);
    static CommandEnd complete(CtlRun &run, const QStringList &arguments);
};
