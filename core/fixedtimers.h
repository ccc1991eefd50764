#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// The program's own fixed timers: a step taken after a set time rather than on an answer of
// the module. Each one counts the time it made the program wait, so that the benchmarks
// show what the timers cost apart from what the link and the module take. Where the module
// answers, its answer ends the wait and a timer is only the bound for a module that stays
// silent; such a bound counts only when it ran out.
class FixedTimers
{
public:
    // Runs step after ms on context's thread, unless context is gone; the ms count.
    static void singleShot(int ms, QObject *context, std::function<void()> step);
    // A wait bounded by limitMs that ran out: the time counts.
    static void ranOut(int limitMs);
    // The milliseconds counted since the program started.
    static qint64 spentMs();
};
