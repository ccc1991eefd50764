#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>

class QLockFile;

// Where the virtual module is kept between runs of meterdeckctl --demo, so that a script
// finds it as it left it: values, preset slots, resource flash and EEPROM. A run holds the
// lock beside the file from before it reads the state until after it wrote it, so that two
// runs on one demo module take turns instead of losing each other's changes. A run ended by
// SIGHUP, SIGINT or SIGTERM takes its lock with it.
class DemoState
{
    Q_DECLARE_TR_FUNCTIONS(DemoState)

public:
    // $XDG_STATE_HOME/meterdeck/demo-state, else ~/.local/state/meterdeck/demo-state, else
    // (no HOME) $XDG_RUNTIME_DIR/meterdeck/demo-state; only absolute folders count. Empty
    // when there is none of them.
    static QString defaultPath();
    // Why defaultPath() is empty, for the user.
    static QString noPathText();

    explicit DemoState(const QString &path);
    ~DemoState();
    DemoState(const DemoState &) = delete;
    DemoState &operator=(const DemoState &) = delete;

    QString path() const { return m_path; }

    enum class Lock { Taken, Held, Failed };
    // Takes the lock, waiting up to waitMs for a run that holds it. Failed: the lock cannot
    // be made here (lockError() says why); the state can then be read but not written.
    Lock lock(int waitMs);
    bool isLocked() const;
    QString lockError() const { return m_lockError; }

    bool exists() const;
    // false, with *error saying why, when the path names something other than a file (a
    // device, a FIFO, a folder): nothing is made beside it or read from it.
    bool isFileOrNothing(QString *error) const;
    // The kept bytes, read with a bound; false, with *error saying why.
    bool read(QByteArray *state, QString *error) const;
    // Replaces the file with the state through the one writer, and lets the lock go; false,
    // with *error saying why. A signal that comes meanwhile waits until both are done.
    bool storeAndUnlock(const QByteArray &state, QString *error);
    void unlock();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_lockError;
};
