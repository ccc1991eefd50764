// The simulated bus and the module's USB side: framing, listing, timeouts and faults.
#include "tests/sim/simlink.h"

#include "sim/simpace.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTest>

#include <thread>

using namespace Wire;

// Drives a virtual module over a simulated USB bus and compares its reads, replies and own records
// with fixed expectations. Except for the device listing and the packet budget, each test builds
// its own SimLink, sends or queues messages and then looks at what came back, so nothing passes
// from one test to the next. A slot ending in _data fills the table whose columns the slot of the
// same name fetches, and Qt Test runs that slot once a row. The tests on pace come last: two time
// a paced link against the wall clock, the third books packets on a bare SimPace at times from its
// table.
class TestSim : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outTransferIsCutIntoPackets();
    void readPacksWholeMessages_data();
    void readPacksWholeMessages();
    void rawReadComesAlone();
    void emptyQueueTimesOut();
    void waitingReadWakes_data();
    void waitingReadWakes();
    void deviceListing();
    void openFaults_data();
    void openFaults();
    void unplugAfterMessages();
    void stalledInNeedsClearHalt();
    void replyFaults();
    void unmodelledRequestsGetNoAnswer_data();
    void unmodelledRequestsGetNoAnswer();
    void pacedLinkKeepsToFrames_data();
    void pacedLinkKeepsToFrames();
    void pacedModuleAnswersAfterItsWork_data();
    void pacedModuleAnswersAfterItsWork();
    void paceFillsFramesOf19Packets_data();
    void paceFillsFramesOf19Packets();
};

namespace
{

VirtualOrvane::Setup pacedSetup()
{
    VirtualOrvane::Setup setup;
    setup.paced = true;
    return setup;
}

// Reads until count messages with that code came, or a few seconds passed.
int readUntil(const SimLink &link, int code, int count)
{
    int seen = 0;
    QElapsedTimer limit;
    limit.start();
    QByteArray bytes;
    // A read that fails, for whatever reason, is simply tried again until the limit, so a dead
    // link ends in a count that is too small and not in a hang. All messages of one read are
    // counted, so the result can also exceed count; callers compare for equality and notice both.
    while (seen < count && limit.elapsed() < 5000) {
        if (link.read(&bytes, 64, 100) == 0) {
            for (const QByteArray &message : splitRead(bytes)) {
                // Messages with other codes are taken off the queue here and are gone for the
                // caller.
                seen += codeOf(message) == code ? 1 : 0;
            }
        }
    }
    return seen;
}

} // namespace

// --- USB framing ---

void TestSim::outTransferIsCutIntoPackets()
{
    SimLink link;
    const QByteArray first(56, '\x11');
    const QByteArray second(1, '\x22');
    int transferred = 0;
    // A record is 8 bytes of head and its data, so 56 bytes of data fill a packet of 64 exactly
    // and the second record, 9 bytes long, starts on the packet boundary. Its address follows on
    // as well: 0x100000 + 56 is 0x100038, which lets the last check read both as one run of 57
    // bytes.
    QCOMPARE(link.send(flashRecord(0x100000, first) + flashRecord(0x100038, second), &transferred),
             0);
    QCOMPARE(transferred, 73);
    // The module notes the transfer as the program made it, one of 73 bytes, while the records
    // below show it taken apart.
    QCOMPARE(link.module->outTransfers(), QVector<int>{73});
    const QVector<QByteArray> records = link.module->sentByProgram(0x0004);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0].size(), 64);
    QCOMPARE(records[1].size(), 9);
    QCOMPARE(link.replies().size(), 2);
    QCOMPARE(link.module->flashBytes(0x100000, 57), first + second);
}

