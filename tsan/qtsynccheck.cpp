// Checks the shim: with it preloaded, data handed over under a QMutex and a QWaitCondition
// is ordered for ThreadSanitizer; with --race an unguarded counter must still be reported.
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    const bool race = argc > 1 && strcmp(argv[1], "--race") == 0;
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
