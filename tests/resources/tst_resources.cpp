// The resource memory model end to end: through the device dock to the virtual module's
// NOR flash and back.
#include "link/usbdock.h"
#include "resources/resourcememory.h"
#include "sim/simsamples.h"
#include "tests/support/dockfixture.h"

#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t FourMiBChip = 0xEF4016;
constexpr uint32_t TwoMiBChip = 0xBF2541;
constexpr int Sector = 4096;
constexpr int TableBytes = 128 * 32;
// The sample images (slots 1 to 3) occupy 38 + 3 + 1 sectors above the table; new images
// go to the sector after the last of them.
constexpr int AboveSamples = TableBytes + (38 + 3 + 1) * Sector;

enum Code : uint16_t {
    ReadRequest = 0x0003,
    FlashData = 0x0004,
    SectorErase = 0x0005,
    ReadData = 0x0203,
};

VirtualOrvane::Setup flash(uint32_t identifier,
                           VirtualOrvane::FlashState state = VirtualOrvane::FlashState::Formatted)
{
    VirtualOrvane::Setup setup;
    setup.flashIdentifier = identifier;
    setup.flashState = state;
    return setup;
}

// Deterministic bytes; different seeds differ from the first byte on.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 0x9E3779B9u * uint32_t(seed + 1);
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

int le16(const QByteArray &bytes, int offset)
{
    return uchar(bytes[offset]) | uchar(bytes[offset + 1]) << 8;
}

// The code of a message without the length bits the module sets.
uint16_t codeOf(const QByteArray &message)
{
    return uint16_t(le16(message, 0) & 0x03FF);
}

uint32_t le32(const QByteArray &bytes, int offset)
{
    return uint32_t(uchar(bytes[offset])) | uint32_t(uchar(bytes[offset + 1])) << 8
           | uint32_t(uchar(bytes[offset + 2])) << 16 | uint32_t(uchar(bytes[offset + 3])) << 24;
}

// A resource read data message as the module sends it.
QByteArray readData(uint32_t address, const QByteArray &bytes)
{
    QByteArray message = QByteArray::fromHex("0302");
    message += char(bytes.size());
    message += '\0';
    for (int i = 0; i < 4; ++i) {
        message += char(address >> (8 * i));
    }
    return message + bytes;
}

// A dock whose module is connected and whose resource memory is loaded.
class LoadedDock : public DockFixture
{
public:
    explicit LoadedDock(const VirtualOrvane::Setup &setup = {})
        : DockFixture(setup)
    {}

    ResourceMemory &memory() const { return dock->resourceMemory(); }

    bool add(int slot, const QByteArray &image, const QByteArray &name = "Test")
    {
        return memory().setSlot(slot, 1, 1, image.size() / 2, 0, name,
                                reinterpret_cast<const uint8_t *>(image.constData()),
                                image.size());
    }

    QByteArray cached(int slot) const
    {
        const uint8_t *bytes = memory().imageData(slot);
        return bytes ? QByteArray(reinterpret_cast<const char *>(bytes),
                                  int(memory().entry(slot).size))
                     : QByteArray();
    }

    QByteArray onModule(int slot) const
    {
        const ResourceSlotEntry entry = memory().entry(slot);
        return module->flashBytes(entry.address, int(entry.size));
    }

    // The module's flash holds the model's table and every cached image at its address.
    void verifyModuleMatchesModel() const
    {
        QCOMPARE(module->flashBytes(0, memory().table().size()), memory().table());
        for (int slot = 1; slot < memory().count(); ++slot) {
            if (!memory().entry(slot).isEmpty() && memory().imageData(slot)) {
                QCOMPARE(onModule(slot), cached(slot));
            }
        }
    }