void TestSim::readPacksWholeMessages_data()
{
    QTest::addColumn<QVector<int>>("queued");
    QTest::addColumn<int>("readLength");
    // The sizes of the reads that must come out, in order. A message is not split between reads:
    // three of 20 make 60, and a fourth would need 80, so it waits for the next read.
    QTest::addColumn<QVector<int>>("reads");
    QTest::newRow("three of 20 in one read") << QVector<int>{20, 20, 20} << 64 << QVector<int>{60};
    QTest::newRow("a fourth waits") << QVector<int>{20, 20, 20, 20} << 64 << QVector<int>{60, 20};
    QTest::newRow("64 bytes fill a read") << QVector<int>{64, 2} << 64 << QVector<int>{64, 2};
    QTest::newRow("a longer read takes more")
        << QVector<int>{64, 64, 10} << 256 << QVector<int>{138};
}

void TestSim::readPacksWholeMessages()
{
    QFETCH(QVector<int>, queued);
    QFETCH(int, readLength);
    QFETCH(QVector<int>, reads);
    SimLink link;
    for (int i = 0; i < queued.size(); ++i) {
        // The code counts up with the index, so the loop below can tell a swapped message from one
        // that is only of the wrong size. The code word takes 2 of the queued bytes, hence the
        // filler of queued[i] - 2.
        QByteArray bytes = message(uint16_t(0x0202 + i));
        bytes.append(QByteArray(queued[i] - 2, char(i)));
        QVERIFY(link.module->queueMessage(bytes));
    }
    QVector<int> sizes;
    int index = 0;
    QByteArray bytes;
    // Everything is queued before the first read, so the first result other than 0 means the queue
    // is empty and ends the loop.
    while (link.read(&bytes, readLength) == 0) {
        sizes.append(bytes.size());
        for (const QByteArray &part : splitRead(bytes)) {
            QCOMPARE(part.size(), queued[index]);
            QCOMPARE(codeOf(part), 0x0202 + index);
            // The length field has six bits, so a message of 64 bytes shows 0 there: 64 & 0x3F is
            // 0, while 20 stays 20.
            QCOMPARE(lengthBits(part), queued[index] & 0x3F);
            ++index;
        }
    }
    QCOMPARE(sizes, reads);
    // Without this, messages that never arrived would go unnoticed by the checks inside the loop.
    QCOMPARE(index, queued.size());
}

void TestSim::rawReadComesAlone()
{
    SimLink link;
    // A 1-byte message, then one whose length field runs past the read.
    const QByteArray raw = QByteArray::fromHex("1004") + QByteArray::fromHex("0250aabb");
    // The two ordinary messages have 4 bytes each and the raw read has 6, so all 14 would fit in
    // one read of 64. Three separate reads therefore show that raw bytes are not packed with their
    // neighbours on either side.
    QVERIFY(link.module->queueMessage(message(0x0202, {1})));
    link.module->queueRawRead(raw);
    QVERIFY(link.module->queueMessage(message(0x0202, {2})));
    QByteArray bytes;
    QCOMPARE(link.read(&bytes), 0);
    QCOMPARE(bytes.size(), 4);
    QCOMPARE(link.read(&bytes), 0);
    QCOMPARE(bytes, raw);
    QCOMPARE(link.read(&bytes), 0);
    QCOMPARE(field16(bytes, 2), 2);
    // Entry 1 is the raw read because the message queued before it is entry 0; this test sends
    // nothing to the module itself.
    QCOMPARE(link.module->trace().at(1).bytes, raw);
    QVERIFY(!link.module->trace().at(1).toModule);
}

void TestSim::emptyQueueTimesOut()
{
    SimLink link;
    QByteArray buffer(64, '\0');
    // Starts at -1 so that the 0 checked below must have been written by the transfer. The handle
    // is called directly because SimLink::read does not pass this count on.
    int transferred = -1;
    QCOMPARE(link.handle->bulkTransfer(In, reinterpret_cast<unsigned char *>(buffer.data()), 64,
                                       &transferred, 10),
             int(UsbError::Timeout));
    QCOMPARE(transferred, 0);
}

