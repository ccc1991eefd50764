#pragma once

#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QSignalSpy>
#include <QStringList>

#include <memory>

class ConsoleDock;
class MainWindow;
class UsbDock;

// A device dock on a simulated bus with one virtual module plugged in (or none), with the
// process console it logs to.
class DockFixture
{
public:
    enum class Plug { Module, Nothing };

    explicit DockFixture(const VirtualOrvane::Setup &setup = {}, Plug plug = Plug::Module);
    ~DockFixture();

    QStringList lines() const;
    bool hasLine(const QString &line) const { return lines().contains(line); }
    int countLines(const QString &line) const { return lines().count(line); }
    // Waits until the connection became ready (connectionChanged(true)).
    bool waitReady(int timeoutMs = 5000);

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

    QStringList lines() const;
    UsbDock *dock() const;
    bool waitReady(int timeoutMs = 5000);

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    MainWindow *window = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

// A deterministic firmware image of the right size; different seeds differ in every sector.
QByteArray testFirmwareImage(int seed);
