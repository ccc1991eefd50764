#pragma once

#include <QObject>

// The computer's suspend and resume, as logind announces them on the system bus
// (PrepareForSleep: true before the suspend, false after the resume). Where logind is not
// there, nothing is announced and isAvailable() says so.
class SleepWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SleepWatcher(QObject *parent);

    bool isAvailable() const { return m_available; }

Q_SIGNALS:
    void sleepBegins();
    void resumed();

private Q_SLOTS:
    void onPrepareForSleep(bool starting);

private:
    bool m_available = false;
};
