#pragma once

#include "link/usbcapture.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class SimulatedBus;
class VirtualOrvane;

// A module on the simulated bus that answers from a recording (a capture written by
// RecordingBus): after each OUT transfer the program makes, it delivers the IN transfers
// that followed the same OUT in the recording, in their order and at their recorded time
// after it (or at once when fast), and leaves and comes back to the bus where the recorded
// module did. When the program sends something else than the recording, it logs both and
// answers no more; the program goes on as with a silent module.
class ReplayModule
{
    Q_DECLARE_TR_FUNCTIONS(ReplayModule)

public:
    // Reads path and plugs the module into bus; null, with *error saying why, for a file
    // that is no usable recording.
    static std::unique_ptr<ReplayModule> plugIn(SimulatedBus *bus, const QString &path, bool fast,
                                                QString *error);
    ~ReplayModule();
    ReplayModule(const ReplayModule &) = delete;
    ReplayModule &operator=(const ReplayModule &) = delete;

    VirtualOrvane *module() const { return m_module; }
    // OUT transfers of the recording the program has made so far, in order.
    int matchedTransfers() const;
    int recordedTransfers() const { return m_outCount; }
    bool diverged() const;

private:
    struct Action {
        enum class Kind { Read, FailRead, Stall, Leave, Return };
        Kind kind = Kind::Read;
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
        int code = 0;
    };

    ReplayModule(SimulatedBus *bus, QVector<UsbCaptureTransfer> transfers, bool fast);
    void onTransfer(const QByteArray &sent);
    int nextOut(int from) const;
    void scheduleAnswers(int out, int end);
    bool leavesAfter(int close) const;
    void schedule(Action::Kind kind, int64_t offsetUs, const QByteArray &bytes = {}, int code = 0);
    void stop(const QStringList &lines);
    void run();
    void perform(const Action &action);

    SimulatedBus *m_bus = nullptr;
    VirtualOrvane *m_module = nullptr;
    const QVector<UsbCaptureTransfer> m_transfers;
    const bool m_fast = false;
    int m_outCount = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Action> m_actions;
    std::chrono::steady_clock::time_point m_lastDue;
    int m_position = 0; // the recorded OUT transfer the program's next one should match
    int m_matched = 0;
    bool m_diverged = false;
    bool m_ended = false;
    bool m_quit = false;
    std::thread m_worker;
};
