#pragma once

#include "sim/simcore.h"
#include "sim/simpace.h"
#include "sim/simsetup.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class SimDisplay;
class SimEeprom;
class SimFirmware;
class SimFlash;
class SimHandler;
class SimHosts;
class SimPresets;
class SimMessage;

// A virtual Orvane: the module's side of every message the program exchanges with it, its
// USB state and a wire trace, with faults on demand. A `SimulatedBus` owns it and moves the
// bytes; everything here is safe to call from any thread (one lock guards the state).
class VirtualOrvane final : private SimCore
{
public:
    using FlashState = SimFlashState;
    using ImageMatch = SimImageMatch;
    using Setup = SimSetup;

    struct TraceEntry {
        bool toModule = false;
        QByteArray bytes;   // one message as on the wire (a raw read counts as one)
        int64_t timeUs = 0; // when it reached the other side, on clockUs()'s clock
    };

    VirtualOrvane();
    explicit VirtualOrvane(const Setup &setup);
    ~VirtualOrvane();
    VirtualOrvane(const VirtualOrvane &) = delete;
    VirtualOrvane &operator=(const VirtualOrvane &) = delete;

    // What the module keeps while it stays plugged in, as bytes that outlive a run: the
    // firmware version it runs, every host's values (the view with them), the preset slots,
    // the whole resource flash and the EEPROM. Counters, faults and the trace are not kept.
    QByteArray saveState() const;
    // Takes a state saveState made, best before the module is plugged in (nothing is
    // reported to the program). A state that is damaged, cut short or does not fit this
    // module is refused whole, with *error saying why: the module stays as it was.
    // UnpackWhenUsed: the flash is unpacked as far as it is read or written, and goes back
    // into saveState as it came while nothing wrote it; a stream found damaged then makes
    // flashDamaged() true.
    enum class StateFlash { UnpackNow, UnpackWhenUsed };
    bool restoreState(const QByteArray &state, QString *error,
                      StateFlash flash = StateFlash::UnpackNow);
    bool flashDamaged() const;
    // The flash identifier of the module a state was saved from (Setup::flashIdentifier), so
    // that a module of that kind can take it; false when the state does not say.
    static bool flashIdentifierOfState(const QByteArray &state, uint32_t *identifier);

    // The real module's pace, and what it has moved and worked so far.
    void setPaced(bool paced);
    bool isPaced() const;
    SimPace::Counters paceCounters() const;
    // Microseconds on the module's clock, the one of the trace's times.
    int64_t clockUs() const;

    // On the bus.
    int address() const;
    bool isOnBus() const;

    // The wire trace, in order; clearTrace also forgets the OUT transfer lengths.
    QVector<TraceEntry> trace() const;
    void clearTrace();
    // Messages from the program whose code word has these low 10 bits.
    QVector<QByteArray> sentByProgram(uint16_t code) const;
    // The length of every OUT transfer since the last clearTrace.
    QVector<int> outTransfers() const;

    // Firmware and versions.
    uint16_t firmwareVersion() const;
    int goodStatusAcks() const;
    int badStatusAcks() const;
    void holdDisplay(bool held);
    QByteArray receivedImage() const;
    ImageMatch receivedImageMatch() const;
    int firmwareChunks() const;
    int sectorWrites() const;
    void refuseFirmwareTransaction(int index);
    void setLoaderReplyLength(int length);

    // Configurations and parameters.
    int hostCount() const;
    int hostEffect(int host) const;
    int parameterCount(int host) const;
    int parameterWord(int host, int place) const;
    int parameterValue(int host, int place) const;
    int viewMode() const;
    int saveRequests() const;
    // Changes made on the module itself; each is reported to the program.
    void touch();
    bool setView(int view);
    bool setParameterValue(int host, int place, int value);

    // Preset slots.
    int presetSlotCount() const;
    // The 16 name bytes as stored; null for an empty slot.
    QByteArray presetName(int slot) const;
    // The view the slot was stored with; -1 for an empty slot.
    int presetViewType(int slot) const;
    // A value the slot holds; -1 for an empty slot or a place it does not hold.
    int presetValue(int slot, int host, int place) const;
    bool erasePreset(int slot);

