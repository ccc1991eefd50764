// The virtual module's firmware, resource flash and configurations, seen from the wire.
#include "params/effectcatalogue.h"
#include "tests/sim/simlink.h"

#include <QSize>
#include <QTest>

using namespace Wire;

namespace
{

// 4194304 bytes. The module of a default Setup has this much flash: a read that starts 20 bytes
// before this address gets 20 bytes, one that starts at it gets nothing.
constexpr int FlashSize4M = 4 * 1024 * 1024;

// The wire addresses a parameter by its place in the effect's list, while the test tables name it
// by id. The result is -1 when the effect has no such id, so a caller with a new id should check
// it before using it as a place.
int placeOf(int effect, int id)
{
    return parameterIds(effect).indexOf(id);
}

} // namespace

// Each test builds its own SimLink, so no module state carries over from one test or table row to
// the next. A test sends raw messages over the link, compares the replies byte by byte, and then
// asks the module object directly for what the wire does not show, such as counters and memory
// contents. Where a slot has a partner ending in _data, QTest runs the slot once for each row of
// that table.
class TestSimModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionMessage_data();
    void versionMessage();
    void statusAcknowledgement_data();
    void statusAcknowledgement();
    void restartLeavesTheBus_data();
    void restartLeavesTheBus();
    void oldFirmwareRestart_data();
    void oldFirmwareRestart();
    void loaderUpdate_data();
    void loaderUpdate();
    void loaderChecksEachTransaction_data();
    void loaderChecksEachTransaction();
    void loaderFaults();
    void flashProgramsLikeNor();
    void flashReadsInPieces_data();
    void flashReadsInPieces();
    void flashStates_data();
    void flashStates();
    void flashTableOfOtherSize();
    void hostsEnumerate();
    void parameterTypes_data();
    void parameterTypes();
    void valuesFromTheProgram_data();
    void valuesFromTheProgram();
    void changesOnTheModuleAreReported();
};

// --- Versions and firmware ---

void TestSimModule::versionMessage_data()
{
    QTest::addColumn<bool>("hasStatus");
    QTest::addColumn<int>("length");
    // The message is 2 bytes of code and length, three 16-bit fields and two 32-bit fields: 2 + 6
    // + 8 = 16. The status word adds 2 more at the end, so the other offsets are the same in both
    // rows.
    QTest::newRow("with status word") << true << 18;
    QTest::newRow("without status word") << false << 16;
}

void TestSimModule::versionMessage()
{
    QFETCH(bool, hasStatus);
    QFETCH(int, length);
    VirtualOrvane::Setup setup;
    // The fields get values that differ from one another, so two fields swapped in the reply
    // cannot go unnoticed.
    setup.firmwareVersion = 0x0113;
    setup.ioVersion = 0x00A3;
    setup.hardwareVersion = 0x0004;
    setup.flashIdentifier = 0xBF2641;
    setup.presetsWord = 0x1234001F;
    setup.hasStatusWord = hasStatus;
    setup.statusWord = 0x0042;
    SimLink link(setup);
    const QVector<QByteArray> replies = link.exchange(message(0x0001));
    QCOMPARE(replies.size(), 1);
    const QByteArray version = replies.first();
    QCOMPARE(version.size(), length);
    QCOMPARE(codeOf(version), 0x0201);
    // The length sits in the upper six bits of the first word, above the ten bits of the code. For
    // 18 bytes that is 18 << 10 = 0x4800, which with code 0x0201 makes 0x4A01.
    QCOMPARE(lengthBits(version), length);
    QCOMPARE(field16(version, 2), 0x0113);
    QCOMPARE(field16(version, 4), 0x00A3);
    QCOMPARE(field16(version, 6), 0x0004);
    QCOMPARE(field32(version, 8), 0xBF2641u);
    QCOMPARE(field32(version, 12), 0x1234001Fu);
    if (hasStatus) {
        QCOMPARE(field16(version, 16), 0x0042);
    }
}

void TestSimModule::statusAcknowledgement_data()
{
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<int>("good");
    // The module replies the same way in all three rows. Only its counters tell a good
    // acknowledgement from a bad one.
    QTest::newRow("confirmation value") << message(0x0000, {0x5AA5}) << 1;
    QTest::newRow("wrong value") << message(0x0000, {0xA55A}) << 0;
    QTest::newRow("value missing") << message(0x0000) << 0;
}

