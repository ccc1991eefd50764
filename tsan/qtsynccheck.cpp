// Checks the shim. With it preloaded, data handed over under a QMutex and a QWaitCondition
// is ordered for ThreadSanitizer, and so is data a thread wrote before it sent a queued
// signal or a queued call to the GUI thread (--posted); with --race an unguarded counter
// must still be reported.
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QWaitCondition>

#include <cstdio>
#include <cstring>
#include <thread>

namespace
{

QMutex mutex;
QWaitCondition changed;
long guarded = 0;
long unguarded = 0;
bool handedOver = false;

void work(bool race)
{
    for (int i = 0; i < 20000; ++i) {
        if (race) {
            ++unguarded;
        }
        QMutexLocker lock(&mutex);
        ++guarded;
    }
    QMutexLocker lock(&mutex);
    handedOver = true;
    changed.wakeAll();
}

int checkLocks(bool race)
{
    std::thread first(work, race);
    std::thread second(work, race);
    {
        QMutexLocker lock(&mutex);
        while (!handedOver) {
            changed.wait(&mutex);
        }
    }
    first.join();
    second.join();
    printf("%ld %ld\n", guarded, unguarded);
    return guarded == 40000 ? 0 : 1;
}

} // namespace

// A signal emitted in another thread, as the receive thread emits its own.
class Sender : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ready();
};

namespace
{

// Two plain values, each written by a thread before it posts and read in the GUI thread
// when the post arrives: no lock orders them but QtCore's own.
long bySignal = 0;
long byCall = 0;

int checkPosted(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Sender sender;
    int arrived = 0;
    long seen = 0;
    const auto arrive = [&](long value) {
        seen += value;
        ++arrived;
    };
    QObject::connect(
        &sender, &Sender::ready, &app, [&] { arrive(bySignal); }, Qt::QueuedConnection);
    std::thread signalling([&] {
        bySignal = 20;
        Q_EMIT sender.ready();
    });
    std::thread calling([&] {
        byCall = 22;
        QMetaObject::invokeMethod(
            &app, [&] { arrive(byCall); }, Qt::QueuedConnection);
    });
    // Delivered straight from the list, as the event loop does when it finds posted events
    // before it looks at its wake-up descriptor: nothing but the list orders the values.
    while (arrived < 2) {
        QCoreApplication::sendPostedEvents();
    }
    signalling.join();
    calling.join();
    printf("%ld\n", seen);
    return seen == 42 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--posted") == 0) {
        return checkPosted(argc, argv);
    }
    return checkLocks(argc > 1 && strcmp(argv[1], "--race") == 0);
}

#include "qtsynccheck.moc"
