// Saving the resource memory model to the virtual module's NOR flash: placement,
// compaction, and the erase and program passes.
#include "link/usbbus.h"
#include "tests/resources/resourcefixture.h"

#include "sim/simsamples.h"
#include "tests/support/ackinglink.h"
#include "ui/progressbarreport.h"

#include <QProgressBar>
#include <QTest>

#include <map>

using namespace ResourceTest;

namespace
{

QByteArray tableEntry(uint16_t type, uint32_t address, uint32_t size)
{
    QByteArray entry(32, '\0');
    entry[0] = char(type);
    entry[1] = char(type >> 8);
    for (int i = 0; i < 4; ++i) {
        entry[8 + i] = char(address >> (8 * i));
        entry[12 + i] = char(size >> (8 * i));
    }
    return entry;
}

} // namespace

class TestResourceSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveWritesTableAndImages();
    void placesImagesUpToTheMemoryEnd_data();
    void placesImagesUpToTheMemoryEnd();
    void emptyImageIsNeitherErasedNorProgrammed();
    void missingAcknowledgementFailsTheSave_data();
    void missingAcknowledgementFailsTheSave();
    void failedCompactionChangesNothing_data();
    void failedCompactionChangesNothing();
    void failedSendEndsTheSaveWithoutPullingTheModelAway();
    void tableEntryArrivingDuringTheSaveEndsIt();
};

void TestResourceSave::saveWritesTableAndImages()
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

void TestResourceSave::placesImagesUpToTheMemoryEnd_data()
{
    // A 2 MiB chip whose background (38 sectors, the lowest image) was emptied: a new image
    // goes above the highest sample while it fits there, else all are packed down.
    constexpr int Memory = 0x200000;
    constexpr int Compacted = TableBytes + (3 + 1) * Sector;
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("address");
    QTest::newRow("ends at the end")
        << Memory - AboveSamples << int(ResourceMemory::Saved) << AboveSamples;
    QTest::newRow("one byte more: compacted")
        << Memory - AboveSamples + 1 << int(ResourceMemory::Saved) << Compacted;
    QTest::newRow("compacted, ends at the end")
        << Memory - Compacted << int(ResourceMemory::Saved) << Compacted;
    QTest::newRow("one byte more: does not fit")
        << Memory - Compacted + 1 << int(ResourceMemory::DoesNotFit) << 0;
}

void TestResourceSave::placesImagesUpToTheMemoryEnd()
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

void TestResourceSave::emptyImageIsNeitherErasedNorProgrammed()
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

void TestResourceSave::missingAcknowledgementFailsTheSave_data()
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

void TestResourceSave::missingAcknowledgementFailsTheSave()
{
    QFETCH(int, code);
    QFETCH(int, passed);
    QFETCH(int, result);
    LoadedDock f;
    QVERIFY(f.waitReady());
    QVERIFY(f.add(4, pattern(4000, 5)));
    f.module->dropReplies(uint16_t(code), passed);
    QProgressBar bar;
    ProgressBarReport progress(&bar);
    QCOMPARE(f.memory().save(&progress), result);
    QVERIFY(bar.isHidden());
    QVERIFY(f.memory().isModified());
}

void TestResourceSave::failedCompactionChangesNothing_data()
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

void TestResourceSave::failedCompactionChangesNothing()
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

// A flash data transfer that fails mid-save: the model is cleared only once the save has
// returned, from the event loop, and the save reports its phase's failure.
void TestResourceSave::failedSendEndsTheSaveWithoutPullingTheModelAway()
{
    LoadedDock f;
    QVERIFY(f.waitReady());
    QVERIFY(f.add(10, pattern(3 * Sector, 7)));
    f.module->failNextTransfer(0x01, UsbError::Io);
    const int result = f.memory().save();
    QCOMPARE(result, int(ResourceMemory::ImageEraseTimeout));
    QTRY_COMPARE(f.countLines(QStringLiteral("Device disconnected")), 1);
    QCOMPARE(f.memory().count(), 0);
}

// A save started while the slot table is still loading: an entry that arrives during its
// waits changes the table the images were placed in (here it names a stored image where the
// new one went), so the save must stop rather than write over that image and a table in
// which both share a place.
void TestResourceSave::tableEntryArrivingDuringTheSaveEndsIt()
{
    AckingLink link;
    ResourceMemory memory(&link, nullptr);
    link.memory = &memory;
    memory.identify(FourMiBChip);
    QByteArray header(16, '\xFF');
    header[0] = 0;
    header[1] = 0;
    header[2] = 4; // entries, the header's own included
    header[3] = 0;
    header[4] = 32;
    header[5] = 0;
    memory.onReadData(0, reinterpret_cast<const uint8_t *>(header.constData()), 16);
    QCOMPARE(memory.count(), 4);

    const QByteArray image = pattern(100, 3);
    QVERIFY(memory.setSlot(1, 1, 1, 50, 0, "New",
                           reinterpret_cast<const uint8_t *>(image.constData()), image.size()));
    const QByteArray late = tableEntry(1, Sector, 5000); // where slot 1 is placed
    AckingLink::later(
        [&] { memory.onReadData(64, reinterpret_cast<const uint8_t *>(late.constData()), 32); });

    QVERIFY(memory.save() != ResourceMemory::Saved);
    QVERIFY(memory.isModified());
}

QTEST_MAIN(TestResourceSave)
#include "tst_resourcesave.moc"