void TestSimModule::statusAcknowledgement()
{
    QFETCH(QByteArray, ack);
    QFETCH(int, good);
    SimLink link;
    const QVector<QByteArray> replies = link.exchange(ack);
    QCOMPARE(replies, QVector<QByteArray>{QByteArray::fromHex("000a")}); // 0x0200, 2 bytes
    QCOMPARE(link.module->goodStatusAcks(), good);
    // Exactly one of the two counters goes up for each acknowledgement, so a missing value must
    // count as a bad one and not be passed over.
    QCOMPARE(link.module->badStatusAcks(), 1 - good);
}

void TestSimModule::restartLeavesTheBus_data()
{
    QTest::addColumn<int>("delayMs");
    // With no delay the module may return as soon as the bus is listed again. The other row waits
    // 600000 ms, ten minutes, far longer than the test runs, so the module stays away throughout.
    QTest::newRow("back at the next listing") << 0;
    QTest::newRow("still away") << 600000;
}

void TestSimModule::restartLeavesTheBus()
{
    QFETCH(int, delayMs);
    VirtualOrvane::Setup setup;
    setup.restartDelayMs = delayMs;
    SimLink link(setup);
    const int before = link.module->address();
    // This message is left unread on purpose. If the restart did not drop it, it would turn up as
    // a second reply in the last check.
    QVERIFY(link.module->queueMessage(message(0x0202, {1})));
    // The restart command itself is still sent without an error. Only the calls after it find the
    // device gone.
    QCOMPARE(link.send(message(0x0002)), 0);
    QVERIFY(!link.module->isOnBus());
    // The handle opened before the restart is dead for good: reading, sending and claiming the
    // interface must each report NoDevice, not a timeout or an empty success.
    QByteArray bytes;
    QCOMPARE(link.read(&bytes), int(UsbError::NoDevice));
    QCOMPARE(link.send(message(0x0001)), int(UsbError::NoDevice));
    QCOMPARE(link.handle->claimInterface(0), int(UsbError::NoDevice));

    // Until here the module is off the bus even with a delay of 0. It is this listing that brings
    // it back, so the isOnBus check has to come before it.
    const QVector<int> listed = listedAddresses(link.bus);
    if (delayMs > 0) {
        QVERIFY(listed.isEmpty());
        // A module that is still away has no new address to compare and nothing to connect to.
        return;
    }
    // The module comes back under the next address, as a device does that is enumerated anew. Code
    // that remembers the old address would not find it.
    QCOMPARE(listed, QVector<int>{before + 1});
    QCOMPARE(link.module->address(), before + 1);
    QVERIFY(link.connect());
    // Nothing queued before the restart survives it.
    QCOMPARE(link.exchange(message(0x0001)).size(), 1);
}

void TestSimModule::oldFirmwareRestart_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("after");
    // Only the two conditions together leave the module in its loader, which reports version
    // 0xFF00: firmware 0x010E and a held display. One version later, at 0x010F, holding the
    // display no longer matters.
    QTest::newRow("old, display held") << 0x010E << true << 0xFF00;
    QTest::newRow("old, not held") << 0x010E << false << 0x010E;
    QTest::newRow("current, held") << 0x010F << true << 0x010F;
}

void TestSimModule::oldFirmwareRestart()
{
    QFETCH(int, version);
    QFETCH(bool, held);
    QFETCH(int, after);
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = uint16_t(version);
    // With no delay the module is back when connect looks for it, so the test need not wait.
    setup.restartDelayMs = 0;
    SimLink link(setup);
    // The display has to be held before the restart command goes out, because the restart decides
    // which version runs next.
    link.module->holdDisplay(held);
    QCOMPARE(link.send(message(0x0002)), 0);
    QVERIFY(link.connect());
    const QVector<QByteArray> replies = link.exchange(message(0x0001));
    QCOMPARE(replies.size(), 1);
    QCOMPARE(field16(replies.first(), 2), after);
}

