// The resource memory model end to end, through the device dock to the virtual module:
// identification, the slot table load and slot reads.
#include "tests/resources/resourcefixture.h"

#include "sim/simsamples.h"
#include "ui/progressbarreport.h"

#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace ResourceTest;

class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheSlotTable();
    void identifiesTheMemory_data();
    void identifiesTheMemory();
    void refusesEverythingWithoutMemory();
    void formatsAMemoryWithoutSlots_data();
    void formatsAMemoryWithoutSlots();
    void loadsALargeTableInSteps();
    void missingEntriesEndTheLoad();
    void interruptedLoadsEndQuietly();

    void readsASlotOnce();
    void repeatedReadRepliesCountOnce();
    void readsShorterPieces_data();
    void readsShorterPieces();
    void overlappingPiecesCountOnce();
    void secondReadWhileOneRunsIsRefused();
    void otherOperationsWaitForTheRead();
    void silentModuleFailsTheRead();
    void damagedEntryIsNotRead();
    void progressBarMayGoAway_data();
    void progressBarMayGoAway();
};

void TestResources::loadsTheSlotTable()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QVERIFY(f.hasLine(QStringLiteral("Resource memory: 4MB, sector 4KB")));
    QVERIFY(f.hasLine(QStringLiteral("Resource memory slots: 128")));
    QCOMPARE(f.memory().count(), 128);
    QCOMPARE(f.memory().memorySize(), 0x400000);
    QCOMPARE(f.memory().sectorSize(), Sector);
    QVERIFY(!f.memory().isModified());
    QCOMPARE(f.memory().table(), f.module->flashBytes(0, TableBytes));

    const ResourceSlotEntry background = f.memory().entry(SimSamples::Background.slot);
    QCOMPARE(ResourceMemory::typeName(background.type), QStringLiteral("Image TB"));
    QCOMPARE(int(background.width), SimSamples::Background.width);
    QCOMPARE(int(background.height), SimSamples::Background.height);
    QCOMPARE(background.address, uint32_t(TableBytes));
    QCOMPARE(background.size, uint32_t(320 * 240 * 2));
    QCOMPARE(background.name, QByteArray(SimSamples::Background.name));
    QVERIFY(f.memory().entry(4).isEmpty());
    // The table as it is, each image rounded up to whole sectors.
    QCOMPARE(f.memory().usedBytes(), AboveSamples);
}

void TestResources::identifiesTheMemory_data()
{
    QTest::addColumn<uint>("identifier");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("memorySize");
    QTest::newRow("2 MiB") << uint(0xBF2641) << "Resource memory: 2MB, sector 4KB" << 0x200000;
    QTest::newRow("4 MiB") << uint(0xBF254A) << "Resource memory: 4MB, sector 4KB" << 0x400000;
    QTest::newRow("unknown") << uint(0xC22016) << "Resource memory is unknown" << 0;
}

void TestResources::identifiesTheMemory()
{
    QFETCH(uint, identifier);
    QFETCH(QString, line);
    QFETCH(int, memorySize);
    LoadedDock f(flash(identifier));
    // Without resource memory the connection still becomes ready, for the colours.
    QVERIFY(f.waitReady());
    QVERIFY(f.hasLine(line));
    QCOMPARE(f.memory().memorySize(), memorySize);
    QCOMPARE(f.memory().count(), memorySize > 0 ? 128 : 0);
}

void TestResources::refusesEverythingWithoutMemory()
{
    LoadedDock f(flash(0xC22016));
    QVERIFY(f.waitReady());
    const QByteArray image = pattern(100, 1);
    QVERIFY(!f.memory().format(128));
    QVERIFY(!f.add(1, image));
    QVERIFY(!f.memory().readSlot(1));
    QCOMPARE(f.memory().save(), int(ResourceMemory::DoesNotFit));
    QCOMPARE(f.memory().usedBytes(), 0);
    QCOMPARE(f.memory().count(), 0);
    QVERIFY(!f.memory().isModified());
    QVERIFY(f.module->sentByProgram(SectorErase).isEmpty());
    QVERIFY(f.module->sentByProgram(FlashData).isEmpty());
}

void TestResources::formatsAMemoryWithoutSlots_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("line");
    QTest::newRow("unformatted") << int(VirtualOrvane::FlashState::Unformatted)
                                 << "Resource memory unknown or not formatted";
    QTest::newRow("no entries") << int(VirtualOrvane::FlashState::Blank)
                                << "Resource memory slots: 0";
}

