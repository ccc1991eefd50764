// Routing of the module's messages, the version line and the version decision.
#include "app/usbdock.h"
#include "core/waiter.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QTest>

namespace
{

// These tests feed the dock messages as the module would send them and check how each one is
// routed, logged or dropped. The helpers build the bytes by hand: a code goes low byte first, so
// 0x0201 becomes 01 02, and the rest is zero. A test either shapes the module's version through
// Setup before the fixture connects, or waits until the connection is ready and then queues its
// own message. queueMessage() takes a plain message, while queueRawRead() takes the bytes of a
// whole read, which onWire() prepares by adding the length bits.
QByteArray message(uint16_t code, int length)
{
    QByteArray bytes(length, '\0');
    bytes[0] = char(code & 0xFF);
    if (length > 1) {
        bytes[1] = char(code >> 8);
    }
    return bytes;
}

// A raw read as the module's USB layer would deliver it: the length in bits 10-15.
QByteArray onWire(QByteArray bytes)
{
    // Six bits of length, moved above the two code bits that the second byte keeps. Code 0x020E
    // with 6 bytes gives 6 << 2 = 0x18 and 0x02 | 0x18 = 0x1A, so the read starts 0E 1A. Codes
    // must fit in 10 bits.
    const int lengthBits = (bytes.size() & 0x3F) << 2;
    if (bytes.size() > 1) {
        bytes[1] = char((uchar(bytes[1]) & 0x03) | lengthBits);
    }
    return bytes;
}

// A version message of that length carrying only the firmware version.
QByteArray versionMessage(uint16_t firmware, int length)
{
    // The length must be at least 4, as bytes 2 and 3 are written below; 0x0112 is stored as 12
    // 01.
    QByteArray bytes = message(0x0201, length);
    bytes[2] = char(firmware & 0xFF);
    bytes[3] = char(firmware >> 8);
    return bytes;
}

} // namespace

class TestDispatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionLineIsInBase16();
    void statusWordAcknowledgement_data();
    void statusWordAcknowledgement();
    void versionDecision_data();
    void versionDecision();
    void unknownCodesAreLogged_data();
    void unknownCodesAreLogged();
    void shortMessagesAreDropped();
    void tinyMessageGivesOnlyTheDebugLine();
    void backToBackMessagesKeepTheirOrder();
    void versionAndCountInOneReadInOrder();
    void shortVersionReadsMissingFieldsAsZero();
    void readDataRunningPastTheMessageIsDropped();
    void handlerThatWaitsLetsLaterMessagesThrough();
};

// The five values all differ, so two swapped fields would show in the line. They are printed in
// lower case without leading zeros: 0x0112 as 112, 0x00A3 as a3.
void TestDispatcher::versionLineIsInBase16()
{
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = 0x0112;
    setup.ioVersion = 0x00A3;
    setup.hardwareVersion = 0x0002;
    setup.flashIdentifier = 0xEF4016;
    setup.presetsWord = 0x1F;
    DockFixture f(setup);
    QTRY_VERIFY(f.hasLine(QStringLiteral("Version: frm:112, io:a3 hw:2 flash:ef4016 presets:1f")));
    QCOMPARE(f.dock->firmwareVersion(), uint16_t(0x0112));
    QCOMPARE(f.dock->presetsWord(), uint32_t(0x1F));
}

void TestDispatcher::statusWordAcknowledgement_data()
{
    QTest::addColumn<bool>("hasStatus");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("acks");
    QTest::newRow("16 bytes") << false << 0 << 0;
    QTest::newRow("status 0xFFFF") << true << 0xFFFF << 0;
    QTest::newRow("status set") << true << 0x0001 << 1;
    // A status of 0 is still a status and is acknowledged; only a missing word or 0xFFFF is left
    // without an answer.
    QTest::newRow("status 0") << true << 0x0000 << 1;
}

void TestDispatcher::statusWordAcknowledgement()
{
    QFETCH(bool, hasStatus);
    QFETCH(int, status);
    QFETCH(int, acks);
    VirtualOrvane::Setup setup;
    setup.hasStatusWord = hasStatus;
    setup.statusWord = uint16_t(status);
    DockFixture f(setup);
    QVERIFY(f.waitReady());
    QCOMPARE(f.module->sentByProgram(0x0000).size(), acks);
    // The module also judges what the acknowledgement says, so sending one with wrong contents
    // fails here.
    QCOMPARE(f.module->goodStatusAcks(), acks);
    QCOMPARE(f.module->badStatusAcks(), 0);
}