void TestSimModule::loaderUpdate_data()
{
    QTest::addColumn<int>("imageSeed");
    QTest::addColumn<int>("changedByte");
    QTest::addColumn<int>("skippedSector");
    QTest::addColumn<int>("match");
    QTest::addColumn<int>("version");
    // A changedByte or skippedSector of -1 means that this damage is not done. Seeds 1 and 2 give
    // the images the module knows as left and right, and both end in firmware 0x0113. An image
    // that matches neither leaves the module reporting 0xFF00.
    QTest::newRow("left image") << 1 << -1 << -1 << int(VirtualOrvane::ImageMatch::Left) << 0x0113;
    QTest::newRow("right image") << 2 << -1 << -1 << int(VirtualOrvane::ImageMatch::Right)
                                 << 0x0113;
    // Byte 123456 lies in sector 30, since 30 * 4096 = 122880, so the damage is well inside the
    // image and not at an edge.
    QTest::newRow("one byte changed")
        << 1 << 123456 << -1 << int(VirtualOrvane::ImageMatch::None) << 0xFF00;
    QTest::newRow("a sector missing")
        << 2 << -1 << 49 << int(VirtualOrvane::ImageMatch::None) << 0xFF00;
}

void TestSimModule::loaderUpdate()
{
    QFETCH(int, imageSeed);
    QFETCH(int, changedByte);
    QFETCH(int, skippedSector);
    QFETCH(int, match);
    QFETCH(int, version);
    SimLink link(loaderSetup());
    QByteArray image = testImage(imageSeed);
    if (changedByte >= 0) {
        // One flipped bit is enough. Every chunk and sector is still accepted below, because the
        // loader's replies say nothing about the content; only the comparison of the whole image
        // finds it.
        image[changedByte] = char(image[changedByte] ^ 0x01);
    }
    // These are the replies to one sector. 4096 bytes in chunks of 60 take 68 full chunks, 4080
    // bytes, and a last one of 16, so 69 chunk replies of 0x03F0 come before the 0x03F1 of the
    // sector write.
    QVector<int> expected(69, 0x03F0);
    expected.append(0x03F1);
    for (int sector = 0; sector < 50; ++sector) {
        if (sector != skippedSector) {
            QCOMPARE(link.sendSector(sector, image.mid(sector * 4096, 4096)), expected);
        }
    }
    // A skipped sector sends neither chunks nor a write, so the counters must stop at 69 * 49 =
    // 3381 chunks and 49 writes.
    const int sectors = skippedSector < 0 ? 50 : 49;
    QCOMPARE(link.module->firmwareChunks(), 69 * sectors);
    QCOMPARE(link.module->sectorWrites(), sectors);
    QCOMPARE(int(link.module->receivedImageMatch()), match);
    // This holds for the changed image too: the loader keeps the bytes as they were sent and does
    // not put them right. With a sector left out there is no whole image to compare.
    if (skippedSector < 0) {
        QCOMPARE(link.module->receivedImage(), image);
    }

    // The version is asked for only after a restart, since it is the restart that leaves the
    // loader, or stays in it when the image does not match.
    QCOMPARE(link.send(message(0x0002)), 0);
    QVERIFY(link.connect());
    const QVector<QByteArray> replies = link.exchange(message(0x0001));
    QCOMPARE(replies.size(), 1);
    QCOMPARE(field16(replies.first(), 2), version);
}

void TestSimModule::loaderChecksEachTransaction_data()
{
    // The number of bytes already in the sector buffer when the request under test arrives. It
    // sets the offset the loader expects next.
    QTest::addColumn<int>("prefill");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("reply");
    const QByteArray chunk(60, 'x');
    QTest::newRow("first chunk") << 0 << firmwareChunk(0, chunk) << 0x03F0;
    QTest::newRow("contiguous chunk") << 60 << firmwareChunk(60, chunk) << 0x03F0;
    // After 60 bytes the loader expects offset 60. Offset 180 would leave 120 bytes unset, so it
    // is refused.
    QTest::newRow("a gap") << 60 << firmwareChunk(180, chunk) << 0x03FF;
    // Offset 0 is taken whatever has gone before. A sender can give up a half-sent sector and
    // begin it again without restarting the module.
    QTest::newRow("offset 0 starts the sector again") << 600 << firmwareChunk(0, chunk) << 0x03F0;
    // The offset is the expected one here, but 4080 + 20 = 4100 runs past the 4096 bytes of a
    // sector.
    QTest::newRow("past the sector") << 4080 << firmwareChunk(4080, QByteArray(20, 'x')) << 0x03FF;
    QTest::newRow("no data") << 60 << firmwareChunk(60, QByteArray()) << 0x03FF;
    // A write needs a full sector, 4096 bytes, and a sector number from 0 to 49. The two rows
    // after this one break one of these conditions each.
    QTest::newRow("write after 4096 bytes") << 4096 << message(0x01F1, {49}) << 0x03F1;
    QTest::newRow("write too early") << 4080 << message(0x01F1, {0}) << 0x03FF;
    QTest::newRow("sector 50") << 4096 << message(0x01F1, {50}) << 0x03FF;
}