void TestResources::formatsAMemoryWithoutSlots()
{
    QFETCH(int, state);
    QFETCH(QString, line);
    LoadedDock f(flash(FourMiBChip, VirtualOrvane::FlashState(state)));
    QVERIFY(f.waitReady());
    QVERIFY(f.hasLine(line));
    QCOMPARE(f.memory().count(), 0);
    QVERIFY(!f.memory().isSlot(1));
    QVERIFY(!f.memory().format(0)); // a table needs its header entry

    QVERIFY(f.memory().format(ResourceMemory::CreatedTableEntries));
    QVERIFY(f.memory().isModified());
    QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    QVERIFY(!f.memory().isModified());
    QByteArray expected(TableBytes, char(0xFF));
    expected.replace(0, 6, QByteArray::fromHex("000080002000"));
    QCOMPARE(f.module->flashBytes(0, TableBytes), expected);

    f.memory().reload();
    QTRY_VERIFY(f.hasLine(QStringLiteral("Resource memory slots: 128")));
    QTRY_COMPARE(f.changes->count(), 2); // ready again once the new table is read
    QCOMPARE(f.memory().table(), expected);
}

void TestResources::loadsALargeTableInSteps()
{
    // Three times as many replies as the program's receive ring holds.
    VirtualOrvane::Setup setup = flash(FourMiBChip);
    setup.tableEntries = 3000;
    LoadedDock f(setup);
    QVERIFY(f.waitReady());
    QVERIFY(f.hasLine(QStringLiteral("Resource memory slots: 3000")));
    QCOMPARE(f.memory().table(), f.module->flashBytes(0, 3000 * 32));
    // Requests wait for replies: the table's bytes asked for and not come never needed more
    // than 128 answers before a request went out, and each request asks for the most one
    // may read, so that the table takes the fewest requests.
    int open = 0;
    int requests = 0;
    for (const VirtualOrvane::TraceEntry &message : f.module->trace()) {
        if (message.bytes.size() < 8 ||
            (le16(message.bytes, 4) | le16(message.bytes, 6) << 16) >= 3000 * 32 ||
            codeOf(message.bytes) != (message.toModule ? ReadRequest : ReadData)) {
            continue;
        }
        const int bytes = le16(message.bytes, 2);
        const bool header = bytes == 16 && le16(message.bytes, 4) == 0;
        if (header) {
            continue;
        }
        if (message.toModule) {
            QVERIFY(open <= (ResourceMemory::MaxOutstanding - 1) * 56);
            ++requests;
        }
        open += message.toModule ? bytes : -bytes;
    }
    QCOMPARE(open, 0);
    QCOMPARE(requests, (3000 * 32 + 4095) / 4096);
}

void TestResources::missingEntriesEndTheLoad()
{
    LoadedDock f;
    f.module->setReadPieceSize(32);        // an entry a piece
    f.module->dropReplies(ReadData, 1, 3); // the header comes, entries 0 to 2 get lost
    QVERIFY(f.waitReady(10000));
    QVERIFY(f.hasLine(QStringLiteral("Resource memory: 3 slot table entries did not arrive")));
    QCOMPARE(f.changes->count(), 1);
    // The header entry is the header that came; lost slots read as empty.
    const QByteArray onModule = f.module->flashBytes(0, TableBytes);
    QCOMPARE(f.memory().table().left(32), onModule.left(32));
    QVERIFY(f.memory().entry(1).isEmpty());
    QVERIFY(f.memory().entry(2).isEmpty());
    QCOMPARE(f.memory().table().mid(3 * 32), onModule.mid(3 * 32));
    // ...but not known to be empty: such a table is not written back.
    QVERIFY(!f.memory().isTableWhole());
    QVERIFY(!f.memory().isEntryKnown(2));
    QVERIFY(f.memory().isEntryKnown(3));

    // A late entry changes nothing; the stray read after it shows that it was handled.
    QVERIFY(f.module->queueMessage(readData(2 * 32, onModule.mid(2 * 32, 32))));
    QVERIFY(f.module->queueMessage(readData(0x100000, "late")));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Resource memory: Read is out of range 1048576 4")));
    QVERIFY(f.memory().entry(2).isEmpty());
    QCOMPARE(f.changes->count(), 1);

    // A slot the user empties is known again.
    f.memory().clearSlot(1);
    QVERIFY(!f.memory().isTableWhole());
    f.memory().clearSlot(2);
    QVERIFY(f.memory().isTableWhole());
}