void TestSim::waitingReadWakes_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("result");
    QTest::newRow("a message") << "message" << 0;
    QTest::newRow("unplugged") << "unplug" << int(UsbError::NoDevice);
    QTest::newRow("stalled") << "stall" << int(UsbError::Pipe);
}

void TestSim::waitingReadWakes()
{
    QFETCH(QString, event);
    QFETCH(int, result);
    SimLink link;
    // Any value but 0 will do: a reader that never stored its result must not look like the
    // successful row.
    int readResult = 1;
    QByteArray bytes;
    // The timeout of 10 s is far longer than the pause before the event, so a reader that is not
    // woken comes back with a timeout error, which no row expects.
    std::thread reader([&] { readResult = link.read(&bytes, 64, 10000); });
    QTest::qSleep(20); // most likely the reader waits by now; the result is the same if not
    if (event == QLatin1String("message")) {
        link.module->queueMessage(message(0x0202, {7}));
    } else if (event == QLatin1String("unplug")) {
        link.bus.unplug(link.module);
    } else {
        link.module->stallInOnce();
    }
    // The reader writes readResult and bytes without a lock; only after the join may this thread
    // look at them.
    reader.join();
    QCOMPARE(readResult, result);
    // The message is a code word and one field, 4 bytes. After a failed read the buffer has to be
    // empty.
    QCOMPARE(bytes.size(), result == 0 ? 4 : 0);
}

// --- The bus and faults ---

void TestSim::deviceListing()
{
    SimulatedBus bus;
    VirtualOrvane *first = bus.plugIn();
    VirtualOrvane *second = bus.plugIn();
    bus.addForeignDevice(0x1234, 0x5678);
    QCOMPARE(first->address(), 5);
    QCOMPARE(second->address(), 6);

    UsbDevice **list = nullptr;
    QCOMPARE(bus.getDeviceList(&list), 3L);
    // The list has one entry more than the count, a null that ends it.
    QVERIFY(!list[3]);
    UsbDeviceDescriptor descriptor;
    QCOMPARE(bus.getDeviceDescriptor(list[2], &descriptor), 0);
    QCOMPARE(descriptor.idVendor, uint16_t(0x1234));
    UsbDeviceHandle *handle = nullptr;
    QVERIFY(bus.open(list[2], &handle) < 0);
    QCOMPARE(bus.getBusNumber(list[0]), uint8_t(1));
    // Freeing the list with true drops the references it holds, so the device needs one of its own
    // to be used afterwards. It is given back by unrefDevice below.
    UsbDevice *kept = bus.refDevice(list[0]);
    bus.freeDeviceList(list, true);

    // A kept device outlives the list and its module's stay on the bus.
    bus.unplug(first);
    QCOMPARE(bus.getDeviceAddress(kept), uint8_t(5));
    QCOMPARE(bus.open(kept, &handle), int(UsbError::NoDevice));
    bus.unrefDevice(kept);
    QCOMPARE(listedAddresses(bus), QVector<int>{6});

    // A replugged module gets a new address, 8 instead of its old 5, but keeps its place ahead of
    // the second module in the listing.
    bus.replug(first);
    QCOMPARE(listedAddresses(bus), (QVector<int>{8, 6}));
    bus.failDescriptor(second, UsbError::Io);
    QCOMPARE(listedAddresses(bus), QVector<int>{8});
    // This failure is used up by one call, as the listing after it works again. The descriptor
    // failure set before it lasts, which is why the second module is still left out.
    bus.failDeviceList(UsbError::NoMem);
    QCOMPARE(bus.getDeviceList(&list), long(UsbError::NoMem));
    QCOMPARE(listedAddresses(bus), QVector<int>{8});
}

void TestSim::openFaults_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::newRow("open, no driver") << "open" << int(UsbError::NotSupported);
    QTest::newRow("open, access") << "open" << int(UsbError::Access);
    QTest::newRow("configuration") << "configuration" << int(UsbError::Busy);
    QTest::newRow("claim") << "claim" << int(UsbError::Busy);
}