void TestSimModule::loaderChecksEachTransaction()
{
    QFETCH(int, prefill);
    QFETCH(QByteArray, request);
    QFETCH(int, reply);
    SimLink link(loaderSetup());
    for (int offset = 0; offset < prefill; offset += 60) {
        // For a prefill of 4096 the last part is only 16 bytes long. Without the qMin it would run
        // past the sector and be refused.
        const QByteArray part(qMin(60, prefill - offset), 'p');
        QCOMPARE(codeOf(link.transact(firmwareChunk(offset, part))), 0x03F0);
    }
    const QVector<QByteArray> replies = link.exchange(request);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().size(), 64);
    // Comparing the whole first word, not just the code, also checks the length bits: 64 << 10
    // does not fit into 16 bits and leaves 0.
    QCOMPARE(field16(replies.first(), 0), reply); // 64 bytes: the length bits are 0
}

void TestSimModule::loaderFaults()
{
    SimLink link(loaderSetup());
    // The count starts at 0: transactions 0 and 1 pass and the third is refused. The refusal
    // happens once, so the repeated chunk below gets through.
    link.module->refuseFirmwareTransaction(2);
    const QByteArray chunk(60, 'x');
    QCOMPARE(codeOf(link.exchange(firmwareChunk(0, chunk)).value(0)), 0x03F0);
    QCOMPARE(codeOf(link.exchange(firmwareChunk(60, chunk)).value(0)), 0x03F0);
    QCOMPARE(codeOf(link.exchange(firmwareChunk(120, chunk)).value(0)), 0x03FF);
    // The refusal stored nothing, so the same chunk is taken when it comes again.
    link.module->setLoaderReplyLength(8);
    // value(0) turns a missing reply into an empty array, which then fails the size check. At 8
    // bytes the length fits into its bits again, so it is no longer 0 as it is in a reply of 64
    // bytes.
    const QByteArray reply = link.exchange(firmwareChunk(120, chunk)).value(0);
    QCOMPARE(reply.size(), 8);
    QCOMPARE(codeOf(reply), 0x03F0);
    QCOMPARE(lengthBits(reply), 8);
}

// --- Resource flash ---

void TestSimModule::flashProgramsLikeNor()
{
    SimLink link;
    const uint32_t sector = 0x200000;
    const QByteArray ones(8, '\x0F');
    const QByteArray highs(8, '\xF0');
    // A mark in the following sector, there to show that the erase below stops at the sector's
    // end.
    QCOMPARE(link.exchange(flashRecord(sector + 4096, "next")).size(), 1);

    QCOMPARE(link.exchange(flashRecord(sector, ones)),
             QVector<QByteArray>{QByteArray::fromHex("040a")});
    // Programming over programmed bytes can only clear bits.
    QCOMPARE(link.exchange(flashRecord(sector, highs)).size(), 1);
    // 0x0F & 0xF0 is 0: the second record did not replace the first but was combined with it.
    QCOMPARE(link.module->flashBytes(sector, 8), QByteArray(8, '\0'));

    // The address is 100 bytes into the sector on purpose. The erase takes the whole sector that
    // holds the address, so the bytes before it must read 0xFF as well.
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, sector + 100)),
             QVector<QByteArray>{QByteArray::fromHex("050a")});
    QCOMPARE(link.module->flashBytes(sector, 4096), QByteArray(4096, '\xFF'));
    QCOMPARE(link.module->flashBytes(sector + 4096, 4), QByteArray("next"));
    // The same record that gave zeros before the erase is now stored as sent, because every bit is
    // set again.
    QCOMPARE(link.exchange(flashRecord(sector, highs)).size(), 1);
    QCOMPARE(link.module->flashBytes(sector, 8), highs);

    // A record whose count runs past the message is refused: no change, no acknowledgement.
    QByteArray cut = flashRecord(sector + 8, QByteArray(8, '\0'));
    // The record still announces 8 bytes but carries 4. They are zeros, so even a partly stored
    // record would show against the erased 0xFF.
    cut.chop(4);
    QVERIFY(link.exchange(cut).isEmpty());
    QCOMPARE(link.module->flashBytes(sector + 8, 8), QByteArray(8, '\xFF'));
    QCOMPARE(link.module->sectorErases(), 1);
    // The four are the mark, the two overlapping records and the one after the erase. The refused
    // record is not counted.
    QCOMPARE(link.module->programmedRecords(), 4);
}