void TestResources::interruptedLoadsEndQuietly()
{
    LoadedDock f;
    f.module->dropReplies(ReadData, 1 + 3, 1); // entry 3 gets lost
    QTRY_VERIFY(f.hasLine(QStringLiteral("Resource memory slots: 128")));
    f.memory().reload(); // replaces the stuck load
    QVERIFY(f.waitReady());
    QCOMPARE(f.memory().table(), f.module->flashBytes(0, TableBytes));
    QVERIFY(f.memory().isTableWhole());

    f.module->dropReplies(ReadData, 1 + 3, 1);
    f.memory().reload();
    QTRY_COMPARE(f.countLines(QStringLiteral("Resource memory slots: 128")), 3);
    f.memory().clear(); // ends this stuck load, as closing the connection does
    // Past the limits of both stuck loads: neither reports, nothing becomes ready again.
    QTest::qWait(5500);
    QVERIFY(f.lines().filter(QStringLiteral("did not arrive")).isEmpty());
    QCOMPARE(f.changes->count(), 1);
}

void TestResources::readsASlotOnce()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QProgressBar bar;
    const int slot = SimSamples::Background.slot; // larger than 128 read replies
    ProgressBarReport progress(&bar);
    QVERIFY(f.memory().readSlot(slot, &progress));
    QVERIFY(bar.isHidden());
    QCOMPARE(f.cached(slot), f.onModule(slot));
    QCOMPARE(f.cached(slot), SimSamples::pixels(SimSamples::Background));
    QVERIFY(!f.memory().isModified());

    f.module->clearTrace();
    QVERIFY(f.memory().readSlot(slot));
    QVERIFY(f.module->sentByProgram(ReadRequest).isEmpty());
}

void TestResources::repeatedReadRepliesCountOnce()
{
    LoadedDock f;
    // Every read reply comes twice: the second copy must not stand for a missing piece.
    f.module->duplicateReplies(0x0203);
    QVERIFY(f.waitReady());
    QCOMPARE(f.memory().table(), f.module->flashBytes(0, TableBytes));
    QVERIFY(f.memory().readSlot(SimSamples::Bar.slot));
    QCOMPARE(f.cached(SimSamples::Bar.slot), SimSamples::pixels(SimSamples::Bar));
}

void TestResources::readsShorterPieces_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("lost"); // the piece that gets lost; -1: none
    QTest::newRow("20 bytes over 38 requests") << 0 << 20 << false << -1;
    QTest::newRow("single bytes") << 2 << 1 << false << -1;
    QTest::newRow("55 bytes, each twice") << 1 << 55 << true << -1;
    QTest::newRow("20 bytes, one lost") << 2 << 20 << false << 10;
}

void TestResources::readsShorterPieces()
{
    QFETCH(int, sample);
    QFETCH(int, piece);
    QFETCH(bool, twice);
    QFETCH(int, lost);
    const SimSamples::Image image = SimSamples::All[sample];
    LoadedDock f;
    QVERIFY(f.waitReady());
    f.module->setReadPieceSize(piece);
    if (twice) {
        f.module->duplicateReplies(ReadData);
    }
    if (lost >= 0) {
        f.module->dropReplies(ReadData, lost, 1);
    }
    QCOMPARE(f.memory().readSlot(image.slot), lost < 0);
    QCOMPARE(f.cached(image.slot), lost < 0 ? SimSamples::pixels(image) : QByteArray());
}

void TestResources::overlappingPiecesCountOnce()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    const int slot = SimSamples::Peak.slot; // 320 bytes
    const uint32_t address = f.memory().entry(slot).address;
    const QByteArray bytes = f.onModule(slot);
    f.module->setAnswering(false);
    // Out of order, overlapping, one repeated: six pieces in, bytes 256 to 279 still missing.
    const QVector<QPair<int, int>> pieces = {{280, 40}, {0, 56},   {50, 56},  {50, 56},
                                             {100, 56}, {150, 56}, {200, 56}, {250, 56}};
    QTimer::singleShot(0, f.dock, [&] {
        for (const auto &[offset, length] : pieces) {
            f.module->queueMessage(readData(address + uint32_t(offset), bytes.mid(offset, length)));
        }
    });
    QVERIFY(f.memory().readSlot(slot));
    QCOMPARE(f.cached(slot), bytes);
}

