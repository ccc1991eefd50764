// Framing and the message ring, driven straight through storeRead(); the receive thread on
// the simulated bus, recorded or not.
#include "link/recordingbus.h"
#include "link/usbbus.h"
#include "link/usbcapturereader.h"
#include "link/usblistener.h"
#include "sim/simulatedbus.h"
#include "tests/support/debugcapture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>

namespace
{

// A message of the given length whose code word carries its length bits (0 for 64).
QByteArray wireMessage(uint16_t code, int length, char fill = 0x11)
{
    QByteArray bytes(length, fill);
    const uint16_t word = uint16_t(code | ((length & 0x3F) << 10));
    bytes[0] = char(word & 0xFF);
    bytes[1] = char(word >> 8);
    return bytes;
}

void store(UsbListener &listener, const QByteArray &read)
{
    listener.storeRead(reinterpret_cast<const uint8_t *>(read.constData()), read.size());
}

QVector<Packet> drain(UsbListener &listener)
{
    QVector<Packet> messages;
    while (Packet *message = listener.peekMessage()) {
        messages.append(*message);
        listener.popMessage();
    }
    return messages;
}

// A module that never stops talking: every read returns eight numbered 8-byte messages.
class FloodingHandle : public UsbDeviceHandle
{
public:
    int setConfiguration(int) override { return 0; }
    int claimInterface(int) override { return 0; }
    int releaseInterface(int) override { return 0; }
    int clearHalt(unsigned char) override { return 0; }
    int bulkTransfer(unsigned char, unsigned char *data, int length, int *transferred,
                     unsigned int) override
    {
        int used = 0;
        while (used + 8 <= length) {
            const QByteArray message = wireMessage(0x0013, 8);
            memcpy(data + used, message.constData(), 8);
            const uint32_t serial = sent++;
            memcpy(data + used + 4, &serial, 4);
            used += 8;
        }
        *transferred = used;
        return UsbError::Success;
    }
    int receive(unsigned char endpoint, unsigned char *data, int length, int *transferred) override
    {
        return bulkTransfer(endpoint, data, length, transferred, 0);
    }
    void cancelReceive() override {} // every read returns at once
    std::atomic<uint32_t> sent{0};
};

// The serial a numbered message carries after its code word.
uint32_t serialOf(const Packet &message)
{
    uint32_t serial = 0;
    memcpy(&serial, message.data + 4, 4);
    return serial;
}

QByteArray numberedMessage(uint32_t serial)
{
    QByteArray message = wireMessage(0x0013, 8);
    memcpy(message.data() + 4, &serial, 4);
    return message;
}

// One virtual module opened on the simulated bus, straight or through a recording bus.
struct OpenModule {
    explicit OpenModule(bool recorded)
        : recording(&simulated)
    {
        module = simulated.plugIn();
        bus = recorded ? static_cast<UsbBus *>(&recording) : &simulated;
        UsbDevice **list = nullptr;
        if (bus->getDeviceList(&list) == 1 && bus->open(list[0], &handle) == UsbError::Success) {
            handle->claimInterface(0);
        }
        bus->freeDeviceList(list, true);
    }
    ~OpenModule()
    {
        if (handle) {
            bus->close(handle);
        }
    }

    SimulatedBus simulated;
    RecordingBus recording;
    UsbBus *bus = nullptr;
    VirtualOrvane *module = nullptr;
    UsbDeviceHandle *handle = nullptr;
};

// Stops the listener on another thread and tells whether that ended within a second; if
// not, the module leaves the bus, which ends any read, so that the test can fail and go on.
bool stopsPromptly(UsbListener &listener, OpenModule &open)
{
    auto stopped = std::async(std::launch::async, [&listener] { listener.stop(); });
    const bool prompt = stopped.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    if (!prompt) {
        open.simulated.unplug(open.module);
    }
    stopped.wait();
    return prompt;
}

} // namespace

class TestListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsOneReadIntoMessages_data();
    void splitsOneReadIntoMessages();
    void wakesOnlyWhenTheQueueTurnsNonEmpty();
    void wrapsAroundTheRing();
    void fullRingDropsTheNewBatch();
    void dropsAMessageRunningPastTheRead();
    void oneByteFragmentsAreAllQueued();
    void unusedEntryBytesAreZeroed();
    void fullRingHoldsTheReaderBack();
    void idleReadWaitsForTheModule_data();
    void idleReadWaitsForTheModule();
    void stopEndsAReadThatWaits();
    void readWaitingAsARecordingStartsIsRecorded();
};

void TestListener::splitsOneReadIntoMessages_data()
{
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("24 then 40") << QList<int>{24, 40};
    QTest::newRow("length field 0 is 64") << QList<int>{64};
    QTest::newRow("three small") << QList<int>{2, 20, 8};
}

