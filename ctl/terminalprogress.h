#pragma once

#include "core/progressreport.h"

#include <QString>

// A progress bar on stderr, redrawn in place, for a long operation; draws nothing when
// stderr is no terminal or when it is turned off.
class TerminalProgress : public ProgressReport
{
public:
    TerminalProgress(const QString &label, bool shown);
    ~TerminalProgress() override;

    void start(int steps) override;
    void setDone(int done) override;
    int done() const override { return m_done; }
    void finish() override;

private:
    void draw();

    QString m_label;
    bool m_shown = false;
    bool m_drawn = false;
    int m_steps = 0;
    int m_done = 0;
    int m_percent = -1;
};
