#pragma once

#include "core/progressreport.h"

#include <functional>

// How far an operation a client started is, for its progress signal: every change of the
// steps done (and the start) is handed to the report function with the total.
class BusProgress : public ProgressReport
{
public:
    using Report = std::function<void(int done, int total)>;
    explicit BusProgress(Report report)
        : m_report(std::move(report))
    {
    }

    void start(int steps) override;
    void setDone(int done) override;
    int done() const override { return m_done; }
    void finish() override;

private:
    Report m_report;
    int m_done = 0;
    int m_total = 0;
};
