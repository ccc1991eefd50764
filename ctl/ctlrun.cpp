/*
 * Carries one command from its options to its exit code. open() either hands the command to a
 * program that serves the module on the session bus, or has prepare() build a bus and a Module on
 * it, connects, and waits for the readiness asked. While the command runs, log lines gather in
 * m_log through the sink the constructor installs, and the prompts note what was refused, declined
 * or shown as an error. answered() and outcome() turn those notes into exit codes. finish() closes
 * the module, ends the recording and then settles the demo state. The log sink, the message
 * handler and the prompts instance belong to the whole process, so two runs must not overlap.
 */
#include "ctl/ctlrun.h"

#include "bus/busnames.h"
#include "core/log.h"
#include "core/operationresult.h"
#include "core/waiter.h"
#include "ctl/bustarget.h"
#include "ctl/ctloptions.h"
#include "ctl/demostate.h"
#include "ctl/exitcode.h"
#include "device/module.h"
#include "link/libusbbus.h"
#include "link/recordingbus.h"
#include "link/usbbus.h"
#include "sim/demomodule.h"
#include "sim/simulatedbus.h"

#include <QFileInfo>

#include <atomic>
#include <csignal>

namespace
{
// Enough for a paced virtual module or a real one on a busy machine to tell everything.
constexpr int ReadyLimitMs = 15000;

// The transport's debug lines are for --log; Qt's warnings always go to stderr.
bool g_debugShown = false;

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if ((type == QtDebugMsg || type == QtInfoMsg) && !g_debugShown) {
        return;
    }
    fprintf(stderr, "%s\n", qPrintable(message));
}

// Set in a signal handler, which has no object to reach, and read by the waits; hence a global and
// an atomic.
std::atomic<bool> g_interrupted{false};

// Stores the flag and nothing else: closing and printing are left to the normal flow, which
// waitFor() gives back control to.
void onInterrupt(int)
{
    g_interrupted = true;
}

// The waits look at the flag at least this often once it may be set.
constexpr int InterruptSliceMs = 100;
} // namespace

CtlRun::CtlRun(const CtlOptions &options)
    : CtlRun(options, nullptr, stdout, stderr)
{
}

// The options are kept by reference and must outlive the run. The prompts hold a pointer to
// m_output, which is declared before them and so is already built here.
CtlRun::CtlRun(const CtlOptions &options, UsbBus *bus, FILE *out, FILE *err)
    : m_options(options)
    , m_output(options.json, options.quiet, out, err)
    , m_prompts(&m_output, options.yes)
    , m_givenBus(bus)
{
    Prompts::setInstance(&m_prompts);
    const bool echo = options.log;
    g_debugShown = echo;
    qInstallMessageHandler(messageHandler);
    // Lines are kept whether or not they are echoed, since explainOpenFailure() repeats them when
    // an opening fails. The sink captures this, so the destructor has to take it away.
    setLogSink([this, echo](const QString &line) {
        m_log << line;
        if (echo) {
            fprintf(stderr, "%s\n", qPrintable(line));
        }
    });
}

CtlRun::~CtlRun()
{
    if (m_interruptsCaught) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    // The target goes first, as it may talk to the module. Both go while the sink and the prompts
    // still stand, so that what they log or ask on closing has somewhere to go. Left to the
    // members' own order, m_log would be destroyed before them, being declared last.
    m_target.reset();
    m_module.reset();
    setLogSink(LogSink());
    qInstallMessageHandler(nullptr);
    Prompts::setInstance(nullptr);
}

const QStringList &CtlRun::arguments() const
{
    return m_options.arguments;
}

QStringList CtlRun::takeLog()
{
    QStringList lines;
    lines.swap(m_log);
    return lines;
}

