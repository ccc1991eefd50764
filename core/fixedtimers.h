#pragma once

#include <QtGlobal>

// The program's own timers: a step taken after a set time rather than on an answer of the
// module. Where the module answers, its answer ends the wait and a timer is only the bound
// for a module that stays silent; such a bound counts the time it made the program wait
// when it ran out, so that the benchmarks show what the timers cost apart from what the
// link and the module take.
class FixedTimers
{
public:
    // A wait bounded by limitMs that ran out: the time counts.
    static void ranOut(int limitMs);
    // The milliseconds counted since the program started.
    static qint64 spentMs();
};
