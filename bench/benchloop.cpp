/*
 * Waits in a nested event loop, which a 1 ms timer ends once the condition holds and a single-shot
 * timer ends at the limit.
 */
#include "bench/benchloop.h"

#include <QEventLoop>
#include <QTimer>

bool runUntil(const std::function<bool()> &done, int limitMs)
{
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start(1);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}
