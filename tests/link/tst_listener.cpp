// Framing and the message ring, driven straight through storeRead().
#include "link/usbbus.h"
#include "link/usblistener.h"
#include "tests/support/debugcapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QThread>
#include <QTest>

#include <atomic>

namespace {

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
    int receive(unsigned char endpoint, unsigned char *data, int length,
                int *transferred) override
    {
        return bulkTransfer(endpoint, data, length, transferred, 0);
    }
    void cancelReceive() override {} // every read returns at once
    std::atomic<uint32_t> sent{0};
};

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

QTEST_GUILESS_MAIN(TestListener)
#include "tst_listener.moc"
