/*
 * Connects the window to the service that puts its module on the session bus, and lets a later
 * start of the program reach the one already running. handOver() comes first, before a window
 * exists: only -1 means that the caller should go on, make the window and call start(). From then
 * on the service's signals drive the window: raising it, status messages and changed values.
 */
#include "app/windowbus.h"

#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "bus/busnames.h"
#include "bus/moduleservice.h"
#include "core/log.h"
#include "editors/parametersdock.h"

#include "moduleproxy.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStatusBar>

#include <cstdio>

WindowBus::WindowBus(MainWindow *window, const QString &serviceName)
    : QObject(window)
    , m_window(window)
    , m_service(new ModuleService(window->usbDock()->module(), this))
    , m_serviceName(serviceName)
{
    connect(m_service, &ModuleService::raiseRequested, this, &WindowBus::raiseWindow);
    // The window is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted window.
    connect(m_service, &ModuleService::clientDid, window, [window](const QString &text) {
        window->statusBar()->showMessage(text, StatusLine::ErrorShownMs);
    });
    // A value a client set reaches the editors, the Parameters dock and the view as one
    // the module reported.
    connect(m_service, &ModuleService::valueSet, window->usbDock(), &UsbDock::parameterChanged);
    connect(m_service, &ModuleService::valueSet, window->parametersDock(),
            &ParametersDock::parameterUpdate);
}

bool WindowBus::start()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        appendLine(logText("No session bus: scripts cannot reach this window."));
        return true;
    }
    return m_service->start(m_serviceName, bus);
}

void WindowBus::raiseWindow()
{
    // Clears only the minimized bit, so a maximized window comes back maximized.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

int WindowBus::handOver(const QString &serviceName, bool recording)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() is null without one.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(serviceName)) {
        return -1;
    }
    if (recording) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(logText("Meterdeck runs already: close its window to record the USB "
                               "traffic from the start.")));
        return 1;
    }
    ModuleProxy first(serviceName, BusNames::objectPath(), bus);
    QDBusPendingReply<> raised = first.Raise();
    // Blocks until the answer or the bus timeout, so a running program that hangs ends up in the
    // error branch.
    raised.waitForFinished();
    if (raised.isError()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(logText("Meterdeck runs already, but did not answer: %1")
                                    .arg(raised.error().message())));
        return 1;
    }
    return 0;
}