    // Every flash data record the program sent, as (address, count).
    QVector<QPair<uint32_t, int>> records() const
    {
        QVector<QPair<uint32_t, int>> found;
        for (const QByteArray &record : module->sentByProgram(FlashData)) {
            found.append({le32(record, 4), le16(record, 2)});
        }
        return found;
    }
};

} // namespace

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
    void interruptedLoadEndsQuietly_data();
    void interruptedLoadEndsQuietly();

    void readsASlotOnce();
    void repeatedReadRepliesCountOnce();
    void readsShorterPieces_data();
    void readsShorterPieces();
    void overlappingPiecesCountOnce();
    void secondReadWhileOneRunsIsRefused();
    void silentModuleFailsTheRead();
    void damagedEntryIsNotRead();
    void progressBarMayGoAway_data();
    void progressBarMayGoAway();

    void saveWritesTableAndImages();
    void placesImagesUpToTheMemoryEnd_data();
    void placesImagesUpToTheMemoryEnd();
    void emptyImageIsNeitherErasedNorProgrammed();
    void missingAcknowledgementFailsTheSave_data();
    void missingAcknowledgementFailsTheSave();
    void failedCompactionChangesNothing_data();
    void failedCompactionChangesNothing();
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
    // Requests wait for replies: the module never had more than 128 entry requests open.
    int open = 0;
    int mostOpen = 0;
    for (const VirtualOrvane::TraceEntry &message : f.module->trace()) {
        const bool entrySized = message.bytes.size() >= 4 && le16(message.bytes, 2) == 32;
        if (entrySized && codeOf(message.bytes) == (message.toModule ? ReadRequest : ReadData)) {
            open += message.toModule ? 1 : -1;
            mostOpen = std::max(mostOpen, open);
        }
    }
    QCOMPARE(open, 0);
    QVERIFY(mostOpen <= ResourceMemory::MaxOutstanding);
}

void TestResources::missingEntriesEndTheLoad()
{
    LoadedDock f;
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

    // A late entry changes nothing; the stray read after it shows that it was handled.
    QVERIFY(f.module->queueMessage(readData(2 * 32, onModule.mid(2 * 32, 32))));
    QVERIFY(f.module->queueMessage(readData(0x100000, "late")));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Resource memory: Read is out of range 1048576 4")));
    QVERIFY(f.memory().entry(2).isEmpty());
    QCOMPARE(f.changes->count(), 1);
}

void TestResources::interruptedLoadEndsQuietly_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("cleared") << false;
    QTest::newRow("reloaded") << true;
}

void TestResources::interruptedLoadEndsQuietly()
{
    QFETCH(bool, reload);
    LoadedDock f;
    f.module->dropReplies(ReadData, 1 + 3, 1); // entry 3 gets lost
    QTRY_VERIFY(f.hasLine(QStringLiteral("Resource memory slots: 128")));
    if (reload) {
        f.memory().reload();
        QVERIFY(f.waitReady());
        QCOMPARE(f.memory().table(), f.module->flashBytes(0, TableBytes));
    } else {
        f.memory().clear();
    }
    // Past the limit of the first load: it neither reports nor becomes ready.
    QTest::qWait(5500);
    QVERIFY(f.lines().filter(QStringLiteral("did not arrive")).isEmpty());
    QCOMPARE(f.changes->count(), reload ? 1 : 0);
}

void TestResources::readsASlotOnce()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QProgressBar bar;
    const int slot = SimSamples::Background.slot; // larger than 128 read replies
    QVERIFY(f.memory().readSlot(slot, &bar));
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
    const QVector<QPair<int, int>> pieces = {{280, 40}, {0, 56},   {50, 56}, {50, 56},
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
    QVERIFY(f.memory().readSlot(SimSamples::Bar.slot, &bar));
    QCOMPARE(nested, 0);
    QVERIFY(!f.memory().imageData(SimSamples::Peak.slot));
    QVERIFY(f.memory().readSlot(SimSamples::Peak.slot));
    QCOMPARE(f.cached(SimSamples::Peak.slot), SimSamples::pixels(SimSamples::Peak));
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
    f.dock->sendSectorErase(0);
    int pending = 0;
    f.dock->sendFlashData(0, reinterpret_cast<const uint8_t *>(table.constData()), table.size(),
                          pending);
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
    if (save) {
        QCOMPARE(f.memory().save(bar), int(ResourceMemory::Saved));
        QCOMPARE(f.onModule(4), image);
    } else {
        const int slot = SimSamples::Background.slot; // 38 requests
        QVERIFY(f.memory().readSlot(slot, bar));
        QCOMPARE(f.cached(slot), SimSamples::pixels(SimSamples::Background));
    }
    QVERIFY(bar.isNull());
}

