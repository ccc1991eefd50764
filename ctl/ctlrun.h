#pragma once

#include "ctl/ctlprompts.h"
#include "ctl/output.h"
#include "presets/backup.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <functional>
#include <memory>

class BusTarget;
class CtlOptions;
class CtlTarget;
class DemoModule;
class DemoState;
class Module;
struct OperationResult;
class RecordingBus;
class UsbBus;

// One run of meterdeckctl: the bus (the real one or the virtual module's), the Module on
// it, the answers to its questions and what is printed. The command table opens the module
// through it and ends every command through it, and what a command's result and the answers
// make of the exit code is decided here, so that the exit code and the demo state are
// settled in one place.
class CtlRun
{
    Q_DECLARE_TR_FUNCTIONS(CtlRun)

public:
    // How far the connection must be before the command runs.
    enum class Readiness {
        // No module at all (the help, the completion's names).
        Nothing,
        // The bus and the Module on it, not connected (the list of modules).
        Bus,
        // The version message came (a firmware update needs nothing more).
        Version,
        // The module is ready and every host's parameters are in, with their values; or the
        // program that owns it serves it on the session bus (unless --direct is given).
        Values,
        // The program that owns the module, on the session bus; nothing else will do.
        Owner,
    };

    explicit CtlRun(const CtlOptions &options);
    // Runs on that bus instead of the real one or the demo's, and writes to those streams:
    // for a test that plays the module with faults the demo cannot show.
    CtlRun(const CtlOptions &options, UsbBus *bus, FILE *out, FILE *err);
    ~CtlRun();
    CtlRun(const CtlRun &) = delete;
    CtlRun &operator=(const CtlRun &) = delete;

    const CtlOptions &options() const { return m_options; }
    const QStringList &arguments() const;
    const Output &output() const { return m_output; }
    CtlPrompts &prompts() { return m_prompts; }
    Module &module() { return *m_module; }
    // What the command talks to once open() is done: the owner on the bus, or the module
    // this run opened (set by whoever runs the command).
    CtlTarget &target() { return *m_target; }
    void setTarget(std::unique_ptr<CtlTarget> target);
    // The owner on the bus when the target is it, else null.
    BusTarget *owner() { return m_owner; }
    // Asks before a call that the owner takes as agreed to what the module itself asks on the
    // way; true to go on (always when the module itself asks).
    bool confirmBeforeCall(const QString &text);
    // Before a call that saves FILE given its suffix: the question the program asks when it
    // adds the suffix and finds a file of that name.
    bool confirmSuffixed(const QString &file, const QString &suffix);

    // While a command follows the module, SIGINT and SIGTERM end it as done: the waits end,
    // and interrupted() says so. Undone when the run ends.
    void catchInterrupts();
    static bool interrupted();

    // "BUS:ADDR", as the user names a module.
    static QString place(int bus, int address);

    // Opens the module as far as the readiness says: sets up the bus and the Module, then
    // connects to the module (the one --device names, else the first) and waits until it is
    // ready; ExitCode::Done, or the code of why not, said on stderr. The questions the
    // module asks meanwhile are declined unless the command already has its confirmation;
    // afterwards they are asked.
    int open(Readiness readiness,
             CtlPrompts::Questions whileOpening = CtlPrompts::Questions::Decline);
    // Waits for the module's answers while the connection lasts; false at the limit or once
    // the connection closed.
    bool waitFor(const std::function<bool()> &done, int limitMs);
    // The exit code of an operation that ran: what the prompts reported overrides success.
    int outcome(int code) const;
    // The exit code of the end box a backup or restore showed.
    int outcome(Backup::Outcome end) const;
    // What the answers to the run's questions make of its exit code: a question that could
    // not be asked is a usage error, one answered no leaves the command not done.
    int answered(int code) const;
    // Says the notes of an operation's result: information on stdout, the rest on stderr.
    void tell(const OperationResult &result) const;
    // Says them and gives the result's exit code: what could not be done and sent nothing is
    // a usage error.
    int report(const OperationResult &result) const;
    // Lets the module go and keeps the demo state; returns code as the answers leave it
    // (answered()), or Failed when the state could not be kept.
    int finish(int code);
    // The log lines since the last call.
    QStringList takeLog();

private:
    // Sets up the bus and the Module without connecting; an exit code when that failed.
    int prepare();
    // The owner on the session bus, when the command can go through it and it is there.
    bool reachOwner(Readiness readiness);
    // Whether the options ask for a module of this run's own: --direct, a recording, a
    // module by its place (--device), a virtual module's state of its own.
    bool ownModuleAsked() const;
    // The line for a module another program (or run) holds.
    static QString heldText(const QString &where);
    // Locks and reads the demo state and sets the virtual module up with it.
    int prepareDemo();
    int pickRow() const;
    int explainOpenFailure(int row);
    int waitUntilReady(Readiness readiness);
    bool valuesIn() const;

    const CtlOptions &m_options;
    Output m_output;
    CtlPrompts m_prompts;
    std::unique_ptr<DemoModule> m_demo;
    std::unique_ptr<DemoState> m_demoState;
    // The bytes of the state file as read (none for a new state), and the module's state
    // when the command began.
    QByteArray m_keptState;
    QByteArray m_startState;
    UsbBus *m_givenBus = nullptr;
    std::unique_ptr<UsbBus> m_libusb;
    std::unique_ptr<RecordingBus> m_recording;
    std::unique_ptr<Module> m_module;
    std::unique_ptr<CtlTarget> m_target;
    BusTarget *m_owner = nullptr;
    bool m_interruptsCaught = false;
    QStringList m_log;
};
