// The module's USB side: presence on the bus, the two endpoints, the dispatch of incoming
// messages and the faults that tests ask for.
#include "sim/virtualorvane.h"

#include "link/usbbus.h"
#include "sim/simcodes.h"
#include "sim/simfirmware.h"
#include "sim/simhandler.h"
#include "sim/simmessage.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint16_t CodeMask = 0x03FF;

// Bits 10-15 of a message's code word carry its length; 64 is written as 0.
QByteArray withLengthBits(QByteArray message)
{
    const int lengthBits = (message.size() & 0x3F) << 2;
    const char second = char((uchar(message[1]) & 0x03) | lengthBits);
    // Written only when it changes: a message of 64 bytes shares its bytes as they are.
    if (message[1] != second) {
        message[1] = second;
    }
    return message;
}

} // namespace

// --- Faults ---

void VirtualOrvane::failOpen(int code)
{
    QMutexLocker lock(&m_mutex);
    m_openFailure = code;
}

void VirtualOrvane::failSetConfiguration(int code)
{
    QMutexLocker lock(&m_mutex);
    m_configurationFailure = code;
}

void VirtualOrvane::failClaim(int code)
{
    QMutexLocker lock(&m_mutex);
    m_claimFailure = code;
}

void VirtualOrvane::unplugAfterMessages(int count)
{
    QMutexLocker lock(&m_mutex);
    m_unplugAfter = count;
    if (count == 0 && m_onBus) {
        leaveLocked(-1);
    }
}

void VirtualOrvane::stallInOnce()
{
    QMutexLocker lock(&m_mutex);
    m_inHalted = true;
    m_inReady.wakeAll();
}

void VirtualOrvane::stallInForGood()
{
    QMutexLocker lock(&m_mutex);
    m_inHalted = true;
    m_inStalledForGood = true;
    m_inReady.wakeAll();
}

void VirtualOrvane::delayReplies(uint16_t code, int delayMs, int count)
{
    QMutexLocker lock(&m_mutex);
    if (delayMs <= 0 || count == 0) {
        m_delays.remove(code);
    } else {
        m_delays.insert(code, {delayMs, count});
    }
}

int VirtualOrvane::clearHaltCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_clearHalts;
}

void VirtualOrvane::failNextTransfer(unsigned char endpoint, int code)
{
    QMutexLocker lock(&m_mutex);
    if (code == 0) {
        m_transferFaults.remove(endpoint);
    } else {
        m_transferFaults.insert(endpoint, code);
        m_inReady.wakeAll(); // an IN read waiting fails now, as a transfer failing on the bus
    }
}

void VirtualOrvane::shortenNextOutTransfer(int bytes)
{
    QMutexLocker lock(&m_mutex);
    m_shortOut = bytes;
}

int VirtualOrvane::takeOutLimit(int length)
{
    QMutexLocker lock(&m_mutex);
    const int limit = m_shortOut >= 0 ? std::min(m_shortOut, length) : length;
    m_shortOut = -1;
    return limit;
}

bool VirtualOrvane::queueMessage(const QByteArray &message)
{
    if (message.size() < 2 || message.size() > SimUsb::PacketSize) {
        return false; // no room for the length bits, or more than one packet
    }
    QMutexLocker lock(&m_mutex);
    if (!m_onBus) {
        return false;
    }
    m_inQueue.push_back({withLengthBits(message), false, m_pace.nowUs()});
    m_inReady.wakeAll();
    return true;
}

void VirtualOrvane::queueRawRead(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    if (m_onBus) {
        m_inQueue.push_back({bytes, true, m_pace.nowUs()});
        m_inReady.wakeAll();
    }
}

void VirtualOrvane::dropReplies(uint16_t code, int afterCount, int count)
{
    QMutexLocker lock(&m_mutex);
    m_drops.insert(code, {afterCount, count, 0});
}

void VirtualOrvane::duplicateReplies(uint16_t code, bool duplicated)
{
    QMutexLocker lock(&m_mutex);
    m_duplicates.removeAll(code);
    if (duplicated) {
        m_duplicates.append(code);
    }
}

void VirtualOrvane::setAnswering(bool answering)
{
    QMutexLocker lock(&m_mutex);
    m_answering = answering;
}

void VirtualOrvane::setAnswerer(Answerer answerer)
{
    QMutexLocker lock(&m_mutex);
    m_answerer = std::move(answerer);
}