void TestListener::splitsOneReadIntoMessages()
{
    QFETCH(QList<int>, lengths);
    UsbListener listener;
    QByteArray read;
    for (int i = 0; i < lengths.size(); ++i) {
        read += wireMessage(uint16_t(0x0210 + i), lengths[i], char(0x40 + i));
    }
    store(listener, read);

    const QVector<Packet> messages = drain(listener);
    QCOMPARE(messages.size(), lengths.size());
    for (int i = 0; i < lengths.size(); ++i) {
        QCOMPARE(messages[i].length, lengths[i]);
        QCOMPARE(int(messages[i].code()), 0x0210 + i); // length bits cleared
        if (lengths[i] > 2) {
            QCOMPARE(char(messages[i].data[lengths[i] - 1]), char(0x40 + i));
        }
    }
}

void TestListener::wakesOnlyWhenTheQueueTurnsNonEmpty()
{
    UsbListener listener;
    QSignalSpy wakeUps(&listener, &UsbListener::newData);
    store(listener, QByteArray());
    QCOMPARE(wakeUps.count(), 0);

    store(listener, wireMessage(0x0204, 2));
    store(listener, wireMessage(0x0204, 2));
    QCOMPARE(wakeUps.count(), 1);

    drain(listener);
    store(listener, wireMessage(0x0205, 2));
    QCOMPARE(wakeUps.count(), 2);
}

void TestListener::wrapsAroundTheRing()
{
    UsbListener listener;
    // Walk the indices close to the end of the ring, then across it.
    for (int i = 0; i < UsbListener::RingSize - 3; ++i) {
        store(listener, wireMessage(0x0204, 2));
        drain(listener);
    }
    QByteArray read;
    for (int i = 0; i < 6; ++i) {
        read += wireMessage(uint16_t(0x0210 + i), 10);
    }
    store(listener, read);
    const QVector<Packet> messages = drain(listener);
    QCOMPARE(messages.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(int(messages[i].code()), 0x0210 + i);
    }
}

void TestListener::fullRingDropsTheNewBatch()
{
    DebugCapture debug;
    UsbListener listener;
    for (int i = 0; i < UsbListener::RingSize - 2; ++i) {
        store(listener, wireMessage(uint16_t(i & 0x1FF), 2));
    }
    // One entry is left: a batch of two does not fit and must not touch what is queued.
    store(listener, wireMessage(0x0210, 4) + wireMessage(0x0211, 4));
    QVERIFY(debug.contains(QStringLiteral("Message queue full, 2 message(s) dropped")));
    store(listener, wireMessage(0x0212, 4));

    const QVector<Packet> messages = drain(listener);
    QCOMPARE(messages.size(), UsbListener::RingSize - 1);
    QCOMPARE(int(messages.first().code()), 0);
    QCOMPARE(int(messages[UsbListener::RingSize - 3].code()), (UsbListener::RingSize - 3) & 0x1FF);
    QCOMPARE(int(messages.last().code()), 0x0212);
}

void TestListener::dropsAMessageRunningPastTheRead()
{
    DebugCapture debug;
    UsbListener listener;
    // A 10-byte message, then one that claims 40 bytes of which 12 arrived.
    store(listener, wireMessage(0x0211, 10) + wireMessage(0x0212, 40).left(12));
    const QVector<Packet> messages = drain(listener);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(int(messages[0].code()), 0x0211);
    QVERIFY(debug.contains(QStringLiteral("Dropped a message of 40 bytes with only 12 received")));
}

void TestListener::oneByteFragmentsAreAllQueued()
{
    // 0x04 in the second byte is a length field of 1: 63 one-byte messages, and a last
    // byte that has no length field of its own.
    DebugCapture debug;
    UsbListener listener;
    store(listener, QByteArray(64, '\x04'));
    const QVector<Packet> messages = drain(listener);
    QCOMPARE(messages.size(), 63);
    QCOMPARE(messages.last().length, 1);
    QVERIFY(debug.contains(QStringLiteral("Dropped 1 byte(s) without a length field")));
}

void TestListener::unusedEntryBytesAreZeroed()
{
    UsbListener listener;
    store(listener, wireMessage(0x0212, 64, '\xAA'));
    drain(listener);
    // Go once round the ring, so that the next message lands in the entry the long one used.
    for (int i = 1; i < UsbListener::RingSize; ++i) {
        store(listener, wireMessage(0x0210, 2));
        drain(listener);
    }
    store(listener, wireMessage(0x0211, 4, '\x55'));
    const Packet *entry = listener.peekMessage();
    QVERIFY(entry);
    QCOMPARE(entry->length, 4);
    for (int i = 4; i < 64; ++i) {
        QCOMPARE(int(entry->data[i]), 0);
    }
}