void TestSim::openFaults()
{
    QFETCH(QString, step);
    QFETCH(int, code);
    SimLink link;
    link.disconnect();
    // Sets the failure on the step the row names; a code of 0 takes it away again, which the end
    // of the test relies on.
    auto fail = [&](int failure) {
        if (step == QLatin1String("open")) {
            link.module->failOpen(failure);
        } else if (step == QLatin1String("configuration")) {
            link.module->failSetConfiguration(failure);
        } else {
            link.module->failClaim(failure);
        }
    };
    fail(code);
    UsbDevice **list = nullptr;
    QCOMPARE(link.bus.getDeviceList(&list), 1L);
    UsbDeviceHandle *handle = nullptr;
    int result = link.bus.open(list[0], &handle);
    // Reached only when opening worked, so the rows for configuration and claim run their step
    // here. If an open row got this far, the claim would succeed and the comparison below would
    // fail as it should.
    if (result == 0) {
        result = step == QLatin1String("configuration") ? handle->setConfiguration(1)
                                                        : handle->claimInterface(0);
        link.bus.close(handle);
    }
    // List and handle are released before the result is compared, because a failing QCOMPARE
    // returns from the function at once.
    link.bus.freeDeviceList(list, true);
    QCOMPARE(result, code);
    QVERIFY(!link.connect()); // it lasts
    fail(0);
    QVERIFY(link.connect());
}

void TestSim::unplugAfterMessages()
{
    SimLink link;
    link.module->unplugAfterMessages(2);
    QCOMPARE(link.send(message(0x0014)), 0);
    QCOMPARE(link.send(message(0x0001)), 0);
    QCOMPARE(link.send(message(0x0014)), int(UsbError::NoDevice));
    QVERIFY(link.replies().isEmpty()); // the version message went with the device
    QVERIFY(listedAddresses(link.bus).isEmpty());
    // Two messages with this code were sent, but the third send overall found the device gone and
    // was not recorded. The module's records can still be read after it left the bus.
    QCOMPARE(link.module->sentByProgram(0x0014).size(), 1);
}

void TestSim::stalledInNeedsClearHalt()
{
    SimLink link;
    QVERIFY(link.module->queueMessage(message(0x0202, {5})));
    link.module->stallInOnce();
    QByteArray bytes;
    QCOMPARE(link.read(&bytes), int(UsbError::Pipe));
    // The name says once, yet the halt stays until clearHalt: the second read fails just like the
    // first. The message queued before the stall is not lost and comes out afterwards.
    QCOMPARE(link.read(&bytes), int(UsbError::Pipe));
    QCOMPARE(link.handle->clearHalt(In), 0);
    QCOMPARE(link.module->clearHaltCount(), 1);
    QCOMPARE(link.read(&bytes), 0);
    QCOMPARE(field16(bytes, 2), 5);

    // Hits a single transfer, and the module does not see what was in it. The same request sent
    // again is answered.
    link.module->failNextTransfer(Out, UsbError::Io);
    QCOMPARE(link.send(message(0x0001)), int(UsbError::Io));
    QVERIFY(link.module->sentByProgram(0x0001).isEmpty());
    QCOMPARE(link.exchange(message(0x0001)).size(), 1);
}

