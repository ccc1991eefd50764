/*
 * Subscribes once, at construction, to logind's PrepareForSleep and passes it on as sleepBegins()
 * or resumed(), by its flag.
 */
#include "automation/sleepwatcher.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace
{
const QString service = QStringLiteral("org.freedesktop.login1");
} // namespace

SleepWatcher::SleepWatcher(QObject *parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // The connection is checked first, as interface() can be null without one. Returning here
    // leaves m_available false.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service)) {
        return;
    }
    m_available =
        bus.connect(service, QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void SleepWatcher::onPrepareForSleep(bool starting)
{
    if (starting) {
        emit sleepBegins();
    } else {
        emit resumed();
    }
}