void TestListener::fullRingHoldsTheReaderBack()
{
    DebugCapture debug;
    FloodingHandle handle;
    UsbListener listener;
    listener.startListening(&handle);
    // A failed comparison returns early: the thread must still end before it is destroyed.
    const auto stopper = qScopeGuard([&listener] { listener.stop(); });
    // Nobody drains: the ring fills, and the thread must stop reading instead of dropping.
    QTRY_VERIFY(handle.sent.load() >= UsbListener::RingSize - UsbListener::MaxMessagesPerRead);
    QTest::qWait(30);
    const uint32_t whileFull = handle.sent.load();
    QTest::qWait(30);
    QCOMPARE(handle.sent.load(), whileFull);

    // Draining makes room, and every message the module sent comes out once, in order.
    uint32_t expected = 0;
    Packet message;
    QElapsedTimer clock;
    clock.start();
    while (expected < 20000 && clock.elapsed() < 10000) {
        if (!listener.takeMessage(message)) {
            QThread::yieldCurrentThread();
            continue;
        }
        uint32_t serial = 0;
        memcpy(&serial, message.data + 4, 4);
        QCOMPARE(serial, expected);
        ++expected;
    }
    listener.stop();
    QCOMPARE(expected, 20000u);
    QVERIFY(!debug.lines().join(QLatin1Char('\n')).contains(QStringLiteral("queue full")));
    // What was still queued when the listener stopped is discarded with the connection.
    QVERIFY(!listener.peekMessage());
}

void TestListener::idleReadWaitsForTheModule_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::newRow("simulated bus") << false;
    QTest::newRow("recording bus") << true;
}

// Messages the module sends now and then, with idle pauses between: each arrives, in order,
// and no read came back empty meanwhile: the read waited instead of timing out.
void TestListener::idleReadWaitsForTheModule()
{
    QFETCH(bool, recorded);
    QTemporaryDir folder;
    OpenModule open(recorded);
    QVERIFY(open.handle);
    QString error;
    if (recorded) {
        QVERIFY2(
            open.recording.startRecording(folder.filePath(QStringLiteral("idle.pcap")), &error),
            qPrintable(error));
    }
    UsbListener listener;
    listener.startListening(open.handle);
    const auto stopper = qScopeGuard([&] { stopsPromptly(listener, open); });
    constexpr uint32_t Count = 5;
    Packet message;
    for (uint32_t serial = 0; serial < Count; ++serial) {
        QTest::qWait(20); // idle: a read with a timeout would have come back empty by now
        QVERIFY(open.module->queueMessage(numberedMessage(serial)));
        QTRY_VERIFY(listener.peekMessage());
        QVERIFY(listener.takeMessage(message));
        QCOMPARE(serialOf(message), serial);
    }
    QCOMPARE(listener.emptyReads(), 0);
    QVERIFY(!listener.takeMessage(message));
    QVERIFY(stopsPromptly(listener, open));
}

// stop() cancels the read that waits for an idle module; the recording shows that read as
// cancelled, and the listener starts again on the same handle (as after the firmware
// update's exchanges).
void TestListener::stopEndsAReadThatWaits()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stop.pcap"));
    OpenModule open(true);
    QVERIFY(open.handle);
    QString error;
    QVERIFY2(open.recording.startRecording(path, &error), qPrintable(error));
    UsbListener listener;
    listener.startListening(open.handle);
    // A read is under way once the module's message has come through one.
    QVERIFY(open.module->queueMessage(numberedMessage(1)));
    Packet message;
    QTRY_VERIFY(listener.peekMessage());
    QVERIFY(listener.takeMessage(message));
    QVERIFY(stopsPromptly(listener, open));
    QVERIFY(!listener.isRunning());

    listener.startListening(open.handle);
    QVERIFY(open.module->queueMessage(numberedMessage(2)));
    QTRY_VERIFY(listener.peekMessage());
    QVERIFY(listener.takeMessage(message));
    QCOMPARE(serialOf(message), 2u);
    QVERIFY(stopsPromptly(listener, open));
    open.recording.stopRecording();

    QVector<UsbCaptureTransfer> transfers;
    QVERIFY2(UsbCaptureReader::read(path, &transfers, &error), qPrintable(error));
    QVector<int> reads;
    for (const UsbCaptureTransfer &transfer : transfers) {
        if (transfer.step == UsbCaptureTransfer::Step::Bulk && transfer.isIn()) {
            reads.append(transfer.result);
        }
    }
    const QVector<int> expected = {UsbError::Success, UsbError::Interrupted, UsbError::Success,
                                   UsbError::Interrupted};
    QCOMPARE(reads, expected);
}

// The read that waits while a recording starts brings the next message: it belongs in the
// recording.
void TestListener::readWaitingAsARecordingStartsIsRecorded()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("late.pcap"));
    OpenModule open(true);
    QVERIFY(open.handle);
    UsbListener listener;
    listener.startListening(open.handle);
    const auto stopper = qScopeGuard([&] { stopsPromptly(listener, open); });
    QTest::qWait(20); // the read is waiting
    QString error;
    QVERIFY2(open.recording.startRecording(path, &error), qPrintable(error));
    QVERIFY(open.module->queueMessage(numberedMessage(7)));
    Packet message;
    QTRY_VERIFY(listener.peekMessage());
    QVERIFY(listener.takeMessage(message));
    open.recording.stopRecording();

    QVector<UsbCaptureTransfer> transfers;
    QVERIFY2(UsbCaptureReader::read(path, &transfers, &error), qPrintable(error));
    QCOMPARE(transfers.size(), 1);
    QCOMPARE(transfers[0].result, int(UsbError::Success));
    QCOMPARE(transfers[0].data, numberedMessage(7));
}

QTEST_GUILESS_MAIN(TestListener)
#include "tst_listener.moc"
