#pragma once

#include "core/progressreport.h"

#include <QPointer>

class QProgressBar;

// Shows an operation's progress on a bar, which is shown while the operation runs. The bar
// may belong to a dialog that is closed, and the bar deleted, while the module is busy.
class ProgressBarReport : public ProgressReport
{
public:
    explicit ProgressBarReport(QProgressBar *bar);

    void start(int steps) override;
    void setDone(int done) override;
    int done() const override;
    void finish() override;

private:
    QPointer<QProgressBar> m_bar;
    int m_done = 0;
};
