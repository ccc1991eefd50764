/*
 * Draws a percentage bar on one stderr line. start() and setDone() store the counts and leave it
 * to draw() to rewrite the line after a carriage return; finish(), which the destructor also runs,
 * ends that line.
 */
#include "ctl/terminalprogress.h"

#include "ctl/terminal.h"

#include <cstdio>

namespace
{
constexpr int BarWidth = 30;
}

TerminalProgress::TerminalProgress(const QString &label, bool shown)
    : m_label(label)
    , m_shown(shown && Terminal::showsProgress())
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::start(int steps)
{
    m_steps = steps;
    m_done = 0;
    // No percentage drawn is -1, so the first draw() goes through even at 0.
    m_percent = -1;
    draw();
}

void TerminalProgress::setDone(int done)
{
    m_done = done;
    draw();
}

void TerminalProgress::finish()
{
    if (m_drawn) {
        fputc('\n', stderr);
        fflush(stderr);
        // Cleared so that the destructor adds no second newline after an explicit finish().
        m_drawn = false;
    }
}

void TerminalProgress::draw()
{
    if (!m_shown || m_steps <= 0) {
        return;
    }
    // Multiplied in 64 bits, so a large m_done does not overflow. 1 of 3 steps gives 33, hence 33
    // * 30 / 100 = 9 marks.
    const int percent = int(qBound(0LL, qint64(m_done) * 100 / m_steps, 100LL));
    // Redrawn only when the figure changes: a terminal is slow to write to.
    if (percent == m_percent) {
        return;
    }
    m_percent = percent;
    const int filled = percent * BarWidth / 100;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char(' '));
    const QByteArray text =
        QStringLiteral("\r%1 [%2] %3%").arg(m_label, bar).arg(percent, 3).toLocal8Bit();
    fwrite(text.constData(), 1, size_t(text.size()), stderr);
    fflush(stderr);
    m_drawn = true;
}
