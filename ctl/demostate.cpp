/*
 * Keeps the virtual module's state in a file between runs, with one run at a time holding it. A
 * caller checks the path, takes the lock, reads the file if there is one, and ends with
 * storeAndUnlock() or unlock(). The lock is a QLockFile beside the state, and a null m_lock means
 * it is not held. On Unix a held lock also has signal handlers that remove its file if the run is
 * ended, and SignalsHeld puts those signals off during a write or a release.
 */
#include "ctl/demostate.h"

#include "core/filebytes.h"
#include "core/filewriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>

#include <unistd.h>
#endif

namespace
{
// Far more than the flash, EEPROM, presets and values of the largest virtual module.
constexpr qint64 MaxStateBytes = 64 * 1024 * 1024;
constexpr int LockPollMs = 20;

QString absoluteFolder(const char *variable)
{
    const QString folder = qEnvironmentVariable(variable);
    // A relative folder would be another one in every working directory.
    return folder.isEmpty() || QDir::isRelativePath(folder) ? QString() : folder;
}

#ifdef Q_OS_UNIX
// The lock a signal must not leave behind: the handler may only call what is safe there.
constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
// A plain buffer, because a handler must not allocate or use Qt's strings. Empty means no lock to
// remove; there is room for one lock per process.
char g_lockPath[4096] = {};
struct sigaction g_before[3];

// Raising the signal again under its default action ends the process by that signal, so the parent
// sees the true cause.
void removeLockAndEnd(int signalNumber)
{
    if (g_lockPath[0] != '\0') {
        ::unlink(g_lockPath);
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void removeLockOnSignals(const QString &lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    // The terminator needs a byte too, so 4095 bytes is the longest path; for a longer one no
    // handlers are set.
    if (name.size() >= int(sizeof g_lockPath)) {
        return;
    }
    // Filled before the handlers are installed, so that they find a whole path.
    std::memcpy(g_lockPath, name.constData(), size_t(name.size()) + 1);
    struct sigaction action = {};
    action.sa_handler = removeLockAndEnd;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < 3; ++i) {
        sigaction(EndingSignals[i], &action, &g_before[i]);
    }
}

void keepLockOnSignals()
{
    // Without handlers installed, g_before holds nothing to put back.
    if (g_lockPath[0] == '\0') {
        return;
    }
    for (size_t i = 0; i < 3; ++i) {
        sigaction(EndingSignals[i], &g_before[i], nullptr);
    }
    g_lockPath[0] = '\0';
}

// While it lives, the ending signals wait: a write and the lock's removal are not cut off.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signalNumber : EndingSignals) {
            sigaddset(&held, signalNumber);
        }
        // The earlier mask is saved and put back, so holds can nest: the one in unlock() ends
        // inside that of storeAndUnlock() without letting signals through.
        sigprocmask(SIG_BLOCK, &held, &m_before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t m_before;
};
#else
void removeLockOnSignals(const QString &) {}
void keepLockOnSignals() {}
class SignalsHeld
{
};
#endif

} // namespace

// Tries XDG_STATE_HOME, then HOME, then XDG_RUNTIME_DIR. With just HOME=/home/me it gives
// /home/me/.local/state/meterdeck/demo-state; with none usable, an empty string.
QString DemoState::defaultPath()
{
    const QString name = QStringLiteral("/meterdeck/demo-state");
    QString folder = absoluteFolder("XDG_STATE_HOME");
    if (folder.isEmpty()) {
        const QString home = absoluteFolder("HOME");
        folder = home.isEmpty() ? absoluteFolder("XDG_RUNTIME_DIR")
                                : home + QStringLiteral("/.local/state");
    }
    return folder.isEmpty() ? QString() : folder + name;
}

QString DemoState::noPathText()
{
    return tr("There is no folder for the demo state (HOME is not set): give one with "
              "--demo-state FILE.");
}

DemoState::DemoState(const QString &path)
    : m_path(path)
{
}

DemoState::~DemoState()
{
    unlock();
}

DemoState::Lock DemoState::lock(int waitMs)
{
    const QString lockPath = m_path + QStringLiteral(".lock");
    // The lock file needs its folder. A failure here is not checked, as it shows in the lock's own
    // error.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A run may last long (a paced backup, an update); only a dead run's lock is stale.
    m_lock->setStaleLockTime(0);
    // Looked at often rather than with tryLock's growing pauses, so that runs queued behind
    // one another follow on at once.
    QElapsedTimer waited;
    waited.start();
    while (!m_lock->tryLock(0)) {
        // LockFailedError means another holder, worth waiting for; other errors end the loop at
        // once. A waitMs of 0 gives a single try.
        if (m_lock->error() != QLockFile::LockFailedError || waited.elapsed() >= waitMs) {
            break;
        }
        QThread::msleep(LockPollMs);
    }
    if (m_lock->isLocked()) {
        removeLockOnSignals(lockPath);
        return Lock::Taken;
    }
    // Read before the reset, which destroys the lock object.
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    if (error == QLockFile::LockFailedError) {
        return Lock::Held;
    }
    // Kept for storeAndUnlock(), as the run may go on without the lock.
    m_lockError = FileWriter::failureText(lockPath, error == QLockFile::PermissionError
                                                        ? tr("Permission denied")
                                                        : tr("the lock cannot be made"));
    return Lock::Failed;
}

bool DemoState::isLocked() const
{
    return m_lock != nullptr;
}

void DemoState::unlock()
{
    if (!m_lock) {
        return;
    }
    // A signal between the removal and the return of the old handlers could otherwise delete the
    // lock file another run had just made.
    const SignalsHeld held;
    m_lock->unlock();
    m_lock.reset();
    keepLockOnSignals();
}

bool DemoState::exists() const
{
    return QFileInfo::exists(m_path);
}

bool DemoState::isFileOrNothing(QString *error) const
{
    const QFileInfo info(m_path);
    // A missing file passes: a first run has none.
    if (info.exists() && !info.isFile()) {
        *error = tr("The demo state %1 is not a regular file.").arg(m_path);
        return false;
    }
    return true;
}

bool DemoState::read(QByteArray *state, QString *error) const
{
    if (!QFileInfo(m_path).isFile()) {
        *error = tr("The demo state %1 is not a regular file.").arg(m_path);
        return false;
    }
    switch (readFileBytes(m_path, MaxStateBytes, state)) {
    case FileBytes::Read:
        return true;
    case FileBytes::TooLarge:
        *error = tr("The demo state %1 is no state of the virtual module.").arg(m_path);
        return false;
    case FileBytes::CannotOpen:
        break;
    }
    // readFileBytes() tells just that opening failed, so the file is opened again for the system's
    // reason.
    QFile file(m_path);
    file.open(QIODevice::ReadOnly);
    *error = tr("Cannot read the demo state %1: %2").arg(m_path, file.errorString());
    return false;
}

bool DemoState::storeAndUnlock(const QByteArray &state, QString *error)
{
    bool stored = false;
    {
        // Covers the write and the release together; a signal that came meanwhile takes effect at
        // the end of this block.
        const SignalsHeld held;
        // Without the lock nothing is written, since another run's state could be overwritten.
        if (!m_lock) {
            *error = m_lockError;
        } else {
            stored = FileWriter::writeFile(m_path, state, error);
        }
        // Released whether or not the write succeeded, so a caller can't try again under the same
        // lock.
        unlock();
    }
    return stored;
}