// Chooses the bus by precedence: the one given to the constructor, then the virtual module's, then
// the real one. Connects to nothing yet.
int CtlRun::prepare()
{
    UsbBus *bus = nullptr;
    QString error;
    if (m_givenBus) {
        bus = m_givenBus;
    } else if (m_options.demo) {
        const int code = prepareDemo();
        if (code != ExitCode::Done) {
            return code;
        }
        bus = m_demo->bus();
    } else {
        m_libusb = std::make_unique<LibusbBus>();
        // The real bus is wrapped even without --record, so finish() has a recording bus to ask in
        // either case. The wrapper points at m_libusb, which is declared earlier and so outlives
        // it.
        m_recording = std::make_unique<RecordingBus>(m_libusb.get());
        if (!m_options.record.isEmpty() && !m_recording->startRecording(m_options.record, &error)) {
            m_output.error(error);
            return ExitCode::Failed;
        }
        bus = m_recording.get();
    }
    m_module = std::make_unique<Module>(bus);
    // The values the enumeration brings are fresh: no second reading of them.
    m_module->setReloadWhenReady(false);
    return ExitCode::Done;
}

QString CtlRun::heldText(const QString &where)
{
    return tr("The Orvane at %1 is held by another program (is the Meterdeck window open?).")
        .arg(where);
}

// Ends with m_demoState set if a state file takes part in the run. A replay uses none: m_demoState
// stays null and finish() writes nothing.
int CtlRun::prepareDemo()
{
    DemoModule::Options demo = m_options.virtualModule;
    demo.record = m_options.record;
    QString error;
    if (demo.replay.isEmpty()) {
        const QString path =
            m_options.demoState.isEmpty() ? DemoState::defaultPath() : m_options.demoState;
        if (path.isEmpty()) {
            m_output.error(DemoState::noPathText());
            return ExitCode::Failed;
        }
        m_demoState = std::make_unique<DemoState>(path);
        // Checked before lock(), which would otherwise make a lock file beside something that
        // can't hold a state.
        if (!m_demoState->isFileOrNothing(&error)) {
            m_output.error(error);
            return ExitCode::Failed;
        }
        // Held for the whole run, so that a run that comes meanwhile finds what this one did.
        if (m_demoState->lock(m_options.waitMs()) == DemoState::Lock::Held) {
            // Held ends the run here, but Lock::Failed does not: the run goes on without a lock,
            // and storeAndUnlock() gives the reason if there is a state to write at the end.
            m_output.error(heldText(place(SimulatedBus::BusNumber, SimulatedBus::FirstAddress)));
            return ExitCode::Failed;
        }
        // With --demo-reset, or with no file yet, m_keptState stays empty, so finish() takes the
        // new module's state as changed and writes it.
        if (!m_options.demoReset && m_demoState->exists()) {
            if (!m_demoState->read(&demo.state, &error)) {
                m_output.error(error);
                return ExitCode::Failed;
            }
            m_keptState = demo.state;
        }
    }
    m_demo = std::make_unique<DemoModule>();
    if (!m_demo->setUp(demo, &error)) {
        if (m_demo->stateRefused()) {
            // A damaged state is left for the user to look at.
            error = tr("The demo state %1 is damaged (%2): start again with --demo-reset")
                        .arg(m_demoState->path(), error);
            // Dropping m_demoState also keeps finish() from writing over the damaged file.
            m_demoState->unlock();
            m_demoState.reset();
        }
        m_output.error(error);
        return ExitCode::Failed;
    }
    // Taken after the set-up and before the command, so that finish() can tell what the command
    // changed from a state that is merely new.
    m_startState = m_demo->module()->saveState();
    return ExitCode::Done;
}

// Plain decimal without padding: bus 3 and address 12 give "3:12".
QString CtlRun::place(int bus, int address)
{
    return QStringLiteral("%1:%2").arg(bus).arg(address);
}

// Needs the rows of startListing(). A negative deviceBus means that no place was named, and the
// first row is taken; -1 means no match.
int CtlRun::pickRow() const
{
    const auto &rows = m_module->deviceRows();
    if (m_options.deviceBus < 0) {
        return rows.empty() ? -1 : 0;
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].bus == m_options.deviceBus && rows[row].address == m_options.deviceAddress) {
            return int(row);
        }
    }
    return -1;
}

