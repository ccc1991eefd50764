/*
 * Plays a recorded USB conversation back through a simulated module. plugIn reads and checks the
 * recording, and the constructor then plugs in a module, hooks onTransfer to it and starts a
 * worker thread. onTransfer compares what was sent with the recorded OUT transfer at m_position
 * and, on a match, queues what followed it as timed actions. The worker takes these from the front
 * of m_actions and performs them on the module or the bus. m_mutex guards the queue, the position
 * and the end flags, and is released while an action is performed.
 */
#include "sim/replaymodule.h"

#include "core/log.h"
#include "link/usbbus.h"
#include "link/usbcapturereader.h"
#include "sim/simcodes.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QCoreApplication>
#include <QStringList>

namespace
{

// The longest a paced replay waits after an OUT transfer for what followed it.
constexpr int64_t MaxWaitUs = int64_t(365) * 24 * 3600 * 1000000;

bool isOut(const UsbCaptureTransfer &transfer)
{
    return transfer.step == UsbCaptureTransfer::Step::Bulk && !transfer.isIn();
}

// The search includes from itself. With no OUT transfer left it returns the size, which callers
// use both as an end bound and as the sign that the recording is used up.
int nextOut(const QVector<UsbCaptureTransfer> &transfers, int from)
{
    for (int i = from; i < transfers.size(); ++i) {
        if (isOut(transfers[i])) {
            return i;
        }
    }
    return int(transfers.size());
}

// The replay goes by when the module came back (an open) and when anything else ended.
bool goesBySubmission(const UsbCaptureTransfer &transfer)
{
    return transfer.step == UsbCaptureTransfer::Step::Open && transfer.result == UsbError::Success;
}

// How long after the OUT transfer at out the step at i happened. The reader keeps every
// time within what microseconds hold, so the difference is a number.
int64_t answerOffsetUs(const QVector<UsbCaptureTransfer> &transfers, int out, int i)
{
    // An IN transfer may be submitted long before its data comes, so its completion counts. For an
    // OUT submitted at 1000 us, a read completed at 1500 gives 500, and an open submitted at 4000
    // and completed at 4300 gives 3000.
    const UsbCaptureTransfer &transfer = transfers[i];
    return (goesBySubmission(transfer) ? transfer.submittedUs : transfer.completedUs) -
           transfers[out].submittedUs;
}

// The first record that follows its OUT transfer later than a paced replay waits; 0: none.
int recordBeyondWait(const QVector<UsbCaptureTransfer> &transfers)
{
    // Steps before the first OUT transfer are not looked at, since they are not scheduled either.
    for (int out = nextOut(transfers, 0); out < transfers.size();) {
        const int end = nextOut(transfers, out + 1);
        for (int i = out + 1; i < end; ++i) {
            if (answerOffsetUs(transfers, out, i) > MaxWaitUs) {
                return goesBySubmission(transfers[i]) ? transfers[i].submittedRecord
                                                      : transfers[i].completedRecord;
            }
        }
        out = end;
    }
    return 0;
}

// The replay runs inside the program's transfers and on its own thread: its lines reach
// the log on the GUI thread, queued.
void postLines(const QStringList &lines)
{
    // The lambda holds its own copy of the lines, as the caller's list is gone by the time the
    // queued call runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [lines] {
            for (const QString &line : lines) {
                appendLine(line);
            }
        },
        Qt::QueuedConnection);
}