void TestSimModule::flashReadsInPieces_data()
{
    QTest::addColumn<uint32_t>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pieceSize");
    QTest::addColumn<QVector<int>>("pieces");
    // A full piece carries 56 bytes behind an 8-byte head, 64 in all. A read of 130 bytes is split
    // into 56 + 56 + 18, and the last piece is simply shorter.
    QTest::newRow("130 bytes") << 0x1000u << 130 << 56 << QVector<int>{56, 56, 18};
    // A read that starts inside the flash but runs past its end is shortened to the 20 bytes that
    // are there. One that starts at the end gets no reply at all.
    QTest::newRow("cut at the end") << uint32_t(FlashSize4M - 20) << 100 << 56 << QVector<int>{20};
    QTest::newRow("beyond the end") << uint32_t(FlashSize4M) << 16 << 56 << QVector<int>{};
    // A request above the limit is not shortened to 4096 bytes; it gets no reply.
    QTest::newRow("more than 4096") << 0u << 4097 << 56 << QVector<int>{};
    QTest::newRow("shorter pieces") << 0x1000u << 50 << 20 << QVector<int>{20, 20, 10};
    // A piece size of 0 is raised to 1. With pieces of no bytes a read would never get any
    // further.
    QTest::newRow("pieces of 1 byte at least") << 0x1000u << 2 << 0 << QVector<int>{1, 1};
}

void TestSimModule::flashReadsInPieces()
{
    QFETCH(uint32_t, address);
    QFETCH(int, length);
    QFETCH(int, pieceSize);
    QFETCH(QVector<int>, pieces);
    SimLink link;
    link.module->setReadPieceSize(pieceSize);
    const QVector<QByteArray> replies =
        link.exchange(flashRequest(0x0003, uint16_t(length), address));
    QCOMPARE(replies.size(), pieces.size());
    // Each piece names the address of its own first byte. For 130 bytes from 0x1000 the pieces
    // start at 0x1000, 0x1038 and 0x1070.
    uint32_t next = address;
    for (int i = 0; i < replies.size(); ++i) {
        const QByteArray &piece = replies[i];
        QCOMPARE(codeOf(piece), 0x0203);
        QCOMPARE(field16(piece, 2), pieces[i]);
        QCOMPARE(piece.size(), 8 + pieces[i]);
        QCOMPARE(field32(piece, 4), next);
        QCOMPARE(piece.mid(8), link.module->flashBytes(next, pieces[i]));
        next += uint32_t(pieces[i]);
    }
}

void TestSimModule::flashStates_data()
{
    QTest::addColumn<uint32_t>("identifier");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("header");
    // The first table entry is a head that describes the table: 0x0080 = 128 entries of 0x0020 =
    // 32 bytes each, one sector of 4096 bytes. The rest of the entry stays erased.
    const QByteArray formatted = QByteArray::fromHex("000080002000") + QByteArray(10, '\xFF');
    QTest::newRow("formatted, 4 MiB")
        << 0xEF4016u << int(VirtualOrvane::FlashState::Formatted) << FlashSize4M << formatted;
    QTest::newRow("formatted, 2 MiB")
        << 0xBF2541u << int(VirtualOrvane::FlashState::Formatted) << FlashSize4M / 2 << formatted;
    QTest::newRow("unformatted") << 0xBF2642u << int(VirtualOrvane::FlashState::Unformatted)
                                 << FlashSize4M << QByteArray(16, '\xFF');
    // A blank flash has a head with the entry size but a count of 0, while an unformatted one
    // reads 0xFF from its first byte.
    QTest::newRow("blank") << 0xBF254Au << int(VirtualOrvane::FlashState::Blank) << FlashSize4M
                           << QByteArray::fromHex("000000002000") + QByteArray(10, '\xFF');
    // An identifier the module does not know gives a flash of size 0, whatever state is asked for.
    // The empty header stands for no reply.
    QTest::newRow("unknown chip") << 0x123456u << int(VirtualOrvane::FlashState::Formatted) << 0
                                  << QByteArray();
}