void TestDispatcher::versionDecision_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("road");
    // The rows sit on both sides of the two limits: 0x010F is the first version taken as current,
    // and 0xFF00 the first taken as a loader.
    QTest::newRow("0x010E old") << 0x010E << "old";
    QTest::newRow("0x010F current") << 0x010F << "current";
    QTest::newRow("0xFEFF current") << 0xFEFF << "current";
    QTest::newRow("0xFF00 loader") << 0xFF00 << "loader";
}

void TestDispatcher::versionDecision()
{
    QFETCH(int, version);
    QFETCH(QString, road);
    // Scripted before the fixture, since the question comes as soon as the version message is
    // handled. The "current" road scripts nothing, so no box may open on it.
    ScriptedPrompts prompts;
    if (road == QLatin1String("old")) {
        prompts.expectButton(QStringLiteral("information"), QStringLiteral("Firmware"),
                             Prompts::No);
    } else if (road == QLatin1String("loader")) {
        // Found in its loader before any question: the orientation is asked; the image
        // is missing here, which stops the update before anything is sent.
        prompts.expectItem(QStringLiteral("Firmware"), QStringLiteral("Encoder on the Left"));
        prompts.expectButton(QStringLiteral("critical"), QStringLiteral("Firmware"), Prompts::Ok);
    }
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = uint16_t(version);
    DockFixture f(setup);
    QTRY_VERIFY(f.lines().filter(QStringLiteral("Version: ")).size() == 1);
    const bool current = road == QLatin1String("current");
    // Each road as far as the user sees it go: the module read, the quit, the update's box.
    if (current) {
        QTRY_VERIFY(!f.module->sentByProgram(0x0003).isEmpty());
    } else if (road == QLatin1String("old")) {
        QTRY_COMPARE(prompts.quitCalls, 1);
    } else {
        QTRY_COMPARE(prompts.records.size(), 2);
    }

    // Only the current road goes on to ask for the configurations and to read the module; the
    // other two must stop before that.
    QCOMPARE(f.module->sentByProgram(0x0010).size(), current ? 1 : 0);
    QCOMPARE(f.module->sentByProgram(0x0003).isEmpty(), !current);
    QCOMPARE(prompts.quitCalls, road == QLatin1String("old") ? 1 : 0);
    QVERIFY(f.module->sentByProgram(0x01F0).isEmpty());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestDispatcher::unknownCodesAreLogged_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("length");
    QTest::newRow("0x0202") << 0x0202 << 6;
    QTest::newRow("0x020E") << 0x020E << 4;
    QTest::newRow("0x020F") << 0x020F << 2;
    QTest::newRow("0x0213") << 0x0213 << 10;
    // 64 is one more than six length bits can hold, and the log must still give the full length.
    QTest::newRow("0x0100") << 0x0100 << 64;
    QTest::newRow("0x0012 from the module") << 0x0012 << 6;
}

void TestDispatcher::unknownCodesAreLogged()
{
    QFETCH(int, code);
    QFETCH(int, length);
    DockFixture f;
    QVERIFY(f.waitReady());
    f.module->queueMessage(message(uint16_t(code), length));
    // The line shows the code in decimal: 0x0202 appears as 514.
    QTRY_VERIFY(
        f.hasLine(QStringLiteral("Received unknown usb data %1 (%2)").arg(code).arg(length)));
}

void TestDispatcher::shortMessagesAreDropped()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    const int before = f.lines().size();
    f.module->queueMessage(message(0x0210, 3)); // a configuration count needs 4 bytes
    f.module->queueMessage(message(0x0211, 7));
    f.module->queueMessage(message(0x0013, 5));
    f.module->queueMessage(message(0x0202, 2)); // a marker that is logged
    // Messages are handled in order, so once the marker's line is there the three short ones
    // before it have been dealt with. Exactly one new line means that they logged nothing.
    QTRY_VERIFY(f.hasLine(QStringLiteral("Received unknown usb data 514 (2)")));
    QCOMPARE(f.lines().size(), before + 1);
}

void TestDispatcher::tinyMessageGivesOnlyTheDebugLine()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    DebugCapture debug;
    const int before = f.lines().size();
    // A 1-byte message: its length field (1) sits in the read's second byte.
    f.module->queueRawRead(QByteArray::fromHex("1004"));
    QTRY_VERIFY(debug.contains(QStringLiteral("Received a small packet")));
    QCOMPARE(f.lines().size(), before);
}

