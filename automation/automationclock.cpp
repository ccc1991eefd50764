#include "automation/automationclock.h"

#include <QTimer>

AutomationClock::AutomationClock(QObject *parent)
    : QObject(parent)
{
}

void AutomationClock::start()
{
    if (m_timer) {
        return;
    }
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Coarse is enough: a minute is late by at most a few hundred milliseconds.
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &AutomationClock::onTimeout);
    arm();
}

// Armed again each minute, from the wall clock, so that a suspend or a change of the clock
// costs at most the minute it happened in.
void AutomationClock::arm()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int intoMinute = now.time().second() * 1000 + now.time().msec();
    m_timer->start(60000 - intoMinute + 100);
}

void AutomationClock::onTimeout()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    emit minuteBegan(now);
    arm();
}