void TestSimModule::flashStates()
{
    QFETCH(uint32_t, identifier);
    QFETCH(int, state);
    QFETCH(int, size);
    QFETCH(QByteArray, header);
    VirtualOrvane::Setup setup;
    setup.flashIdentifier = identifier;
    setup.flashState = VirtualOrvane::FlashState(state);
    SimLink link(setup);
    QCOMPARE(link.module->flashSize(), size);
    const QVector<QByteArray> replies = link.exchange(flashRequest(0x0003, 16, 0));
    QCOMPARE(replies.isEmpty(), header.isEmpty());
    if (header.isEmpty()) {
        return;
    }
    QCOMPARE(replies.first().mid(8), header);
    // Only the formatted state comes with sample images, so the walk through the table below is
    // for it alone.
    if (setup.flashState != VirtualOrvane::FlashState::Formatted) {
        return;
    }
    // The sample images: whole, on sector boundaries above the table, apart from each other.
    const QByteArray table = link.module->flashBytes(0, 4096);
    // The first free address after the table. It moves to the end of each image found, so the
    // checks below also demand that images lie in table order and do not overlap.
    uint32_t end = 4096;
    int used = 0;
    // Entry 0 is the table's head, so the image slots begin at byte 32.
    for (int entry = 32; entry < 4096; entry += 32) {
        // 0xFFFF in the first word marks a free slot, and a free slot must be erased in full, not
        // just in that word.
        if (field16(table, entry) == 0xFFFF) {
            QCOMPARE(table.mid(entry, 32), QByteArray(32, '\xFF'));
            continue;
        }
        ++used;
        const uint32_t address = field32(table, entry + 8);
        const uint32_t bytes = field32(table, entry + 12);
        QCOMPARE(field16(table, entry), 1);
        // Two bytes per pixel: 320 * 240 * 2 = 153600 for the background in slot 1.
        QCOMPARE(bytes, uint32_t(field16(table, entry + 2) * field16(table, entry + 4) * 2));
        QCOMPARE(address % 4096, 0u);
        QVERIFY(address >= end);
        end = address + bytes;
        QVERIFY(end <= uint32_t(size));
        // The entry alone would not prove that there is an image. Its memory must have been
        // programmed too.
        QVERIFY(link.module->flashBytes(address, int(bytes)) != QByteArray(int(bytes), '\xFF'));
    }
    QCOMPARE(used, 3);
    QCOMPARE(field16(table, 32 + 2), 320); // slot 1: a background for the whole screen
    QCOMPARE(field16(table, 32 + 4), 240);
}

void TestSimModule::flashTableOfOtherSize()
{
    VirtualOrvane::Setup setup;
    setup.tableEntries = 300; // 9600 bytes: three sectors
    SimLink link(setup);
    const QVector<QByteArray> replies = link.exchange(flashRequest(0x0003, 16, 0));
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().mid(8), QByteArray::fromHex("00002c012000") + QByteArray(10, '\xFF'));
    // Read from the module and not over the wire, because 9600 bytes are more than one read
    // request may ask for.
    const QByteArray table = link.module->flashBytes(0, 300 * 32);
    QCOMPARE(field32(table, 32 + 8), 3 * 4096u); // the first sample, right above the table
    // Entry 0 is the head and 1 to 3 hold the samples, so the other 300 - 4 = 296 entries must be
    // erased.
    QCOMPARE(table.mid(4 * 32), QByteArray(296 * 32, '\xFF'));
}

// --- Configurations and parameters ---