QString hex(const QByteArray &bytes)
{
    return bytes.isEmpty() ? logText("(nothing)") : QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

std::unique_ptr<ReplayModule> ReplayModule::plugIn(SimulatedBus *bus, const QString &path,
                                                   bool fast, QString *error)
{
    QVector<UsbCaptureTransfer> transfers;
    if (!UsbCaptureReader::read(path, &transfers, error)) {
        return nullptr;
    }
    // A fast replay does not use the recorded times, so no gap is too long for it.
    const int late = fast ? 0 : recordBeyondWait(transfers);
    if (late > 0) {
        *error = tr("%1: record %2 comes more than a year after the transfer it follows: "
                    "too late to replay in time")
                     .arg(path)
                     .arg(late);
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<ReplayModule> replay(new ReplayModule(bus, std::move(transfers), fast));
    if (replay->m_outCount == 0) {
        *error = tr("%1 holds no transfer of the program to replay").arg(path);
        return nullptr;
    }
    postLines({logText("Replaying %1: %2 transfers").arg(path).arg(replay->m_outCount)});
    return replay;
}

ReplayModule::ReplayModule(SimulatedBus *bus, QVector<UsbCaptureTransfer> transfers, bool fast)
    : m_bus(bus)
    , m_transfers(std::move(transfers))
    , m_fast(fast)
{
    // Counted before the worker starts and not changed afterwards, so recordedTransfers() can read
    // it without the lock.
    for (const UsbCaptureTransfer &transfer : m_transfers) {
        m_outCount += isOut(transfer) ? 1 : 0;
    }
    // The position must stand before the answerer is set, because onTransfer reads it from the
    // first transfer on. The worker comes last, when the members it uses are ready.
    m_position = nextOut(0);
    m_module = bus->plugIn();
    m_module->setAnswerer([this](const QByteArray &sent) { onTransfer(sent); });
    m_worker = std::thread([this] { run(); });
}

ReplayModule::~ReplayModule()
{
    // The answerer captures this, so it is taken off before the members go.
    m_module->setAnswerer({});
    {
        // Set under the lock, so the worker cannot check m_quit, miss the change and then sleep
        // through the notification.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

int ReplayModule::matchedTransfers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_matched;
}

bool ReplayModule::diverged() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_diverged;
}

int ReplayModule::nextOut(int from) const
{
    return ::nextOut(m_transfers, from);
}

// Checks one OUT transfer against the recording. Each of the three outcomes releases the lock
// before it logs or wakes the worker.
void ReplayModule::onTransfer(const QByteArray &sent)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_diverged || m_ended) {
        return;
    }
    const int number = m_matched + 1;
    // Reached when one more transfer comes after the last match: with 3 recorded and matched, the
    // fourth is logged as number 4 and the replay as stopped after 3 of 3.
    if (m_position >= m_transfers.size()) {
        m_ended = true;
        lock.unlock();
        postLines({logText("Replay: the recording ends before transfer %1, which sent: %2")
                       .arg(number)
                       .arg(hex(sent)),
                   logText("Replay stopped after transfer %1 of %2; the module answers no more.")
                       .arg(m_matched)
                       .arg(m_outCount)});
        return;
    }
    const UsbCaptureTransfer &recorded = m_transfers[m_position];
    // The comparison covers length and every byte. A mismatch leaves m_matched and m_position as
    // they are, and actions queued by earlier matches still play out.
    if (recorded.data != sent) {
        m_diverged = true;
        lock.unlock();
        postLines({logText("Replay: transfer %1 differs from the recording.").arg(number),
                   logText("Recorded: %1").arg(hex(recorded.data)),
                   logText("Sent: %1").arg(hex(sent)),
                   logText("Replay stopped at transfer %1 of %2; the module answers no more.")
                       .arg(number)
                       .arg(m_outCount)});
        return;
    }
    ++m_matched;
    // With OUT transfers at 0 and 3, matching the first schedules steps 1 and 2 and moves the
    // position to 3.
    const int end = nextOut(m_position + 1);
    scheduleAnswers(m_position, end);
    m_position = end;
    lock.unlock();
    m_wake.notify_all();
}