void VirtualOrvane::answerTransfer(const QByteArray &transfer)
{
    Answerer answerer;
    {
        QMutexLocker lock(&m_mutex);
        answerer = m_answerer;
    }
    if (answerer) {
        answerer(transfer);
    }
}

// --- What the handlers ask of the core (lock held) ---

void VirtualOrvane::send(const SimMessage &message)
{
    if (!m_answering || !m_onBus || message.size() < 2 || message.size() > SimUsb::PacketSize) {
        return;
    }
    const uint16_t code = message.codeWord() & CodeMask;
    auto drop = m_drops.find(code);
    if (drop != m_drops.end()) {
        const int seen = drop->seen++;
        const bool pastDrops = drop->count >= 0 && seen - drop->afterCount >= drop->count;
        if (seen >= drop->afterCount && !pastDrops) {
            return;
        }
    }
    int delayMs = 0;
    auto delay = m_delays.find(code);
    if (delay != m_delays.end()) {
        delayMs = delay->delayMs;
        if (delay->count > 0 && --delay->count == 0) {
            m_delays.erase(delay);
        }
    }
    queueLocked(message.bytes(), delayMs);
    if (m_duplicates.contains(code)) {
        queueLocked(message.bytes(), delayMs);
    }
}

void VirtualOrvane::restart(int delayMs)
{
    leaveLocked(int(qMax<qint64>(0, delayMs - m_restartOverdueMs)));
}

void VirtualOrvane::restartLater(int lingerMs)
{
    if (m_restartDueMs < 0) {
        m_restartDueMs = lingerMs;
        m_restartClock.start();
        // The bus looks again when it is due.
        if (m_leaveObserver) {
            m_leaveObserver();
        }
    }
}

void VirtualOrvane::settleRestartLocked()
{
    if (m_restartDueMs < 0 || m_restartClock.elapsed() < m_restartDueMs) {
        return;
    }
    m_restartOverdueMs = m_restartClock.elapsed() - m_restartDueMs;
    m_restartDueMs = -1;
    if (m_onBus) {
        m_firmware->restartNow();
    }
    m_restartOverdueMs = 0;
}

int VirtualOrvane::restartInMs() const
{
    QMutexLocker lock(&m_mutex);
    if (m_restartDueMs < 0) {
        return -1;
    }
    return int(qMax<qint64>(0, m_restartDueMs - m_restartClock.elapsed()));
}

void VirtualOrvane::queueLocked(const QByteArray &message, int delayMs)
{
    // An answer is made once the module is done with the message it answers.
    const int64_t made = m_replyReadyUs >= 0 ? m_replyReadyUs : m_pace.nowUs();
    const int64_t ready = made + int64_t(delayMs) * 1000;
    // A read waits for the head of the queue only: what queues behind it wakes nobody, so
    // the thousands of chunks of a screen cost no wakeups of their own.
    const bool wasEmpty = m_inQueue.empty();
    m_inQueue.push_back({withLengthBits(message), false, ready});
    if (wasEmpty) {
        m_inReady.wakeAll();
    }
}

int64_t VirtualOrvane::headWaitLocked()
{
    if (m_inQueue.empty()) {
        return 0;
    }
    Outgoing &head = m_inQueue.front();
    const int64_t now = m_pace.nowUs();
    if (head.dueUs < 0) {
        // A packet moves only while the program reads: it takes a frame from now on.
        head.dueUs = m_pace.inPacket(std::max(head.readyUs, now));
    }
    return std::max<int64_t>(0, head.dueUs - now);
}

// --- Pace ---

void VirtualOrvane::setPaced(bool paced)
{
    QMutexLocker lock(&m_mutex);
    m_pace.setOn(paced);
}

bool VirtualOrvane::isPaced() const
{
    QMutexLocker lock(&m_mutex);
    return m_pace.isOn();
}

int64_t VirtualOrvane::clockUs() const
{
    return m_pace.nowUs(); // the pace's clock is read without its lock
}

SimPace::Counters VirtualOrvane::paceCounters() const
{
    QMutexLocker lock(&m_mutex);
    return m_pace.counters();
}