void TestDispatcher::backToBackMessagesKeepTheirOrder()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    QByteArray first = message(0x0202, 4);
    QByteArray second = message(0x020E, 6);
    // One read of 4 + 6 = 10 bytes: only the length bits tell where the first message ends.
    f.module->queueRawRead(onWire(first) + onWire(second));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Received unknown usb data 526 (6)")));
    const QStringList lines = f.lines();
    // Checks order and adjacency at once. If the first line were missing, -1 + 1 = 0 would not
    // match either, because the log begins with the scan's line.
    QCOMPARE(lines.indexOf(QStringLiteral("Received unknown usb data 514 (4)")) + 1,
             lines.indexOf(QStringLiteral("Received unknown usb data 526 (6)")));
}

void TestDispatcher::versionAndCountInOneReadInOrder()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    // The module keeps silent from here, so the count that is logged comes from the queued message
    // and not from an answer to the new version.
    f.module->setAnswering(false);
    f.module->queueRawRead(onWire(versionMessage(0x0112, 16)) + onWire(message(0x0210, 4)));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Found configurations: 0")));
    const QStringList lines = f.lines();
    // The search runs from the end because connecting has already logged a version of its own.
    const int versionLine =
        lines.lastIndexOf(QStringLiteral("Version: frm:112, io:0 hw:0 flash:0 presets:0"));
    // A missing line gives -1, which would pass the comparison below.
    QVERIFY(versionLine >= 0);
    QVERIFY(versionLine < lines.lastIndexOf(QStringLiteral("Found configurations: 0")));
}

void TestDispatcher::shortVersionReadsMissingFieldsAsZero()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    f.module->setAnswering(false);
    // Only the firmware version arrives: the fields beyond it read as 0.
    f.module->queueMessage(versionMessage(0x0113, 4));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Version: frm:113, io:0 hw:0 flash:0 presets:0")));
    QCOMPARE(f.dock->firmwareVersion(), uint16_t(0x0113));
}

void TestDispatcher::readDataRunningPastTheMessageIsDropped()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    DebugCapture debug;
    const int before = f.lines().size();
    // Claims 56 bytes at 0x10000 in a message that carries 8.
    QByteArray data = message(0x0203, 16);
    // The data would need 8 + 56 = 64 bytes, but the message has 16. The address starts at byte 4,
    // low byte first, so a 1 in byte 6 means 0x10000.
    data[2] = char(56);
    data[6] = char(0x01);
    f.module->queueMessage(data);
    QTRY_VERIFY(
        debug.contains(QStringLiteral("Resource read data of 56 bytes in a message of 16")));
    QCOMPARE(f.lines().size(), before);
}

void TestDispatcher::handlerThatWaitsLetsLaterMessagesThrough()
{
    // A handler that waits (as a box or a reload would) while the next message is already
    // queued behind it: that one is dispatched inside the wait, and each exactly once.
    DockFixture f;
    QVERIFY(f.waitReady());
    QStringList events;
    bool secondSeen = false;
    // The test adds routes of its own for two codes, each with a least length of 2 bytes, so the
    // handlers can record the order in which they run.
    f.dock->module()->registerRoute(0x0220, 2, [&](Packet &) {
        events << QStringLiteral("first begins");
        // If the wait did not let messages through, it would give up after 2 s and the "timed out"
        // event would fail the comparison at the end.
        const bool seen = waitUntil([&] { return secondSeen; }, 2000, 10);
        events << (seen ? QStringLiteral("first saw second") : QStringLiteral("first timed out"));
    });
    f.dock->module()->registerRoute(0x0221, 2, [&](Packet &) {
        events << QStringLiteral("second");
        secondSeen = true;
    });
    // Both messages arrive in one read, so the second is already there when the first handler
    // starts to wait.
    f.module->queueRawRead(onWire(message(0x0220, 2)) + onWire(message(0x0221, 2)));
    QTRY_COMPARE(events.size(), 3);
    // Time for a message dispatched twice to add a fourth event.
    QTest::qWait(20);
    QCOMPARE(events, (QStringList{QStringLiteral("first begins"), QStringLiteral("second"),
                                  QStringLiteral("first saw second")}));
}

QTEST_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
