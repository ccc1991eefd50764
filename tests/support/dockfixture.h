#pragma once

#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QImage>
#include <QSignalSpy>
#include <QStringList>
#include <QVector>

#include <memory>

class ConsoleDock;
class HostEntry;
class ScriptedPrompts;
class MainWindow;
class UsbDock;
class QWidget;

// Answers "No"/cancel to any prompt while no test script is installed, so nothing blocks
// on a real dialog, and fails the test when a prompt came.
class PromptGuard
{
public:
    PromptGuard();
    ~PromptGuard();

private:
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

// A device dock on a simulated bus with one virtual module plugged in (or none), with the
// process console it logs to.
class DockFixture
{
public:
    enum class Plug { Module, Nothing };
    enum class Hotplug { Reported, Missing };

    explicit DockFixture(const VirtualOrvane::Setup &setup = {}, Plug plug = Plug::Module,
                         Hotplug hotplug = Hotplug::Reported);
    ~DockFixture();

private:
    PromptGuard m_guard;

public:
    QStringList lines() const;
    bool hasLine(const QString &line) const { return lines().contains(line); }
    int countLines(const QString &line) const { return lines().count(line); }
    // Waits until the connection became ready (connectionChanged(true)) and the start-up
    // reload that follows has ended: the module is free for an operation.
    bool waitReady(int timeoutMs = 5000);
    // Waits until every place of every host is defined (the enumeration is over) and the
    // start-up reload has ended.
    bool waitEnumerated(int timeoutMs = 5000);
    // Waits until the bus has reported count arrivals and departures in all, and the dock
    // has handled them.
    bool deliverHotplug(int count);

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    ConsoleDock *consoleDock = nullptr;
    UsbDock *dock = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

// The whole main window on a simulated bus.
class WindowFixture
{
public:
    explicit WindowFixture(const VirtualOrvane::Setup &setup = {},
                           DockFixture::Plug plug = DockFixture::Plug::Module);
    ~WindowFixture();

private:
    PromptGuard m_guard;

public:
    QStringList lines() const;
    UsbDock *dock() const;
    bool waitReady(int timeoutMs = 5000);
    bool waitEnumerated(int timeoutMs = 5000);
    // Waits until everything the module sent so far was handled, what that posted has run
    // and no operation runs: the point after which nothing more comes of it.
    bool settle(int timeoutMs = 5000);

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    MainWindow *window = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

// Waits until every place of every host the dock's Module holds is defined, and for a dock
// of a fixture, until its start-up reload has ended.
bool waitEnumerated(const UsbDock *dock, int timeoutMs);

// How many parameter requests for that host the program sent since the trace was cleared.
int parameterRequests(const VirtualOrvane *module, int host);

// A picture's pixels as the module's RGB565 words, column by column.
QVector<uint16_t> wordsOf(const QImage &image);

// The first place of the host that holds a colour parameter, or -1.
int firstColourPlace(const HostEntry *host);

// The place of the host's parameter with that id, or -1.
int placeOf(const HostEntry *host, int id);

// The window's title as it is shown: "[*]" is a star once it is modified, else nothing.
QString shownTitle(const QWidget *window);

// Shows the window at 1000 x 700 and waits until it is ready, no operation runs and the
// editor and the Parameters dock are on the module's view host.
bool showReadyWindow(WindowFixture &f);

// A deterministic firmware image of the right size; different seeds differ in every sector.
QByteArray testFirmwareImage(int seed);