    // Resource flash.
    int flashSize() const;
    QByteArray flashBytes(uint32_t address, int length) const;
    int sectorErases() const;
    int programmedRecords() const;
    // Read requests are answered in pieces of at most this many bytes (1 to 56, at first 56).
    void setReadPieceSize(int bytes);

    // EEPROM, with the feature settings record at 0x1F88.
    QByteArray eepromBytes(uint32_t address, int length) const;
    void setEepromBytes(uint32_t address, const QByteArray &bytes);
    void eraseEeprom();
    // Read answers in pieces of that many bytes (1 to 56), the last piece first if asked.
    void setEepromReadPieces(int bytes, bool lastFirst = false);

    // Screen and load: RGB565 words column by column, pixel (x, y) at x * 240 + y.
    QVector<uint16_t> screen() const;
    // Every later load info answer carries these figures.
    void setLoadFigures(int framesPerSecond, int32_t displayTime, int32_t processingTime,
                        int32_t totalTime);

    // Faults. Open, configuration and claim failures last until set to 0.
    void failOpen(int code);
    void failSetConfiguration(int code);
    void failClaim(int code);
    // Leaves the bus for good once count more messages came from the program (0: now).
    void unplugAfterMessages(int count);
    // The IN endpoint halts: reads fail with UsbError::Pipe until its halt is cleared.
    void stallInOnce();
    // The IN endpoint halts for good: clearing the halt succeeds but changes nothing.
    void stallInForGood();
    int clearHaltCount() const;
    // The next transfer on the endpoint fails with code and moves nothing; on IN a read
    // already waiting fails at once, so no message gets through once the fault is armed.
    void failNextTransfer(unsigned char endpoint, int code);
    // The next OUT transfer ends after that many bytes and reports success.
    void shortenNextOutTransfer(int bytes);
    // A message the module sends, 2 to 64 bytes; its length bits are set here.
    bool queueMessage(const QByteArray &message);
    // Bytes returned as exactly one IN read, as they are.
    void queueRawRead(const QByteArray &bytes);
    // Messages of the module's own making with that code go out afterCount times, then the
    // next count of them (all, when negative) are dropped; the work behind them is still done.
    void dropReplies(uint16_t code, int afterCount = 0, int count = -1);
    // false: they go out once again.
    void duplicateReplies(uint16_t code, bool duplicated = true);
    // The next count of the messages of the module's own making with that code (all, when
    // negative) reach the IN endpoint only delayMs after they were made; what comes after
    // them waits behind them. A delay of 0 ends it.
    void delayReplies(uint16_t code, int delayMs, int count = -1);
    // false: the module sends nothing of its own (queued test messages still go out).
    void setAnswering(bool answering);
    // Something else takes the module's part (a replay answers from a recording): every OUT
    // transfer goes to it whole, outside the module's lock, and the handlers stay silent.
    using Answerer = std::function<void(const QByteArray &transfer)>;
    void setAnswerer(Answerer answerer);

private:
    friend class SimulatedBus;
    friend class SimDeviceHandle;

    struct Outgoing {
        QByteArray bytes;
        bool raw = false;
        int64_t readyUs = 0; // when the module has it ready, on m_pace's clock
        // When the program can read it; given once it heads the queue, so that the frames
        // are shared with the OUT packets sent meanwhile. -1 until then.
        int64_t dueUs = -1;
    };
    struct ReplyDrop {
        int afterCount = 0;
        int count = -1;
        int seen = 0;
    };
    struct ReplyDelay {
        int delayMs = 0;
        int count = -1; // replies still to delay; negative: all
    };

    // What the handlers see of the module.
    SimCore &core() { return *this; }
    void send(const SimMessage &message) override;
    void restart(int delayMs) override;
    void restartLater(int lingerMs) override;
    // A restart asked for to come later comes once its time is over; the time away counts
    // from then, however late this looks.
    void settleRestartLocked();
    // Milliseconds until a restart asked for comes; -1 for none.
    int restartInMs() const;