void TestSimModule::hostsEnumerate()
{
    SimLink link;
    QCOMPARE(link.exchange(message(0x0010)), QVector<QByteArray>{QByteArray::fromHex("1012"
                                                                                     "0900")});
    // The effect of each host, by host number. The order is not that of the effect numbers: host 1
    // runs 0x101 and host 2 runs 0x100, so a host must be looked up and cannot be worked out.
    const QVector<int> effects = {0x001, 0x101, 0x100, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107};
    for (int host = 0; host < effects.size(); ++host) {
        const QVector<QByteArray> info = link.exchange(message(0x0011, {uint16_t(host)}));
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().size(), 8);
        QCOMPARE(codeOf(info.first()), 0x0211);
        QCOMPARE(field16(info.first(), 2), host);
        QCOMPARE(field16(info.first(), 4), effects[host]);
        QCOMPARE(field16(info.first(), 6), int(parameterIds(effects[host]).size()));
    }
    // Hosts run from 0 to 8. The first number past them gets no reply rather than an error
    // message.
    QVERIFY(link.exchange(message(0x0011, {9})).isEmpty());

    // No two colours of a host start out alike: the editor would not tell them apart.
    for (int host = 0; host < effects.size(); ++host) {
        QVector<int> colours;
        for (int place = 0; place < link.module->parameterCount(host); ++place) {
            // The upper four bits of a parameter word give its type, here a colour, and the lower
            // twelve its id.
            if ((link.module->parameterWord(host, place) & 0xF000) == 0x3000) {
                QVERIFY2(!colours.contains(link.module->parameterValue(host, place)),
                         qPrintable(QStringLiteral("host %1 place %2").arg(host).arg(place)));
                colours.append(link.module->parameterValue(host, place));
            }
        }
    }

    // Host 0's first place is the view selector.
    const QByteArray view = link.definition(0, 0);
    QCOMPARE(view.size(), 10);
    // Type 0x2000 is an enumeration and 48 is the id. The two bytes that follow are the number of
    // options, 8, and the one now chosen.
    QCOMPARE(field16(view, 6), 0x2000 | 48);
    QCOMPARE(uchar(view[8]), uchar(8));
    QCOMPARE(uchar(view[9]), uchar(link.module->viewMode()));
    // Places count from 0, so the number of parameters is itself the first place that does not
    // exist.
    QVERIFY(link.definition(1, parameterIds(0x101).size()).isEmpty());
    QVERIFY(link.definition(9, 0).isEmpty());

    QVERIFY(link.exchange(message(0x0014)).isEmpty());
    // A save request has no reply, so the counter is the only sign that it arrived.
    QCOMPARE(link.module->saveRequests(), 1);
}

void TestSimModule::parameterTypes_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");   // options of an enumeration
    QTest::addColumn<QSize>("image"); // the size an image parameter asks for
    // host 1: VU meter, 2: oscillator, 6: analog VU
    QTest::newRow("colour") << 1 << 1 << 0x3000 << 0 << QSize();
    QTest::newRow("enumeration") << 1 << 53 << 0x2000 << 3 << QSize();
    QTest::newRow("options that start with numbers") << 0 << 52 << 0x2000 << 4 << QSize();
    QTest::newRow("options No and Fill") << 2 << 50 << 0x2000 << 2 << QSize();
    QTest::newRow("scaled dB") << 0 << 54 << 0x1000 << 0 << QSize();
    QTest::newRow("degrees") << 6 << 100 << 0x1000 << 0 << QSize();
    QTest::newRow("pixels") << 1 << 34 << 0x5000 << 0 << QSize();
    QTest::newRow("no unit") << 2 << 46 << 0x5000 << 0 << QSize();
    QTest::newRow("background image") << 1 << 80 << 0x4000 << 0 << QSize(320, 240);
    QTest::newRow("bar image") << 1 << 81 << 0x4000 << 0 << QSize(300, 20);
}

void TestSimModule::parameterTypes()
{
    QFETCH(int, host);
    QFETCH(int, id);
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(QSize, image);
    SimLink link;
    // The place is looked up through the effect the host really runs, so a row needs only the host
    // and the id.
    const int place = placeOf(link.module->hostEffect(host), id);
    QVERIFY(place >= 0);
    const QByteArray definition = link.definition(host, place);
    QCOMPARE(field16(definition, 2), host);
    QCOMPARE(field16(definition, 4), place);
    QCOMPARE(field16(definition, 6), type | id);
    QCOMPARE(link.module->parameterWord(host, place), type | id);
    switch (type) {
    case 0x1000:
    case 0x5000: {
        QCOMPARE(definition.size(), 14);
        // Numbers of type 0x1000 are signed and those of type 0x5000 unsigned. The same 16 bits
        // 0xFFF6 mean -10 in one and 65526 in the other, so the comparisons below need the right
        // reading.
        auto number = [&](int offset) {
            return type == 0x1000 ? int(int16_t(field16(definition, offset)))
                                  : field16(definition, offset);
        };
        // The three numbers are the minimum, the maximum and the current value, in this order.
        QVERIFY(number(8) < number(10));
        QVERIFY(number(8) <= number(12) && number(12) <= number(10));
        QCOMPARE(number(12), link.module->parameterValue(host, place));
        if (type == 0x1000) {
            QVERIFY(number(8) < 0); // signed kinds reach below zero
        }
        break;
    }
    case 0x2000:
        QCOMPARE(definition.size(), 10);
        QCOMPARE(int(uchar(definition[8])), count);
        QVERIFY(uchar(definition[9]) < count);
        break;
    case 0x3000:
        QCOMPARE(definition.size(), 10);
        QCOMPARE(field16(definition, 8), link.module->parameterValue(host, place));
        break;
    case 0x4000:
        QCOMPARE(definition.size(), 18);
        QCOMPARE(field16(definition, 10), 1);
        QCOMPARE(QSize(field16(definition, 12), field16(definition, 14)), image);
        QCOMPARE(field16(definition, 16), 0);
        break;
    }
}