// What followed the recorded OUT transfer out, up to the next one, lock held.
void ReplayModule::scheduleAnswers(int out, int end)
{
    using Step = UsbCaptureTransfer::Step;
    // The order floor starts afresh for each OUT transfer. Actions left from an earlier one still
    // go first, because the worker takes the queue strictly from the front.
    m_lastDue = std::chrono::steady_clock::now();
    for (int i = out + 1; i < end; ++i) {
        const UsbCaptureTransfer &transfer = m_transfers[i];
        const int64_t offset = answerOffsetUs(m_transfers, out, i);
        if (transfer.step == Step::Bulk && transfer.isIn()) {
            // An empty successful read and a timeout schedule nothing: the program's own read then
            // simply finds no data.
            if (transfer.result == UsbError::Success && !transfer.data.isEmpty()) {
                schedule(Action::Kind::Read, offset, transfer.data);
            } else if (transfer.result == UsbError::Pipe) {
                schedule(Action::Kind::Stall, offset);
            } else if (transfer.result == UsbError::NoDevice) {
                schedule(Action::Kind::Leave, offset);
            } else if (transfer.result != UsbError::Success &&
                       transfer.result != UsbError::Timeout &&
                       transfer.result != UsbError::Interrupted) {
                // A read cancelled as the program stopped reading brought nothing: no fault.
                schedule(Action::Kind::FailRead, offset, {}, transfer.result);
            }
        } else if (transfer.step == Step::Close && leavesAfter(i)) {
            // The recorded module left the bus here (a restart) and came back as another
            // device.
            schedule(Action::Kind::Leave, offset);
        } else if (goesBySubmission(transfer)) {
            schedule(Action::Kind::Return, offset);
        }
    }
}

// Whether the connection closed at close is next opened on another device.
bool ReplayModule::leavesAfter(int close) const
{
    // Failed opens are passed over. A close at address 5 followed by a successful open at 6 gives
    // true, and by one at 5 gives false. With no later open the module stays on the bus.
    for (int i = close + 1; i < m_transfers.size(); ++i) {
        const UsbCaptureTransfer &transfer = m_transfers[i];
        if (transfer.step == UsbCaptureTransfer::Step::Open &&
            transfer.result == UsbError::Success) {
            return transfer.address != m_transfers[close].address;
        }
    }
    return false;
}

// Turns a recorded offset into a due time. An offset of -200 becomes 0, and an action recorded at
// 300 us after one at 500 us gets at least the due time of the first.
void ReplayModule::schedule(Action::Kind kind, int64_t offsetUs, const QByteArray &bytes, int code)
{
    Action action;
    action.kind = kind;
    action.bytes = bytes;
    action.code = code;
    const auto now = std::chrono::steady_clock::now();
    // plugIn refused what would wait longer than MaxWaitUs.
    action.due =
        m_fast ? now : now + std::chrono::microseconds(qBound<int64_t>(0, offsetUs, MaxWaitUs));
    // Never before what came earlier in the recording.
    action.due = std::max(action.due, m_lastDue);
    m_lastDue = action.due;
    m_actions.push_back(action);
}

void ReplayModule::run()
{
    // The lock is held throughout the loop except inside the waits and around perform().
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_quit) {
            return;
        }
        // A wake-up may be spurious or mean quit, so the loop starts over and checks both again.
        if (m_actions.empty()) {
            m_wake.wait(lock);
            continue;
        }
        // The due time is passed by reference into the queue. That holds during the wait because
        // push_back on a deque keeps references valid and this thread alone removes actions.
        // Waking early without quit means going round again; a time already past falls through at
        // once.
        if (m_wake.wait_until(lock, m_actions.front().due) == std::cv_status::no_timeout &&
            !m_quit && std::chrono::steady_clock::now() < m_actions.front().due) {
            continue;
        }
        // Actions not yet due are dropped on quit, so the destructor does not wait for them.
        if (m_quit) {
            return;
        }
        // A copy, since the entry is removed before it is performed and onTransfer may add to the
        // queue meanwhile.
        const Action action = m_actions.front();
        m_actions.pop_front();
        // The module and the bus take their own locks.
        lock.unlock();
        perform(action);
        lock.lock();
    }
}

void ReplayModule::perform(const Action &action)
{
    switch (action.kind) {
    case Action::Kind::Read:
        m_module->queueRawRead(action.bytes);
        break;
    case Action::Kind::FailRead:
        m_module->failNextTransfer(SimUsb::EndpointIn, action.code);
        break;
    case Action::Kind::Stall:
        m_module->stallInOnce();
        break;
    case Action::Kind::Leave:
        // A read that failed with NoDevice and the close after it can both schedule a Leave, so
        // the second must do nothing.
        if (m_module->isOnBus()) {
            m_bus->unplug(m_module);
        }
        break;
    case Action::Kind::Return:
        // Each successful open in the recording schedules a Return, also where the module had not
        // left.
        if (!m_module->isOnBus()) {
            m_bus->replug(m_module);
        }
        break;
    }
}
