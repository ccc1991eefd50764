#include "core/fixedtimers.h"

#include <QTimer>

namespace
{
qint64 g_spentMs = 0;
} // namespace

void FixedTimers::singleShot(int ms, QObject *context, std::function<void()> step)
{
    QTimer::singleShot(ms, context, [ms, step = std::move(step)] {
        g_spentMs += ms;
        step();
    });
}

void FixedTimers::ranOut(int limitMs)
{
    g_spentMs += limitMs;
}

qint64 FixedTimers::spentMs()
{
    return g_spentMs;
}
