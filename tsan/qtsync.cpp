// Makes Qt's mutexes, wait conditions and posted events visible to ThreadSanitizer. Qt is
// not built with it, so a QMutex locked inside QtCore orders nothing for it and every access
// that one guards would be reported as a race. Preloaded into the tests of the TSan build,
// this library defines the out-of-line functions of QMutex, QBasicMutex, QWaitCondition and
// the posting of events that our code calls, tells ThreadSanitizer what each does, and runs
// Qt's own.
//
// Qt 5.15's inline fast paths (QBasicMutex::lock/unlock on an uncontended mutex) are atomics
// compiled into our code and seen already; their slow paths come here as lockInternal and
// unlockInternal. Calls inside QtCore itself are bound within the library and stay unseen.
//
// Posted events (queued signals, invokeMethod, postEvent) are handed from thread to thread
// wholly inside QtCore, in a list it guards with a lock of its own; they get a model here.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace
{

// Qt's definition of a symbol this library stands in for.
template <typename Function> Function next(const char *symbol)
{
    void *found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        fprintf(stderr, "qtsync: %s not found\n", symbol);
        abort();
    }
    return reinterpret_cast<Function>(found);
}

#define QT_NEXT(type, symbol) static const auto real = next<type>(symbol)

// A posted event is in QtCore's list of the receiving thread's events before postEvent
// returns, and the thread that delivers it takes it from there under QtCore's lock; so what
// a thread did before it posted is ordered before every delivery that follows. One token
// stands for those lists: the GUI thread is the only one with an event loop. A signal
// emitted in another thread counts as posted: every one our threads emit is queued.
char postedEvents;

void posting()
{
    __tsan_release(&postedEvents);
}

bool delivering(void **)
{
    __tsan_acquire(&postedEvents);
    return false; // the event is delivered as usual
}

// Every event goes through this hook of QCoreApplication::notifyInternal2 before delivery.
__attribute__((constructor)) void watchDeliveries()
{
    QInternal::registerCallback(QInternal::EventNotifyCallback, delivering);
}

unsigned creationFlags(const QBasicMutex *mutex)
{
    using IsRecursive = bool (*)(const QBasicMutex *);
    QT_NEXT(IsRecursive, "_ZNK11QBasicMutex11isRecursiveEv");
    return real(mutex) ? __tsan_mutex_write_reentrant : 0;
}

void annotateUnlock(QMutex *mutex)
{
    __tsan_mutex_pre_unlock(mutex, 0);
    __tsan_mutex_post_unlock(mutex, 0);
}

void annotateLock(QMutex *mutex)
{
    const unsigned flags = creationFlags(mutex);
    __tsan_mutex_pre_lock(mutex, flags);
    __tsan_mutex_post_lock(mutex, flags, 0);
}

} // namespace

QMutex::~QMutex()
{
    using Destroy = void (*)(QMutex *);
    QT_NEXT(Destroy, "_ZN6QMutexD1Ev");
    __tsan_mutex_destroy(this, __tsan_mutex_not_static);
    real(this);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    using Lock = void (*)(QMutex *);
    QT_NEXT(Lock, "_ZN6QMutex4lockEv");
    const unsigned flags = creationFlags(this);
    __tsan_mutex_pre_lock(this, flags);
    real(this);
    __tsan_mutex_post_lock(this, flags, 0);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    using TryLock = bool (*)(QMutex *, int);
    QT_NEXT(TryLock, "_ZN6QMutex7tryLockEi");
    const unsigned flags = creationFlags(this) | __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(this, flags);
    const bool locked = real(this, timeout);
    __tsan_mutex_post_lock(this, locked ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    return locked;
}

void QMutex::unlock() noexcept
{
    using Unlock = void (*)(QMutex *);
    QT_NEXT(Unlock, "_ZN6QMutex6unlockEv");
    __tsan_mutex_pre_unlock(this, 0);
    real(this);
    __tsan_mutex_post_unlock(this, 0);
}

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    using Lock = void (*)(QBasicMutex *);
    QT_NEXT(Lock, "_ZN11QBasicMutex12lockInternalEv");
    real(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    using Lock = bool (*)(QBasicMutex *, int);
    QT_NEXT(Lock, "_ZN11QBasicMutex12lockInternalEi");
    const bool locked = real(this, timeout);
    if (locked) {
        __tsan_acquire(this);
    }
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    using Unlock = void (*)(QBasicMutex *);
    QT_NEXT(Unlock, "_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    real(this);
}

// A wait gives the mutex up and takes it again before it returns; a wake orders what the
// waker did before it for the thread it wakes.
bool QWaitCondition::wait(QMutex *lockedMutex, QDeadlineTimer deadline)
{
    using Wait = bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer);
    QT_NEXT(Wait, "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    annotateUnlock(lockedMutex);
    const bool woken = real(this, lockedMutex, deadline);
    annotateLock(lockedMutex);
    __tsan_acquire(this);
    return woken;
}

bool QWaitCondition::wait(QMutex *lockedMutex, unsigned long time)
{
    using Wait = bool (*)(QWaitCondition *, QMutex *, unsigned long);
    QT_NEXT(Wait, "_ZN14QWaitCondition4waitEP6QMutexm");
    annotateUnlock(lockedMutex);
    const bool woken = real(this, lockedMutex, time);
    annotateLock(lockedMutex);
    __tsan_acquire(this);
    return woken;
}

void QWaitCondition::wakeOne()
{
    using Wake = void (*)(QWaitCondition *);
    QT_NEXT(Wake, "_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    real(this);
}

void QWaitCondition::wakeAll()
{
    using Wake = void (*)(QWaitCondition *);
    QT_NEXT(Wake, "_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    real(this);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    using Post = void (*)(QObject *, QEvent *, int);
    QT_NEXT(Post, "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    posting();
    real(receiver, event, priority);
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot,
                                   Qt::ConnectionType type, void *ret)
{
    using Invoke = bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *);
    QT_NEXT(Invoke, "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt"
                    "14ConnectionTypeEPv");
    posting();
    return real(object, slot, type, ret);
}

void QMetaObject::activate(QObject *sender, const QMetaObject *meta, int localIndex, void **argv)
{
    using Activate = void (*)(QObject *, const QMetaObject *, int, void **);
    QT_NEXT(Activate, "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    posting();
    real(sender, meta, localIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalIndex, void **argv)
{
    using Activate = void (*)(QObject *, int, void **);
    QT_NEXT(Activate, "_ZN11QMetaObject8activateEP7QObjectiPPv");
    posting();
    real(sender, signalIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalOffset, int localIndex, void **argv)
{
    using Activate = void (*)(QObject *, int, int, void **);
    QT_NEXT(Activate, "_ZN11QMetaObject8activateEP7QObjectiiPPv");
    posting();
    real(sender, signalOffset, localIndex, argv);
}
