/*
 * Three flags follow the dock's connectionChanged and its gate's busyChanged: m_ready is set on
 * connection, m_entered when an operation begins after that, m_over when it ends. A new connection
 * starts the round again.
 */
#include "startupwatch.h"

#include "app/usbdock.h"
#include "core/operationgate.h"

StartupWatch::StartupWatch(UsbDock *dock)
    : QObject(dock)
    , m_dock(dock)
{
    setObjectName(QStringLiteral("startupWatch"));
    connect(dock, &UsbDock::connectionChanged, this, [this](bool connected) {
        if (connected) {
            // Ready may come inside an operation: only one that begins after it counts.
            m_ready = true;
            m_entered = false;
            m_over = false;
        }
    });
    connect(dock->operationGate(), &OperationGate::busyChanged, this, [this](bool busy) {
        if (busy) {
            // Stays false for an operation begun before the first connection, so its end is not
            // counted.
            m_entered = m_ready;
        } else if (m_entered) {
            m_over = true;
        }
    });
}

StartupWatch *StartupWatch::of(const UsbDock *dock)
{
    return dock ? dock->findChild<StartupWatch *>(QStringLiteral("startupWatch"),
                                                  Qt::FindDirectChildrenOnly)
                : nullptr;
}

bool StartupWatch::isOver() const
{
    return m_over && !m_dock->operationGate()->isBusy();
}
