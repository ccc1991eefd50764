#include "bus/busprogress.h"

void BusProgress::start(int steps)
{
    m_total = steps;
    m_done = 0;
    m_report(m_done, m_total);
}

void BusProgress::setDone(int done)
{
    if (done == m_done) {
        return;
    }
    m_done = done;
    m_report(m_done, m_total);
}

void BusProgress::finish()
{
    // The end is the operation's own signal, which follows.
}
