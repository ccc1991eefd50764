#pragma once

#include <QDateTime>
#include <QObject>

class QTimer;

// The clock the time rules follow: says when each minute of the wall clock begins. Tests
// put in a clock of their own that says any minute at once.
class AutomationClock : public QObject
{
    Q_OBJECT

public:
    explicit AutomationClock(QObject *parent);

    // Starts saying the minutes.
    virtual void start();

Q_SIGNALS:
    void minuteBegan(const QDateTime &now);

private:
    void arm();
    void onTimeout();

    QTimer *m_timer = nullptr;
};
