#pragma once

#include <QSet>

// What the threads of this process cost while they are measured: their wakeups (voluntary
// and forced context switches) and their time on a core, read from /proc/self/task.
// Threads in `excluded` (a test bed's own) are left out.
struct ThreadCost {
    long wakeups = 0;
    double cpuSeconds = 0;

    static ThreadCost now(const QSet<int> &excluded = {});
    ThreadCost operator-(const ThreadCost &earlier) const
    {
        return {wakeups - earlier.wakeups, cpuSeconds - earlier.cpuSeconds};
    }
};

// The threads the process has now.
QSet<int> threadIds();