void TestResources::saveWritesTableAndImages()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    const QByteArray first = pattern(1000, 1);
    const QByteArray second = pattern(9000, 2);
    // Emptying the lowest image frees space that a save that still fits leaves alone.
    f.memory().clearSlot(SimSamples::Background.slot);
    QVERIFY(f.add(4, first, "SixteenCharName!"));
    QVERIFY(f.add(10, second, "AMuchLongerImageName"));
    QVERIFY(f.memory().isModified());
    QCOMPARE(f.memory().entry(4).address, 0u); // placed by the save

    QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    QVERIFY(!f.memory().isModified());
    QCOMPARE(f.memory().entry(4).address, uint32_t(AboveSamples));
    QCOMPARE(f.memory().entry(10).address, uint32_t(AboveSamples + Sector));
    QCOMPARE(f.memory().entry(SimSamples::Bar.slot).address, uint32_t(TableBytes + 38 * Sector));
    QVERIFY(f.memory().entry(SimSamples::Background.slot).isEmpty());
    f.verifyModuleMatchesModel();
    QCOMPARE(f.onModule(4), first);
    QCOMPARE(f.onModule(10), second);
    QCOMPARE(f.onModule(SimSamples::Bar.slot), SimSamples::pixels(SimSamples::Bar));
    // Names fill 16 bytes: no terminator after 16 characters, longer ones cut.
    QCOMPARE(f.module->flashBytes(4 * 32 + 16, 16), QByteArray("SixteenCharName!"));
    QCOMPARE(f.memory().entry(10).name, QByteArray("AMuchLongerImage"));
    QCOMPARE(f.module->flashBytes(SimSamples::Background.slot * 32, 32),
             QByteArray(32, char(0xFF)));

    // Written images are clean: saving again rewrites only the table.
    f.module->clearTrace();
    QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    QCOMPARE(f.module->sentByProgram(SectorErase).size(), 1);
}

void TestResources::placesImagesUpToTheMemoryEnd_data()
{
    // A 2 MiB chip whose background (38 sectors, the lowest image) was emptied: a new image
    // goes above the highest sample while it fits there, else all are packed down.
    constexpr int Memory = 0x200000;
    constexpr int Compacted = TableBytes + (3 + 1) * Sector;
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("address");
    QTest::newRow("ends at the end") << Memory - AboveSamples << int(ResourceMemory::Saved)
                                     << AboveSamples;
    QTest::newRow("one byte more: compacted") << Memory - AboveSamples + 1
                                              << int(ResourceMemory::Saved) << Compacted;
    QTest::newRow("compacted, ends at the end") << Memory - Compacted
                                                << int(ResourceMemory::Saved) << Compacted;
    QTest::newRow("one byte more: does not fit") << Memory - Compacted + 1
                                                 << int(ResourceMemory::DoesNotFit) << 0;
}

void TestResources::placesImagesUpToTheMemoryEnd()
{
    QFETCH(int, size);
    QFETCH(int, result);
    QFETCH(int, address);
    LoadedDock f(flash(TwoMiBChip));
    QVERIFY(f.waitReady());
    const QByteArray image = pattern(size, 4);
    f.memory().clearSlot(SimSamples::Background.slot);
    QVERIFY(f.add(6, image));
    const QByteArray tableBefore = f.module->flashBytes(0, TableBytes);

    QCOMPARE(f.memory().save(), result);
    QCOMPARE(f.memory().isModified(), result != ResourceMemory::Saved);
    if (result != ResourceMemory::Saved) {
        QVERIFY(f.module->sentByProgram(SectorErase).isEmpty());
        QCOMPARE(f.module->flashBytes(0, TableBytes), tableBefore);
        return;
    }
    QCOMPARE(f.memory().entry(6).address, uint32_t(address));
    f.verifyModuleMatchesModel();
    QCOMPARE(f.onModule(6), image);
    // Moved or not, the samples are intact.
    QCOMPARE(f.onModule(SimSamples::Bar.slot), SimSamples::pixels(SimSamples::Bar));
    QCOMPARE(f.onModule(SimSamples::Peak.slot), SimSamples::pixels(SimSamples::Peak));
    if (address != AboveSamples) {
        QCOMPARE(f.memory().entry(SimSamples::Bar.slot).address, uint32_t(TableBytes));
    }
}