void VirtualOrvane::leaveLocked(int returnDelayMs)
{
    m_onBus = false;
    m_restartDueMs = -1; // a restart still to come went with it
    m_returnDelayMs = returnDelayMs;
    m_awayClock.start();
    // What the endpoints held is gone with the device.
    m_inQueue.clear();
    m_inHalted = false;
    m_inStalledForGood = false;
    m_inReady.wakeAll();
    if (m_leaveObserver) {
        m_leaveObserver();
    }
}

// --- The bus's side ---

void VirtualOrvane::arrive(int address)
{
    QMutexLocker lock(&m_mutex);
    m_onBus = true;
    m_address = address;
    ++m_appearance;
    m_returnDelayMs = -1;
}

void VirtualOrvane::leave()
{
    QMutexLocker lock(&m_mutex);
    if (m_onBus) {
        leaveLocked(-1);
    }
    m_returnDelayMs = -1; // unplugged while away after a restart: it stays away
}

bool VirtualOrvane::returnDue() const
{
    QMutexLocker lock(&m_mutex);
    return !m_onBus && m_returnDelayMs >= 0 && m_awayClock.elapsed() >= m_returnDelayMs;
}

int VirtualOrvane::returnInMs() const
{
    QMutexLocker lock(&m_mutex);
    if (m_onBus || m_returnDelayMs < 0) {
        return -1;
    }
    return int(qMax<qint64>(0, m_returnDelayMs - m_awayClock.elapsed()));
}

void VirtualOrvane::setLeaveObserver(std::function<void()> observer)
{
    QMutexLocker lock(&m_mutex);
    m_leaveObserver = std::move(observer);
}

int VirtualOrvane::appearance() const
{
    QMutexLocker lock(&m_mutex);
    return m_appearance;
}

int VirtualOrvane::descriptorResult() const
{
    QMutexLocker lock(&m_mutex);
    return m_descriptorFailure;
}

void VirtualOrvane::setDescriptorFailure(int code)
{
    QMutexLocker lock(&m_mutex);
    m_descriptorFailure = code;
}

int VirtualOrvane::presenceResult(int appearance)
{
    QMutexLocker lock(&m_mutex);
    settleRestartLocked();
    return presentAs(appearance) ? int(UsbError::Success) : int(UsbError::NoDevice);
}

int VirtualOrvane::openResult(int appearance)
{
    QMutexLocker lock(&m_mutex);
    settleRestartLocked();
    if (!presentAs(appearance)) {
        return UsbError::NoDevice;
    }
    return m_openFailure;
}

int VirtualOrvane::configurationResult(int appearance, int configuration) const
{
    QMutexLocker lock(&m_mutex);
    if (!presentAs(appearance)) {
        return UsbError::NoDevice;
    }
    if (m_configurationFailure != 0) {
        return m_configurationFailure;
    }
    // -1 puts the device in the unconfigured state.
    return configuration == SimUsb::Configuration || configuration == -1 ? int(UsbError::Success)
                                                                         : int(UsbError::NotFound);
}

int VirtualOrvane::claimResult(int appearance, int interfaceNumber) const
{
    QMutexLocker lock(&m_mutex);
    if (!presentAs(appearance)) {
        return UsbError::NoDevice;
    }
    if (m_claimFailure != 0) {
        return m_claimFailure;
    }
    return interfaceNumber == SimUsb::Interface ? int(UsbError::Success) : int(UsbError::NotFound);
}

int VirtualOrvane::clearHalt(int appearance, unsigned char endpoint)
{
    QMutexLocker lock(&m_mutex);
    if (!presentAs(appearance)) {
        return UsbError::NoDevice;
    }
    if (endpoint != SimUsb::EndpointIn && endpoint != SimUsb::EndpointOut) {
        return UsbError::NotFound;
    }
    ++m_clearHalts;
    if (endpoint == SimUsb::EndpointIn && !m_inStalledForGood) {
        m_inHalted = false;
    }
    return UsbError::Success;
}

int VirtualOrvane::takeTransferFault(int appearance, unsigned char endpoint)
{
    QMutexLocker lock(&m_mutex);
    if (!presentAs(appearance)) {
        return UsbError::NoDevice;
    }
    return m_transferFaults.take(endpoint);
}

void VirtualOrvane::noteOutTransfer(int length)
{
    QMutexLocker lock(&m_mutex);
    m_outTransfers.append(length);
}

