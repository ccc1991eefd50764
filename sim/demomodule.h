#pragma once

#include "sim/virtualorvane.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class RecordingBus;
class ReplayModule;
class SimulatedBus;
class UsbBus;

// The virtual module the demo and the command line run on: the demo's firmware images, made
// once in memory (the update loader checks that it receives exactly them), a simulated bus
// behind a recording bus, and one virtual module on it, or a replay of a recording in its
// place.
class DemoModule
{
    Q_DECLARE_TR_FUNCTIONS(DemoModule)

public:
    struct Options {
        // The real module's pace off, and a replay without its recorded pauses.
        bool fast = false;
        // One of firmwareKinds() and of flashStates().
        QString firmware = QStringLiteral("current");
        QString flash = QStringLiteral("formatted");
        // Records the USB traffic to this file; none when empty.
        QString record;
        // A module that answers as in this recording instead of the virtual one.
        QString replay;
        // What a virtual module kept (VirtualOrvane::saveState) and takes again: the module
        // is made of the kind the state was kept from. None when empty.
        QByteArray state;
    };

    static QStringList firmwareKinds();
    static QStringList flashStates();

    DemoModule();
    ~DemoModule();
    DemoModule(const DemoModule &) = delete;
    DemoModule &operator=(const DemoModule &) = delete;

    // Plugs the module in; false, with *error saying why, when the recording cannot be
    // written, the replay read or the state taken (then stateRefused()).
    bool setUp(const Options &options, QString *error);
    bool stateRefused() const { return m_stateRefused; }

    // The bus the program is given: it records when asked to.
    UsbBus *bus() const;
    RecordingBus *recordingBus() const { return m_recordingBus.get(); }
    SimulatedBus *simulatedBus() const { return m_simulatedBus.get(); }
    // The module on the bus (the replay's, when replaying); null before setUp.
    VirtualOrvane *module() const { return m_module; }
    bool isReplay() const { return m_replay != nullptr; }

private:
    VirtualOrvane::Setup moduleSetup(const Options &options) const;

    bool m_stateRefused = false;
    // The bus goes before the modules it serves, the recording bus before the bus it wraps.
    std::unique_ptr<SimulatedBus> m_simulatedBus;
    std::unique_ptr<RecordingBus> m_recordingBus;
    std::unique_ptr<ReplayModule> m_replay;
    VirtualOrvane *m_module = nullptr;
};
