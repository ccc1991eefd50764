/*
 * Asks done() between slices of event processing and once more at the end, whatever ended the
 * loop.
 */
#include "waiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool waitUntil(const std::function<bool()> &done, int limitMs, int sliceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    }
    return done();
}
