#pragma once

#include <QObject>
#include <QString>

class MainWindow;
class ModuleService;

// The window's side of the bus face: serves the window's module under the program's bus
// name, brings the window to the front when a later start of the program asks, and shows
// in the status line what a client did (the service logs it). A second start of the
// program finds the first through handOver() and ends there.
class WindowBus : public QObject
{
    Q_OBJECT

public:
    WindowBus(MainWindow *window, const QString &serviceName);

    // Takes the bus name; false when another program took it first (or there is no bus,
    // which is logged: the window then runs without its bus face).
    bool start();
    ModuleService *service() const { return m_service; }

    // Before a window is made: when a start of the program already serves the name, has
    // it come to the front and gives the exit status of this start (0), or refuses what this
    // start cannot do beside it (recording the USB traffic: 1, said on stderr); -1 when
    // none runs.
    static int handOver(const QString &serviceName, bool recording);

private:
    void raiseWindow();

    MainWindow *m_window = nullptr;
    ModuleService *m_service = nullptr;
    QString m_serviceName;
};