bool CtlRun::ownModuleAsked() const
{
    // Default options to compare with: naming the default firmware or flash explicitly still
    // counts as not asking for a module of one's own.
    const DemoModule::Options factory;
    const DemoModule::Options &demo = m_options.virtualModule;
    // A module named by its place on the USB bus may be another than the window's.
    return m_options.direct || m_givenBus || !m_options.record.isEmpty() ||
           m_options.deviceBus >= 0 ||
           (m_options.demo &&
            (m_options.demoReset || !m_options.demoState.isEmpty() || !demo.replay.isEmpty() ||
             demo.firmware != factory.firmware || demo.flash != factory.flash));
}

bool CtlRun::reachOwner(Readiness readiness)
{
    // Readiness::Owner ignores options such as --direct, and just a given bus rules the owner out.
    // For the other readiness those options decide.
    if (readiness == Readiness::Owner ? m_givenBus != nullptr : ownModuleAsked()) {
        return false;
    }
    const QString service = BusNames::serviceName(m_options.demo);
    if (!BusTarget::isServed(service)) {
        return false;
    }
    auto owner = std::make_unique<BusTarget>(m_output, service);
    // A borrowed pointer, taken before the move leaves owner null; m_target owns the object.
    m_owner = owner.get();
    m_target = std::move(owner);
    return true;
}

void CtlRun::setTarget(std::unique_ptr<CtlTarget> target)
{
    // Destroys the previous target. It is for runs where reachOwner() found no owner, since
    // m_owner would go on pointing at a BusTarget replaced here.
    m_target = std::move(target);
}

bool CtlRun::confirmBeforeCall(const QString &text)
{
    // Without an owner the module asks through the prompts on its way, and asking here too would
    // put the question twice.
    return !m_owner || m_prompts.confirm(text);
}

bool CtlRun::confirmSuffixed(const QString &file, const QString &suffix)
{
    const QString suffixed = file + QLatin1Char('.') + suffix;
    // For the suffix "json", "a.JSON" passes unasked because no suffix would be added, while "a"
    // asks if "a.json" exists.
    if (file.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive) ||
        !QFileInfo::exists(suffixed)) {
        return true;
    }
    return confirmBeforeCall(
        tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(suffixed).fileName()));
}

