#include "waiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Every change a wait looks at wakes it (wakeWaiters()); the fallback only bounds how late a
// missed wake-up is noticed, so it may be rare: an idle wait then costs next to nothing.
constexpr int FallbackFloorMs = 100;

int g_depth = 0;
std::vector<QEventLoop *> g_waits;
double g_timeScale = 1.0;
std::function<void()> g_hook;

int scaled(int ms)
{
    return int(std::lround(std::max(ms, 0) * g_timeScale));
}

} // namespace

NestedLoop::NestedLoop()
{
    ++g_depth;
}

NestedLoop::~NestedLoop()
{
    --g_depth;
}

void setWaitTimeScale(double scale)
{
    g_timeScale = std::max(scale, 0.0);
}

double waitTimeScale()
{
    return g_timeScale;
}

void setWaitHook(const std::function<void()> &hook)
{
    g_hook = hook;
}

int nestedLoopDepth()
{
    return g_depth;
}

void wakeWaiters()
{
    // Waits nest: an outer one told to quit looks again as soon as the inner ones are done.
    for (QEventLoop *loop : g_waits) {
        loop->quit();
    }
}

bool waitUntil(const std::function<bool()> &done, int limitMs, int sliceMs)
{
    if (done()) {
        return true;
    }
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(scaled(limitMs));
    QTimer fallback;
    fallback.start(scaled(std::max(sliceMs, FallbackFloorMs)));

    QEventLoop loop;
    QObject::connect(&fallback, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    NestedLoop nested;
    g_waits.push_back(&loop);
    if (g_hook) {
        const std::function<void()> hook = g_hook; // it may remove itself
        hook();
    }
    // Each turn of loop.exec() ends after something woke the wait; the condition is then
    // looked at again, until it holds or the limit has run out.
    while (!done() && limit.isActive()) {
        loop.exec();
    }
    g_waits.erase(std::find(g_waits.begin(), g_waits.end(), &loop));
    if (!done()) {
        // An answer that is queued for this thread when the limit passes has come in time. When
        // the thread was held up inside the wait (a slow disk write, a busy machine), the limit's
        // timer can be handled before an answer that came meanwhile.
        QCoreApplication::sendPostedEvents();
    }
    return done();
}