bool VirtualOrvane::receivePacket(int appearance, const QByteArray &packet, int64_t *arrivalUs)
{
    QMutexLocker lock(&m_mutex);
    settleRestartLocked();
    if (!presentAs(appearance)) {
        return false;
    }
    *arrivalUs = m_pace.outPacket();
    m_trace.append({true, packet, *arrivalUs});
    // A packet shorter than a code word carries no message.
    if (packet.size() >= 2 && !m_answerer) {
        m_replyReadyUs = m_pace.take(packet, *arrivalUs);
        dispatchLocked(SimMessage(packet));
        m_replyReadyUs = -1;
    }
    if (m_unplugAfter > 0 && --m_unplugAfter == 0 && m_onBus) {
        leaveLocked(-1);
    }
    return true;
}

void VirtualOrvane::dispatchLocked(const SimMessage &message)
{
    // The whole code word is matched: a message from the program carries no length bits,
    // and one that does is not understood.
    SimHandler *handler = m_handlers.value(message.codeWord(), nullptr);
    if (!handler || (m_firmware->inLoader() && !handler->runsInLoader())) {
        return; // nothing modelled answers this; silence, never a wrong reply
    }
    handler->handle(message);
}

void VirtualOrvane::interruptReads()
{
    QMutexLocker lock(&m_mutex);
    m_inReady.wakeAll();
}

int VirtualOrvane::readIn(int appearance, unsigned char *data, int length, int *transferred,
                          unsigned int timeoutMs, std::atomic<bool> *cancel)
{
    QMutexLocker lock(&m_mutex);
    // libusb's timeout 0 means no limit.
    QDeadlineTimer deadline = timeoutMs == 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                             : QDeadlineTimer(qint64(timeoutMs));
    for (;;) {
        settleRestartLocked();
        // Looked at under the lock that interruptReads() takes, so no cancel is missed.
        if (cancel && cancel->exchange(false)) {
            return UsbError::Interrupted;
        }
        if (!presentAs(appearance)) {
            return UsbError::NoDevice;
        }
        if (m_inHalted) {
            return UsbError::Pipe;
        }
        if (const int fault = m_transferFaults.take(SimUsb::EndpointIn)) {
            return fault;
        }
        const int64_t headWait = headWaitLocked();
        if (!m_inQueue.empty() && headWait == 0) {
            return deliverLocked(data, length, transferred);
        }
        // A delayed head wakes the read when it is due, if that comes before the timeout.
        QDeadlineTimer wake = deadline;
        if (!m_inQueue.empty()) {
            QDeadlineTimer due(Qt::PreciseTimer);
            due.setPreciseRemainingTime(0, headWait * 1000, Qt::PreciseTimer);
            if (due < deadline) {
                wake = due;
            }
        }
        if (deadline.hasExpired() || (!m_inReady.wait(&m_mutex, wake) && wake == deadline)) {
            // One last look: a message may have come with the timeout.
            if (presentAs(appearance) && !m_inHalted && !m_inQueue.empty() &&
                headWaitLocked() == 0) {
                return deliverLocked(data, length, transferred);
            }
            return presentAs(appearance) ? int(UsbError::Timeout) : int(UsbError::NoDevice);
        }
    }
}

int VirtualOrvane::deliverLocked(unsigned char *data, int length, int *transferred)
{
    // A read that was already waiting when the fault was armed fails instead of delivering.
    if (const int fault = m_transferFaults.take(SimUsb::EndpointIn)) {
        return fault;
    }
    const Outgoing &head = m_inQueue.front();
    if (head.bytes.size() > length) {
        return UsbError::Overflow; // the message stays queued for a read that can take it
    }
    int used = 0;
    if (head.raw) {
        std::memcpy(data, head.bytes.constData(), size_t(head.bytes.size()));
        used = head.bytes.size();
        m_trace.append({false, head.bytes, m_pace.nowUs()});
        m_inQueue.pop_front();
    } else {
        // As many whole messages as fit, back to back; a raw read always goes alone.
        while (!m_inQueue.empty() && !m_inQueue.front().raw && headWaitLocked() == 0 &&
               used + m_inQueue.front().bytes.size() <= length) {
            const QByteArray &bytes = m_inQueue.front().bytes;
            std::memcpy(data + used, bytes.constData(), size_t(bytes.size()));
            used += bytes.size();
            m_trace.append({false, bytes, m_pace.nowUs()});
            m_inQueue.pop_front();
        }
    }
    *transferred = used;
    return UsbError::Success;
}