void CtlRun::catchInterrupts()
{
    // Cleared before the handlers are in place, so that a signal arriving right after them is not
    // wiped out.
    g_interrupted = false;
    m_interruptsCaught = true;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

bool CtlRun::interrupted()
{
    return g_interrupted;
}

int CtlRun::open(Readiness readiness, CtlPrompts::Questions whileOpening)
{
    // No Module is made on this path, nor when an owner is reached, so module() must not be used
    // after either.
    if (readiness == Readiness::Nothing) {
        return ExitCode::Done;
    }
    // With an owner there is no opening stage to decline questions in, so they are asked from here
    // on.
    if ((readiness == Readiness::Values || readiness == Readiness::Owner) &&
        reachOwner(readiness)) {
        m_prompts.setQuestions(CtlPrompts::Questions::Ask);
        return ExitCode::Done;
    }
    if (readiness == Readiness::Owner) {
        m_output.error(tr("No Meterdeck window serves the Orvane on the session bus: there is "
                          "nothing to watch."));
        return ExitCode::Failed;
    }
    int code = prepare();
    if (code != ExitCode::Done || readiness == Readiness::Bus) {
        return code;
    }
    m_prompts.setQuestions(whileOpening);
    m_module->startListing();
    const int row = pickRow();
    if (row < 0) {
        m_output.error(m_options.deviceBus < 0
                           ? tr("No Orvane found.")
                           : tr("No Orvane found at %1.")
                                 .arg(place(m_options.deviceBus, m_options.deviceAddress)));
        return ExitCode::NoModule;
    }
    // Drops what the listing logged, so that explainOpenFailure() repeats the lines of this
    // opening alone.
    takeLog();
    m_module->openUsb(row);
    if (!m_module->isConnected()) {
        return explainOpenFailure(row);
    }
    code = waitUntilReady(readiness);
    // Confirmed stays as it is: the user has agreed already and the command's own question must
    // not come again.
    if (whileOpening == CtlPrompts::Questions::Decline) {
        m_prompts.setQuestions(CtlPrompts::Questions::Ask);
    }
    return code;
}

int CtlRun::explainOpenFailure(int row)
{
    const Module::DeviceRow &device = m_module->deviceRows()[size_t(row)];
    const QString where = place(device.bus, device.address);
    const int error = m_module->openError();
    // A busy module is explained by who holds it, so the log lines are not repeated in this case.
    if (error == UsbError::Busy) {
        // Asked for the module itself, it may be the window's.
        m_output.error(!m_options.demo && BusTarget::isServed(BusNames::serviceName())
                           ? tr("The Orvane at %1 is held by Meterdeck (the window).").arg(where)
                           : heldText(where));
        return ExitCode::Failed;
    }
    // The module's own lines say what failed, and for a denied access how to allow it.
    for (const QString &line : takeLog()) {
        m_output.error(line);
    }
    if (error == UsbError::Access) {
        m_output.error(tr("No permission to open the Orvane at %1.").arg(where));
        return ExitCode::NoPermission;
    }
    m_output.error(tr("Cannot open the Orvane at %1.").arg(where));
    return ExitCode::Failed;
}

bool CtlRun::valuesIn() const
{
    // Without this check a module whose hosts are not known yet would pass, as the loop below
    // would have nothing to look at.
    if (m_module->hostCount() == 0 || m_module->activeViewHost() <= 0) {
        return false;
    }
    for (int h = 0; h < m_module->hostCount(); ++h) {
        const HostEntry *entry = m_module->host(h);
        if (entry->effect == 0) {
            return false; // its configuration has not come
        }
        for (int i = 0; i < entry->size(); ++i) {
            if (!entry->parameter(i)) {
                return false;
            }
        }
    }
    return true;
}

int CtlRun::waitUntilReady(Readiness readiness)
{
    // Nothing counts before the versions are in, since they decide how far the module can go.
    const auto reached = [this, readiness] {
        const Module::Versions *versions = m_module->versions();
        if (!versions) {
            return false;
        }
        // An old module or one in its loader goes no further without an update.
        if (readiness == Readiness::Version || Module::isOldFirmware(versions->firmware) ||
            m_module->inUpdateLoader()) {
            return true;
        }
        return m_module->isReady() && valuesIn();
    };
    const bool done = waitFor(reached, ReadyLimitMs);
    // waitFor() gives false for a lost connection as well as for the limit, so the connection is
    // looked at first to name the right cause.
    if (!m_module->isConnected()) {
        m_output.error(tr("The Orvane was disconnected."));
        return ExitCode::Failed;
    }
    if (!done) {
        m_output.error(tr("The Orvane did not answer in time."));
        return ExitCode::Failed;
    }
    // The loader and old firmware fail a command that needs values, but are Done for
    // Readiness::Version, where a firmware update can still start from them.
    if (readiness == Readiness::Values && m_module->inUpdateLoader()) {
        m_output.error(tr("The Orvane is in its update loader: run meterdeckctl firmware update."));
        return ExitCode::Failed;
    }
    if (readiness == Readiness::Values && Module::isOldFirmware(m_module->firmwareVersion())) {
        // Four hex digits, padded with zeros: 0x20b is shown as 0x020b.
        m_output.error(tr("The Orvane runs old firmware (0x%1): run meterdeckctl firmware update.")
                           .arg(m_module->firmwareVersion(), 4, 16, QLatin1Char('0')));
        return ExitCode::Failed;
    }
    return ExitCode::Done;
}

// done is called again at each look and once more at the end, so it should be cheap and change
// nothing.
bool CtlRun::waitFor(const std::function<bool()> &done, int limitMs)
{
    // Ties the wait to the connection it began on.
    const unsigned serial = m_module->connectionSerial();
    const bool reached = waitUntil(
        [&] {
            return done() || !m_module->isConnectedSince(serial) || m_prompts.quitAsked() ||
                   (m_interruptsCaught && g_interrupted);
        },
        limitMs, InterruptSliceMs);
    // The wait also ends for a lost connection, a quit or a signal, so done() is asked again to
    // tell success from those.
    return reached && done();
}

int CtlRun::answered(int code) const
{
    // A refused question outranks whatever code the command gave, even a failure.
    if (m_prompts.refused()) {
        return ExitCode::Usage;
    }
    // A declined question replaces Done and Incomplete alone; a more telling code such as
    // NoPermission stays.
    if (m_prompts.declined() && (code == ExitCode::Done || code == ExitCode::Incomplete)) {
        return ExitCode::Failed;
    }
    return code;
}

int CtlRun::outcome(int code) const
{
    code = answered(code);
    // An error that was shown turns Done into Failed, while Incomplete is kept.
    if (m_prompts.failed() && code == ExitCode::Done) {
        return ExitCode::Failed;
    }
    return code;
}

int CtlRun::outcome(Backup::Outcome end) const
{
    switch (end) {
    case Backup::Outcome::Complete:
        return outcome(ExitCode::Done);
    case Backup::Outcome::Incomplete:
        return outcome(ExitCode::Incomplete);
    case Backup::Outcome::Failed:
        return ExitCode::Failed;
    // Goes through outcome(), unlike Failed above: a backup that did not run because its question
    // was refused ends as Usage, otherwise as Failed.
    case Backup::Outcome::NotRun:
        break;
    }
    return outcome(ExitCode::Failed);
}

void CtlRun::tell(const OperationResult &result) const
{
    for (const OperationResult::Note &note : result.notes) {
        if (note.kind == OperationResult::Note::Information) {
            m_output.message(note.text);
        } else {
            m_output.error(note.text);
        }
    }
}

int CtlRun::report(const OperationResult &result) const
{
    tell(result);
    switch (result.status) {
    case OperationResult::Done:
        return ExitCode::Done;
    case OperationResult::Invalid:
        return ExitCode::Usage;
    case OperationResult::Busy:
        m_output.error(tr("Another operation runs on the Orvane."));
        return ExitCode::Failed;
    case OperationResult::Failed:
        break;
    }
    return ExitCode::Failed;
}

int CtlRun::finish(int code)
{
    // Harmless after outcome(): with the same answers, the code it gave maps to itself.
    code = answered(code);
    // Closed before the recording stops and the state is saved, so that both take in what closing
    // does. There is no Module when an owner served the command.
    if (m_module) {
        m_module->closeUsb();
    }
    // A recording is written whole at the end of the run, or the run did not do all it was
    // asked: one that stopped (a full disk) says so.
    RecordingBus *recording = m_demo ? m_demo->recordingBus() : m_recording.get();
    if (recording && !recording->stopRecording()) {
        m_output.error(recording->stoppedBecause());
        code = code == ExitCode::Done ? ExitCode::Failed : code;
    }
    if (m_demoState && m_demo && m_demo->module() && m_demo->module()->flashDamaged()) {
        // Found as the flash was read: the state is left for the user to look at.
        m_output.error(
            tr("The demo state %1 is damaged (%2): start again with --demo-reset")
                .arg(m_demoState->path(), tr("The resource flash of the saved state is damaged.")));
        // Released without storing, so the file stays as it was read.
        m_demoState->unlock();
        return ExitCode::Failed;
    }
    if (m_demoState && m_demo && m_demo->module()) {
        // Compared with m_keptState to decide on writing, and with m_startState to decide whether
        // a failed write costs the exit code. A first run that just reads, in a folder that can't
        // be written, prints the error yet still ends Done.
        const QByteArray state = m_demo->module()->saveState();
        QString error;
        // A run that changed nothing the file holds has nothing to write.
        if (state != m_keptState && !m_demoState->storeAndUnlock(state, &error)) {
            m_output.error(error);
            // Lost changes fail the run; a reading only loses the new state it started.
            if (state != m_startState && code == ExitCode::Done) {
                return ExitCode::Failed;
            }
        }
        // Needed when nothing was stored; after storeAndUnlock() the lock is gone and this does
        // nothing.
        m_demoState->unlock();
    }
    return code;
}
