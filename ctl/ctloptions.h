#pragma once

#include "sim/demomodule.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The options before the command, and the command with its arguments.
class CtlOptions
{
    Q_DECLARE_TR_FUNCTIONS(CtlOptions)

public:
    // False, with *error saying why, for a command line that is no use; *help or *version
    // when one of those was asked for (then nothing else counts).
    bool parse(const QStringList &words, QString *error);
    // The usage line and the options; the commands' part comes from the command table.
    static QString helpText();
    // Whether the word is one of the options before the command.
    static bool isOption(const QString &word);

    bool help = false;
    bool version = false;
    bool demo = false;
    // The module itself, even when the Meterdeck window serves it on the session bus.
    bool direct = false;
    bool json = false;
    bool yes = false;
    bool quiet = false;
    bool log = false;
    bool demoReset = false;
    QString demoState;
    // The virtual module's options, read as meterdeck-demo reads them (DemoOptions); the
    // recording is the run's own.
    DemoModule::Options virtualModule;
    QString record;
    // --wait SECONDS: how long a --demo run waits for another that holds the module; -1 when
    // not given (waitMs() then gives the default).
    int waitSeconds = -1;
    static constexpr int DefaultWaitSeconds = 10;
    static constexpr int MaxWaitSeconds = 3600;
    int waitMs() const { return (waitSeconds < 0 ? DefaultWaitSeconds : waitSeconds) * 1000; }
    // --device BUS:ADDR; -1 when not given.
    int deviceBus = -1;
    int deviceAddress = -1;
    QString command;
    QStringList arguments;

private:
    bool checkDemoOptions(QString *error) const;
};
