/*
 * Adds up run-out wait limits in one process-wide millisecond total.
 */
#include "core/fixedtimers.h"

namespace
{
qint64 g_spentMs = 0;
} // namespace

void FixedTimers::ranOut(int limitMs)
{
    g_spentMs += limitMs;
}

qint64 FixedTimers::spentMs()
{
    return g_spentMs;
}