void TestSim::replyFaults()
{
    SimLink link;
    // The second argument is how many replies still go out, not how many are lost: the first erase
    // is answered and the second is not. Without a third argument, later replies stay dropped;
    // with one, as below, it limits the number lost.
    link.module->dropReplies(0x0205, 1);
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, 0x300000)).size(), 1);
    QVERIFY(link.exchange(flashRequest(0x0005, 0, 0x301000)).isEmpty());
    QCOMPARE(link.module->sectorErases(), 2); // dropped replies, not dropped work

    link.module->dropReplies(0x0205, 1, 1); // one goes out, one is lost, then all again
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, 0x300000)).size(), 1);
    QVERIFY(link.exchange(flashRequest(0x0005, 0, 0x300000)).isEmpty());
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, 0x300000)).size(), 1);
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, 0x300000)).size(), 1);

    link.module->duplicateReplies(0x0204);
    QCOMPARE(link.exchange(flashRecord(0x300000, "ab")).size(), 2);

    // Silences the answers to requests only. A message queued by the test itself still reaches the
    // program.
    link.module->setAnswering(false);
    QVERIFY(link.exchange(message(0x0001)).isEmpty());
    QVERIFY(link.module->queueMessage(message(0x0202)));
    QCOMPARE(link.replies().size(), 1);
}

void TestSim::unmodelledRequestsGetNoAnswer_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("unknown code") << 0x0112 << message(0x0015, {0});
    // 0x0801 is the version request 0x0001 with 2 in the six length bits at the top. Requests must
    // carry zeros there, so it is not taken for 0x0001.
    QTest::newRow("code word with length bits") << 0x0112 << message(0x0801);
    QTest::newRow("one byte") << 0x0112 << QByteArray(1, '\x01');
    QTest::newRow("info request without index") << 0x0112 << message(0x0011);
    QTest::newRow("chunk outside the loader") << 0x0112 << firmwareChunk(0, QByteArray(60, 'x'));
    QTest::newRow("count request in the loader") << 0xFF00 << message(0x0010);
    QTest::newRow("flash read in the loader") << 0xFF00 << flashRequest(0x0003, 16, 0);
}