void TestSimModule::valuesFromTheProgram_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("expected"); // a number, or "min", "max", "last", "unchanged"
    QTest::newRow("view") << 0 << 48 << QByteArray::fromHex("04") << "4";
    // 0xC8 is 200, far past the 8 options, and becomes the last one, 7. Values out of range are
    // drawn to the nearest limit, not refused.
    QTest::newRow("view past the options") << 0 << 48 << QByteArray::fromHex("c8") << "last";
    // Values go low byte first, so these bytes are 0x8030, which is -32720 as a signed number.
    QTest::newRow("signed below its range") << 1 << 49 << QByteArray::fromHex("3080") << "min";
    QTest::newRow("unsigned above its range") << 1 << 34 << QByteArray::fromHex("ffff") << "max";
    // 0x8210 is 33296. A colour has no range, so all 16 bits must come through untouched.
    QTest::newRow("colour as it is") << 1 << 1 << QByteArray::fromHex("1082") << "33296";
    // A colour needs two bytes and only one comes. The module must not make up the other half.
    QTest::newRow("payload missing") << 1 << 1 << QByteArray::fromHex("10") << "unchanged";
}

void TestSimModule::valuesFromTheProgram()
{
    QFETCH(int, host);
    QFETCH(int, id);
    QFETCH(QByteArray, payload);
    QFETCH(QString, expected);
    SimLink link;
    const int place = placeOf(link.module->hostEffect(host), id);
    const QByteArray definition = link.definition(host, place);
    // Taken before the message is sent, as the row with the missing payload compares against it.
    const int before = link.module->parameterValue(host, place);
    QVERIFY(link.exchange(message(0x0013, {uint16_t(host), uint16_t(place)}) + payload).isEmpty());

    // The words give 0 here and are replaced below by a limit from the module's own definition, so
    // the table need not repeat the limits.
    int value = expected.toInt();
    if (expected == QLatin1String("min")) {
        value = int16_t(field16(definition, 8));
    } else if (expected == QLatin1String("max")) {
        value = field16(definition, 10);
    } else if (expected == QLatin1String("last")) {
        value = uchar(definition[8]) - 1;
    } else if (expected == QLatin1String("unchanged")) {
        value = before;
    }
    QCOMPARE(link.module->parameterValue(host, place), value);
}

void TestSimModule::changesOnTheModuleAreReported()
{
    SimLink link;
    QCOMPARE(link.module->viewMode(), 0);
    link.module->touch();
    // The first word is 0x1C13, code 0x0013 with a length of 7. Host 0, place 0 and one byte with
    // the new view follow.
    QCOMPARE(link.replies(), QVector<QByteArray>{QByteArray::fromHex("131c"
                                                                     "0000"
                                                                     "0000"
                                                                     "01")});
    QCOMPARE(link.module->viewMode(), 1);
    // From the last view, 7, a touch goes round to 0. Setting the view is reported as well as the
    // touch, hence the two replies below.
    QVERIFY(link.module->setView(7));
    link.module->touch();
    QCOMPARE(link.module->viewMode(), 0);
    QCOMPARE(link.replies().size(), 2);
    // The refused view must not be reported either: the next check expects the colour change as
    // the only reply.
    QVERIFY(!link.module->setView(8));

    const int place = placeOf(0x101, 2);
    QVERIFY(link.module->setParameterValue(1, place, 0x1234));
    QByteArray expected = message(0x0013, {1, uint16_t(place), 0x1234});
    // The length, 8 bytes, belongs at bit 10 of the first word, which is bit 2 of its second byte.
    expected[1] = char(expected[1] | (8 << 2));
    QCOMPARE(link.replies(), QVector<QByteArray>{expected});

    // A module that does not answer still works for the person touching it: the view moves on,
    // only the report is missing.
    link.module->setAnswering(false);
    link.module->touch();
    QCOMPARE(link.module->viewMode(), 1);
    QVERIFY(link.replies().isEmpty());
}

QTEST_MAIN(TestSimModule)
#include "tst_simmodule.moc"