void TestResources::secondReadWhileOneRunsIsRefused()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QProgressBar bar;
    int nested = -1;
    // The bar moves while the first read runs; start the second one from there.
    QObject::connect(&bar, &QProgressBar::valueChanged, [&] {
        if (nested < 0) {
            nested = f.memory().readSlot(SimSamples::Peak.slot) ? 1 : 0;
        }
    });
    ProgressBarReport progress(&bar);
    QVERIFY(f.memory().readSlot(SimSamples::Bar.slot, &progress));
    QCOMPARE(nested, 0);
    QVERIFY(!f.memory().imageData(SimSamples::Peak.slot));
    QVERIFY(f.memory().readSlot(SimSamples::Peak.slot));
    QCOMPARE(f.cached(SimSamples::Peak.slot), SimSamples::pixels(SimSamples::Peak));
}

// A save or a reload started from inside a read's wait (a button, a timer) does not run
// on the module alongside it: the save is refused, the reload runs once the read is done.
void TestResources::otherOperationsWaitForTheRead()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(!f.module->sentByProgram(0x0012).isEmpty()); // the start-up reload is over
    QTest::qWait(20);
    f.module->clearTrace();
    int saved = 0;
    int requestsDuringRead = -1;
    QTimer::singleShot(0, [&] {
        saved = f.memory().save();
        f.dock->reloadParams();
        requestsDuringRead = f.module->sentByProgram(0x0012).size();
    });
    QVERIFY(f.memory().readSlot(SimSamples::Bar.slot));
    QCOMPARE(saved, int(ResourceMemory::Refused));
    QCOMPARE(requestsDuringRead, 0);
    QVERIFY(f.module->sentByProgram(0x0005).isEmpty());
    QTRY_VERIFY(!f.module->sentByProgram(0x0012).isEmpty());
}

void TestResources::silentModuleFailsTheRead()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    const int slot = SimSamples::Background.slot; // 38 requests of 74 replies each
    const uint32_t address = f.memory().entry(slot).address;
    f.module->setAnswering(false);
    f.module->clearTrace();
    QVERIFY(!f.memory().readSlot(slot));
    QVERIFY(!f.memory().imageData(slot));
    // More than 128 replies outstanding hold further requests back, then end the read.
    QCOMPARE(f.module->sentByProgram(ReadRequest).size(), 2);

    // An answer that comes after the read gave up is logged and dropped.
    f.module->setAnswering(true);
    QVERIFY(f.module->queueMessage(readData(address, QByteArray(56, '\0'))));
    QTRY_VERIFY(
        f.hasLine(QStringLiteral("Resource memory: Read is out of range %1 56").arg(address)));
    QVERIFY(!f.memory().imageData(slot));

    QVERIFY(f.memory().readSlot(slot));
    QCOMPARE(f.cached(slot), SimSamples::pixels(SimSamples::Background));
}

void TestResources::damagedEntryIsNotRead()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    // The module's table claims an image of 8 KB at 4 KB below the end of the memory.
    QByteArray table = f.memory().table();
    table.replace(4 * 32, 16, QByteArray::fromHex("010001000010000000f03f0000200000"));
    f.dock->module()->sendSectorErase(0);
    int pending = 0;
    f.dock->module()->sendFlashData(0, reinterpret_cast<const uint8_t *>(table.constData()),
                                    table.size(), pending);
    QTRY_COMPARE(f.module->flashBytes(0, TableBytes), table);
    f.memory().reload();
    QTRY_COMPARE(f.changes->count(), 2);
    QCOMPARE(f.memory().entry(4).address, 0x3FF000u);

    f.module->clearTrace();
    QVERIFY(!f.memory().readSlot(4));
    QVERIFY(f.module->sentByProgram(ReadRequest).isEmpty());
    QCOMPARE(f.memory().save(), int(ResourceMemory::CompactionReadFailed));
    QVERIFY(f.module->sentByProgram(SectorErase).isEmpty());
}

void TestResources::progressBarMayGoAway_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("read") << false;
    QTest::newRow("save") << true;
}

void TestResources::progressBarMayGoAway()
{
    QFETCH(bool, save);
    LoadedDock f;
    QVERIFY(f.waitReady());
    const QByteArray image = pattern(3 * Sector, 6);
    QVERIFY(f.add(4, image));
    // As when the dialog that holds the bar is closed while the module is busy.
    QPointer<QProgressBar> bar = new QProgressBar;
    QTimer::singleShot(0, f.dock, [&bar] { delete bar; });
    ProgressBarReport progress(bar);
    if (save) {
        QCOMPARE(f.memory().save(&progress), int(ResourceMemory::Saved));
        QCOMPARE(f.onModule(4), image);
    } else {
        const int slot = SimSamples::Background.slot; // 38 requests
        QVERIFY(f.memory().readSlot(slot, &progress));
        QCOMPARE(f.cached(slot), SimSamples::pixels(SimSamples::Background));
    }
    QVERIFY(bar.isNull());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