    // The bus's side. An appearance is one stay on the bus; handles of an earlier one fail.
    void arrive(int address);
    void leave();
    bool returnDue() const;
    // Milliseconds until a module away after a restart is due back; -1 when it is not away
    // for a while.
    int returnInMs() const;
    // Called, under the module's lock, whenever the module leaves the bus or a restart to
    // come was asked for.
    void setLeaveObserver(std::function<void()> observer);
    int appearance() const;
    int descriptorResult() const;
    void setDescriptorFailure(int code);
    int openResult(int appearance);
    int configurationResult(int appearance, int configuration) const;
    int claimResult(int appearance, int interfaceNumber) const;
    int presenceResult(int appearance);
    int clearHalt(int appearance, unsigned char endpoint);
    int takeTransferFault(int appearance, unsigned char endpoint);
    void noteOutTransfer(int length);
    // The length the next OUT transfer may move (the whole length unless it is shortened).
    int takeOutLimit(int length);
    // *arrivalUs: when the packet has reached the module, on the pace's clock.
    bool receivePacket(int appearance, const QByteArray &packet, int64_t *arrivalUs);
    // An OUT transfer returns once its last packet has found room in a frame.
    void sleepUntil(int64_t timeUs) const { m_pace.sleepUntil(timeUs); }
    void answerTransfer(const QByteArray &transfer);
    // A set *cancel ends the read with UsbError::Interrupted, and is cleared by it.
    int readIn(int appearance, unsigned char *data, int length, int *transferred,
               unsigned int timeoutMs, std::atomic<bool> *cancel = nullptr);
    // Wakes the reads waiting, to look at their cancel flags.
    void interruptReads();

    bool presentAs(int appearance) const { return m_onBus && appearance == m_appearance; }
    void leaveLocked(int returnDelayMs);
    void dispatchLocked(const SimMessage &message);
    void queueLocked(const QByteArray &message, int delayMs = 0);
    // How long, in microseconds, the head of the IN queue still has to wait; 0 when it may
    // go out.
    int64_t headWaitLocked();
    int deliverLocked(unsigned char *data, int length, int *transferred);

    mutable QMutex m_mutex;
    QWaitCondition m_inReady;

    std::unique_ptr<SimFirmware> m_firmware;
    std::unique_ptr<SimHosts> m_hosts;
    std::unique_ptr<SimFlash> m_flash;
    std::unique_ptr<SimEeprom> m_eeprom;
    std::unique_ptr<SimDisplay> m_display;
    std::unique_ptr<SimPresets> m_presets;
    QHash<uint16_t, SimHandler *> m_handlers;

    bool m_onBus = false;
    int m_address = 0;
    int m_appearance = 0;
    int m_returnDelayMs = -1;
    QElapsedTimer m_awayClock;
    int m_restartDueMs = -1; // on m_restartClock; -1: no restart to come
    QElapsedTimer m_restartClock;
    qint64 m_restartOverdueMs = 0;
    std::function<void()> m_leaveObserver;

    std::deque<Outgoing> m_inQueue;
    bool m_inHalted = false;
    QVector<TraceEntry> m_trace;
    QVector<int> m_outTransfers;

    bool m_answering = true;
    Answerer m_answerer;
    QHash<uint16_t, ReplyDrop> m_drops;
    QVector<uint16_t> m_duplicates;
    QHash<uint16_t, ReplyDelay> m_delays;
    SimPace m_pace;
    // While a message is handled: when the module is done with it and its answers are ready.
    int64_t m_replyReadyUs = -1;
    bool m_inStalledForGood = false;
    QHash<unsigned char, int> m_transferFaults;
    int m_shortOut = -1;
    int m_openFailure = 0;
    int m_configurationFailure = 0;
    int m_claimFailure = 0;
    int m_descriptorFailure = 0;
    int m_unplugAfter = -1;
    int m_clearHalts = 0;
};