void TestSim::unmodelledRequestsGetNoAnswer()
{
    QFETCH(int, firmware);
    QFETCH(QByteArray, request);
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = uint16_t(firmware);
    SimLink link(setup);
    QVERIFY(link.exchange(request).isEmpty());
    // The request alone is in the trace: it was received and recorded, and nothing went back.
    QCOMPARE(link.module->trace().size(), 1);
    QCOMPARE(link.exchange(message(0x0001)).size(), 1); // still listening
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here too.
// The slots defined further down belong to the same class and run like the others.
QTEST_MAIN(TestSim)
#include "tst_sim.moc"

// --- Pace ---
// Only lower bounds on the time: a busy machine makes everything slower, never faster.

enum PaceTraffic { OutPackets, InPackets, RoundTrips };

void TestSim::pacedLinkKeepsToFrames_data()
{
    QTest::addColumn<int>("traffic");
    QTest::addColumn<int>("packets");
    // The least number of whole frames the traffic must span. At 19 packets a frame, 5 * 19 is 95,
    // so packet 96 falls in the sixth frame; an unfinished first frame leaves four that surely
    // pass in full.
    QTest::addColumn<int>("minFrames");
    // 96 packets fill five frames and begin a sixth; the first may be under way.
    QTest::newRow("out packets of one transfer") << int(OutPackets) << 96 << 4;
    QTest::newRow("in packets queued at once") << int(InPackets) << 96 << 4;
    // Each request and its reply take a frame; a first one made late in a frame less.
    QTest::newRow("requests one after another") << int(RoundTrips) << 20 << 19;
}

void TestSim::pacedLinkKeepsToFrames()
{
    QFETCH(int, traffic);
    QFETCH(int, packets);
    QFETCH(int, minFrames);
    SimLink link(pacedSetup());
    QVERIFY(link.module->isPaced());
    // Opening the link may already have moved packets, so the counters are compared as
    // differences.
    const SimPace::Counters before = link.module->paceCounters();
    // 2 + 62 bytes make exactly one packet, so the repeated block is one transfer of that many
    // packets. A reply would use up room in the frames that both directions share.
    const QByteArray silent = message(0x7777) + QByteArray(62, '\0'); // nothing answers it
    QElapsedTimer clock;
    clock.start();
    if (traffic == OutPackets) {
        QCOMPARE(link.send(silent.repeated(packets)), 0);
    } else if (traffic == InPackets) {
        for (int i = 0; i < packets; ++i) {
            // Each message has only 4 bytes, yet the check at the end wants one IN packet for each
            // of them, however many a read could hold.
            QVERIFY(link.module->queueMessage(message(0x0213, {uint16_t(i)})));
        }
        QCOMPARE(readUntil(link, 0x0213, packets), packets);
    } else {
        for (int i = 0; i < packets; ++i) {
            QCOMPARE(codeOf(link.transact(message(0x0001))), 0x0201);
        }
    }
    const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
    QVERIFY2(elapsedUs >= int64_t(minFrames) * SimPace::FrameUs,
             qPrintable(QString::number(elapsedUs)));
    const SimPace::Counters after = link.module->paceCounters();
    const int64_t moved = traffic == InPackets ? after.inPackets - before.inPackets
                                               : after.outPackets - before.outPackets;
    QCOMPARE(moved, int64_t(packets));
}

void TestSim::pacedModuleAnswersAfterItsWork_data()
{
    QTest::addColumn<QByteArray>("requests");
    QTest::addColumn<int>("ackCode");
    QTest::addColumn<int>("acks");
    // The work the module has to book, matched exactly later. In the last row the awaited code is
    // the read's, while the work is that of the erase ahead of it: the read adds none.
    QTest::addColumn<int>("workUs");
    // One message a packet: short requests are padded to a whole packet.
    const auto packet = [](const QByteArray &request) { return request.leftJustified(64, '\0'); };
    QByteArray erases;
    for (int i = 0; i < 4; ++i) {
        erases += packet(flashRequest(0x0005, 0, 0x100000 + uint32_t(i) * 4096));
    }
    QTest::newRow("sector erases") << erases << 0x0205 << 4 << 4 * SimPace::SectorEraseUs;
    QByteArray records;
    for (int i = 0; i < 64; ++i) {
        records += flashRecord(0x100000 + uint32_t(i) * 56, QByteArray(56, char(i)));
    }
    // The division stays inside the parentheses because the work is rounded down for each record
    // and then added up. Dividing the total once could give a different number, and the comparison
    // is exact.
    QTest::newRow("flash records")
        << records << 0x0204 << 64 << 64 * (56 * SimPace::PageProgramUs / SimPace::PageSize);
    QByteArray eeprom;
    for (int i = 0; i < 3; ++i) {
        QByteArray record = flashRecord(0x0100 + uint32_t(i) * 8, QByteArray(8, 'e'));
        record[0] = 0x0D; // an EEPROM write record is laid out like a flash one
        eeprom += packet(record);
    }
    QTest::newRow("eeprom writes") << eeprom << 0x020D << 3 << 3 * SimPace::EepromWriteUs;
    // A read waits behind an erase: the module answers one message after the other.
    QTest::newRow("read behind an erase")
        << packet(flashRequest(0x0005, 0, 0x100000)) + packet(flashRequest(0x0003, 8, 0x100000))
        << 0x0203 << 1 << SimPace::SectorEraseUs;
}

void TestSim::pacedModuleAnswersAfterItsWork()
{
    QFETCH(QByteArray, requests);
    QFETCH(int, ackCode);
    QFETCH(int, acks);
    QFETCH(int, workUs);
    SimLink link(pacedSetup());
    const int64_t workBefore = link.module->paceCounters().workUs;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(link.send(requests), 0);
    QCOMPARE(readUntil(link, ackCode, acks), acks);
    const qint64 elapsedUs = clock.nsecsElapsed() / 1000;
    // The clock started before the send and stops after the last reply, so it must cover the whole
    // work. There is no upper limit, since a busy machine may take longer.
    QVERIFY2(elapsedUs >= workUs, qPrintable(QString::number(elapsedUs)));
    QCOMPARE(link.module->paceCounters().workUs - workBefore, int64_t(workUs));
}

// The budget itself, on the pace's own clock: at most 19 packets go in a 1 ms frame, OUT and
// IN together, the rest wait for the next frames, each direction's in the order sent.
void TestSim::paceFillsFramesOf19Packets_data()
{
    QTest::addColumn<QString>("directions");    // 'o' an OUT packet, 'i' an IN packet
    QTest::addColumn<QVector<int>>("sentUs");   // when each packet is handed to the link
    QTest::addColumn<QVector<int>>("perFrame"); // packets in frames 0, 1, 2, ...
    const QVector<int> fortyAtOnce(40, 0);
    QTest::newRow("out, 40 at once") << QString(40, 'o') << fortyAtOnce << QVector<int>{19, 19, 2};
    QTest::newRow("in, 40 at once") << QString(40, 'i') << fortyAtOnce << QVector<int>{19, 19, 2};
    QTest::newRow("out, from the middle of a frame")
        << QString(40, 'o') << QVector<int>(40, 500) << QVector<int>{19, 19, 2};
    // 30 at once, 10 more a frame later: they queue behind the 11 still waiting.
    const QVector<int> backlog = QVector<int>(30, 0) + QVector<int>(10, 1000);
    // Traced: frame 0 takes 19 of the first 30 and leaves 11. Frame 1 takes those 11 and 8 of the
    // later 10, and the last 2 go in frame 2.
    QTest::newRow("in, a backlog") << QString(40, 'i') << backlog << QVector<int>{19, 19, 2};
    // Packets a frame apart each begin a frame of their own.
    const QVector<int> sparse = QVector<int>(19, 0) + QVector<int>{1000, 5000};
    QTest::newRow("out, into later frames")
        << QString(21, 'o') << sparse << QVector<int>{19, 1, 0, 0, 0, 1};
    // Both directions share one budget: 20 each at once take three frames, not two.
    QTest::newRow("out and in at once")
        << QString(20, 'o') + QString(20, 'i') << fortyAtOnce << QVector<int>{19, 19, 2};
    QTest::newRow("out and in in turn")
        << QString("oi").repeated(20) << fortyAtOnce << QVector<int>{19, 19, 2};
    // IN packets made ready later leave the earlier frames' room to OUT packets.
    QTest::newRow("in ready later")
        << QString(19, 'i') + QString(19, 'o') << QVector<int>(19, 2000) + QVector<int>(19, 0)
        << QVector<int>{19, 0, 19};
}

// Packets are booked in table order, which need not be time order. In the last row the IN packets
// for 2000 us are booked first, and the OUT packets sent at 0 must still get frame 0.
void TestSim::paceFillsFramesOf19Packets()
{
    QFETCH(QString, directions);
    QFETCH(QVector<int>, sentUs);
    QFETCH(QVector<int>, perFrame);
    QCOMPARE(directions.size(), sentUs.size());
    SimPace pace;
    pace.setOn(true);
    QVector<int> counted;
    // Indexed by the bool out: 1 holds the latest time of an OUT packet, 0 that of an IN packet.
    // Order is kept within a direction only, so each needs its own.
    int64_t last[2] = {0, 0};
    for (int i = 0; i < sentUs.size(); ++i) {
        const bool out = directions[i] == 'o';
        const int sent = sentUs[i];
        const int64_t at = out ? pace.outPacket(sent) : pace.inPacket(sent);
        // Never before it is sent, and in the order its direction sent them.
        QVERIFY(at >= sent && at >= last[out]);
        last[out] = at;
        const int frame = int(at / SimPace::FrameUs);
        // Growing the list fills it with zeros, so frames that were passed over count as empty: a
        // packet in frame 5 after one in frame 1 gives 19, 1, 0, 0, 0, 1.
        if (counted.size() <= frame) {
            counted.resize(frame + 1);
        }
        ++counted[frame];
    }
    QCOMPARE(counted, perFrame);
}
