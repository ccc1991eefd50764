/*
 * Passes progress on to the bar while it exists; the count is kept here as well, so done() still
 * answers after the bar has been deleted.
 */
#include "ui/progressbarreport.h"

#include <QProgressBar>

ProgressBarReport::ProgressBarReport(QProgressBar *bar)
    : m_bar(bar)
{
}

void ProgressBarReport::start(int steps)
{
    m_done = 0;
    if (m_bar) {
        m_bar->setValue(0);
        m_bar->setMaximum(steps);
        m_bar->show();
    }
}

void ProgressBarReport::setDone(int done)
{
    m_done = done;
    if (m_bar) {
        m_bar->setValue(done);
    }
}

int ProgressBarReport::done() const
{
    return m_done;
}

void ProgressBarReport::finish()
{
    if (m_bar) {
        m_bar->hide();
    }
}