void TestResources::emptyImageIsNeitherErasedNorProgrammed()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QVERIFY(f.add(7, QByteArray()));
    f.module->clearTrace();
    QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    const QVector<QByteArray> erases = f.module->sentByProgram(SectorErase);
    QCOMPARE(erases.size(), 1); // the table's sector only
    QCOMPARE(le32(erases.first(), 4), 0u);
    for (const auto &record : f.records()) {
        QVERIFY(int(record.first) + record.second <= TableBytes);
    }
    f.verifyModuleMatchesModel();

    // Read back from the module's table, it is there at once without a request.
    f.memory().reload();
    QTRY_COMPARE(f.changes->count(), 2);
    QVERIFY(!f.memory().imageData(7));
    f.module->clearTrace();
    QVERIFY(f.memory().readSlot(7));
    QVERIFY(f.memory().imageData(7));
    QVERIFY(f.module->sentByProgram(ReadRequest).isEmpty());
}

void TestResources::missingAcknowledgementFailsTheSave_data()
{
    // One image of one sector: one erase and 72 flash data records, then the table's.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("passed");
    QTest::addColumn<int>("result");
    QTest::newRow("image erase") << 0x0205 << 0 << int(ResourceMemory::ImageEraseTimeout);
    QTest::newRow("image write") << 0x0204 << 0 << int(ResourceMemory::ImageWriteTimeout);
    QTest::newRow("table erase") << 0x0205 << 1 << int(ResourceMemory::TableEraseTimeout);
    QTest::newRow("table write") << 0x0204 << 72 << int(ResourceMemory::TableWriteTimeout);
}

void TestResources::missingAcknowledgementFailsTheSave()
{
    QFETCH(int, code);
    QFETCH(int, passed);
    QFETCH(int, result);
    LoadedDock f;
    QVERIFY(f.waitReady());
    QVERIFY(f.add(4, pattern(4000, 5)));
    f.module->dropReplies(uint16_t(code), passed);
    QProgressBar bar;
    QCOMPARE(f.memory().save(&bar), result);
    QVERIFY(bar.isHidden());
    QVERIFY(f.memory().isModified());
}

void TestResources::failedCompactionChangesNothing_data()
{
    // Slot 5 lies right above the table, slot 2 above the emptied slot 3: compacting moves
    // slot 2 down to slot 5's place, and slot 5 up after the new image in slot 4.
    constexpr int Memory = 0x200000;
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("answered"); // read replies the module sends in the save; -1: all
    QTest::addColumn<int>("result");
    QTest::newRow("no room") << Memory - 3 * Sector + 1 << -1 << int(ResourceMemory::DoesNotFit);
    // Slot 2 (54 pieces) is read back, slot 5 is not.
    QTest::newRow("module stops answering")
        << Memory - 3 * Sector << 54 << int(ResourceMemory::CompactionReadFailed);
}

void TestResources::failedCompactionChangesNothing()
{
    QFETCH(int, size);
    QFETCH(int, answered);
    QFETCH(int, result);
    LoadedDock f(flash(TwoMiBChip));
    QVERIFY(f.waitReady());
    QVERIFY(f.memory().format(ResourceMemory::CreatedTableEntries));
    const std::map<int, QByteArray> images = {
        {2, pattern(3000, 2)}, {3, pattern(3000, 3)}, {5, pattern(3000, 5)}};
    for (int slot : {5, 3, 2}) {
        QVERIFY(f.add(slot, images.at(slot)));
        QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    }
    QCOMPARE(f.memory().entry(5).address, uint32_t(Sector));
    QCOMPARE(f.memory().entry(2).address, uint32_t(3 * Sector));
    // Read from the module again: compacting has to read the images back.
    f.memory().reload();
    QTRY_COMPARE(f.changes->count(), 2);
    f.memory().clearSlot(3);
    QVERIFY(f.add(4, pattern(size, 4)));
    const QByteArray table = f.memory().table();
    if (answered >= 0) {
        f.module->dropReplies(0x0203, answered);
    }
    QCOMPARE(f.memory().save(), result);
    QCOMPARE(f.memory().table(), table);
    QVERIFY(f.memory().isModified());

    // Without the new image everything fits where it is: no image was marked for writing.
    f.memory().clearSlot(4);
    f.module->clearTrace();
    QCOMPARE(f.memory().save(), int(ResourceMemory::Saved));
    QCOMPARE(f.module->sentByProgram(SectorErase).size(), 1);
    QCOMPARE(f.module->flashBytes(0, TableBytes), f.memory().table());
    for (const auto &[slot, bytes] : {std::make_pair(2, images.at(2)), {5, images.at(5)}}) {
        QCOMPARE(f.onModule(slot), bytes);
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
