// The resource memory's operations without a window, as the command line runs them: a
// module on the virtual bus with no application of widgets.
#include "core/log.h"
#include "core/operationgate.h"
#include "device/module.h"
#include "resources/resourcememory.h"
#include "resources/resourceoperations.h"
#include "resources/rgb565image.h"
#include "sim/simsamples.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"
#include "tests/support/fulldisk.h"
#include "tests/support/picturefiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace
{

constexpr uint32_t FourMiBChip = 0xEF4016;
// An identifier the resource memory does not recognise, so format() and save() must answer
// Invalid.
constexpr uint32_t UnknownChip = 0x123456;
constexpr uint16_t ReadRequest = 0x0003;
constexpr uint16_t ReadData = 0x0203;
constexpr uint16_t FlashData = 0x0004;
// The module's answer to flash data; failedSave() drops it to make a save fail.
constexpr uint16_t FlashAck = 0x0204;
constexpr uint16_t SectorErase = 0x0005;

// A picture whose channels use all 8 bits, different in every pixel.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The mask wraps each channel at 256: pixel (7, 0) has red 259 & 0xFF = 3, green 7 and
            // blue 7. Low bits are set on purpose, as the conversion to 16 bits per pixel has to
            // drop some of them.
            image.setPixel(x, y, qRgb((x * 37 + y) & 0xFF, (y * 53 + x) & 0xFF, (x ^ y) & 0xFF));
        }
    }
    return image;
}

} // namespace

// Each test calls start() for a fresh virtual module, runs an operation and then looks at up to
// three places: the returned OperationResult, the model behind memory(), and the flash and message
// trace of m_orvane. Adding, deleting and formatting change only the model; save() carries the
// changes to the module, which is why many tests check the flash both before and after it.
class TestResourceOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void listsTheSlotTable();
    void addPicture_data();
    void addPicture();
    void deleteSlot_data();
    void deleteSlot();
    void format_data();
    void format();
    void failedSave();
    void exportPicture_data();
    void exportPicture();
    void exportNotWritten_data();
    void exportNotWritten();
    void exportsWhatWasAdded();
    void refusedWhileAnotherOperationRuns();

private:
    // A module with that resource flash, connected and free for an operation.
    bool start(uint32_t flash = FourMiBChip,
               VirtualOrvane::FlashState state = VirtualOrvane::FlashState::Formatted);
    // Valid only between start() and cleanup(), as it goes through m_module.
    ResourceMemory &memory() const { return m_module->resourceMemory(); }
    QString writeFile(const QString &name, const QByteArray &bytes);

    std::unique_ptr<SimulatedBus> m_bus;
    // Not owned here: plugIn() hands it out, and start() sets it anew for each test.
    VirtualOrvane *m_orvane = nullptr;
    // Declared after the bus and before the operations, so that implicit destruction, which runs
    // in reverse, takes the same order as cleanup().
    std::unique_ptr<Module> m_module;
    std::unique_ptr<ResourceOperations> m_operations;
    std::unique_ptr<QTemporaryDir> m_folder;
};

bool TestResourceOperations::start(uint32_t flash, VirtualOrvane::FlashState state)
{
    // Swallows the log while a test runs; cleanup() puts a default sink back.
    setLogSink([](const QString &) {});
    m_folder = std::make_unique<QTemporaryDir>();
    m_bus = std::make_unique<SimulatedBus>();
    VirtualOrvane::Setup setup;
    setup.flashIdentifier = flash;
    setup.flashState = state;
    // The module is plugged in before the Module object starts, so it is already on the bus when
    // the program begins to look.
    m_orvane = m_bus->plugIn(setup);
    m_module = std::make_unique<Module>(m_bus.get());
    m_module->start();
    // Takes pointers to the memory and the gate that belong to m_module, so it has to be built
    // after the module and released before it.
    m_operations = std::make_unique<ResourceOperations>(&memory(), m_module->operationGate());
    // Runs the event loop until both conditions hold or the default timeout of qWaitFor() passes.
    // Being ready is not enough: with the gate still busy, the test's first operation would be
    // refused as Busy.
    const bool ready = QTest::qWaitFor(
        [this] { return m_module->isReady() && !m_module->operationGate()->isBusy(); });
    // Forgets the traffic of connecting and loading. Tests that expect no flash data or no sector
    // erase rely on a trace that begins with their own operation.
    m_orvane->clearTrace();
    return ready;
}

// Qt Test calls this after each test function and each data row, also when a check failed and
// returned early. The order matters: the operations point into the module, and the module was
// given the bus.
void TestResourceOperations::cleanup()
{
    m_operations.reset();
    m_module.reset();
    m_bus.reset();
    m_folder.reset();
    setLogSink(LogSink());
}

QString TestResourceOperations::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    // A short write counts as a failure too, and the caller then gets a null path. On success the
    // file is closed by its destructor on return, so the bytes are flushed before anybody opens
    // the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return QString();
    }
    return path;
}

void TestResourceOperations::listsTheSlotTable()
{
    QVERIFY(start());
    const QVector<ResourceOperations::SlotRow> rows = m_operations->slotRows();
    // The table has 128 entries of 32 bytes, but entry 0 is the header's and gets no row. Slot n
    // is therefore found at index n - 1.
    QCOMPARE(rows.size(), 127);
    for (const SimSamples::Image &sample : SimSamples::All) {
        const ResourceOperations::SlotRow &row = rows.at(sample.slot - 1);
        QCOMPARE(row.slot, sample.slot);
        QVERIFY(row.known && !row.empty);
        QCOMPARE(row.name, QString::fromLatin1(sample.name));
        QCOMPARE(row.typeText, QStringLiteral("Image TB"));
        QCOMPARE(row.info, QStringLiteral("%1x%2 16bpp").arg(sample.width).arg(sample.height));
        QCOMPARE(QSize(row.width, row.height), QSize(sample.width, sample.height));
        QCOMPARE(row.size, uint32_t(sample.width * sample.height * 2));
        QCOMPARE(row.address, memory().entry(sample.slot).address);
        // The table itself takes 128 * 32 = 4096 bytes from address 0, so no image may begin below
        // that.
        QVERIFY(row.address >= 4096);
    }
    // Index 3 is slot 4, the first one after the samples in slots 1 to 3.
    const ResourceOperations::SlotRow empty = rows.at(3);
    QCOMPARE(empty.slot, 4);
    QVERIFY(empty.empty);
    QCOMPARE(empty.typeText, QStringLiteral("Empty"));
    QCOMPARE(empty.size, 0u);
}

void TestResourceOperations::addPicture_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("note"); // its start; none when empty

    const QByteArray screen = encodedPicture(picture(320, 240), "PNG");
    // The base name has 21 characters, so this row also covers the cut to 16: the slot must be
    // called "logo_background_".
    QTest::newRow("the screen's size")
        << 4 << "logo_background_large.png" << screen << int(OperationResult::Done) << QString();
    // Done with a note: exceeding the screen is only a warning, and the picture is still stored in
    // full.
    QTest::newRow("larger than the screen")
        << 4 << "wide.png" << encodedPicture(picture(400, 30), "PNG") << int(OperationResult::Done)
        << "The picture is 400 x 30 pixels, larger than the screen";
    QTest::newRow("damaged file") << 4 << "notes.png" << QByteArray("not a picture at all")
                                  << int(OperationResult::Failed) << "Cannot read that file format";
    // Forty bytes cover the PNG signature (8) and the header chunk (25), so the size is still
    // legible although no complete pixel data follows.
    QTest::newRow("PNG cut short")
        << 4 << "cut.png" << screen.left(40) << int(OperationResult::Failed)
        << "Cannot read that file format";
    // The header claims far more than the memory holds: refused before anything is decoded.
    QTest::newRow("oversized picture")
        << 4 << "huge.png" << pngClaiming(16000, 16000) << int(OperationResult::Failed)
        << "The picture is 16000 x 16000 pixels and takes "
           "512000000 bytes in the module, more than the";
    // One more than the 65535 that fits in 16 bits. At two bytes per pixel it would take only
    // 131072 bytes, so it is the width and not the memory needed that rules it out.
    QTest::newRow("wider than a slot entry holds")
        << 4 << "wider.png" << pngClaiming(65536, 1) << int(OperationResult::Failed)
        << "Cannot read that file format";
    QTest::newRow("slot beyond the table")
        << 128 << "a.png" << screen << int(OperationResult::Invalid)
        << "There is no slot 128: the slot table has slots 1 to 127.";
    QTest::newRow("the header's entry") << 0 << "a.png" << screen << int(OperationResult::Invalid)
                                        << "There is no slot 0: the slot table has slots 1 to 127.";
    // Slot 1 holds a sample image. Adding never replaces one; the caller has to delete it first.
    QTest::newRow("slot in use") << 1 << "a.png" << screen << int(OperationResult::Invalid)
                                 << "Slot 1 is in use: delete its image first.";
}

// A picture goes into an empty slot of the model under its file's base name, cut to 16
// bytes; one that cannot be taken leaves the model as it was.
void TestResourceOperations::addPicture()
{
    QFETCH(int, slot);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, note);
    QVERIFY(start());
    // Kept to prove that a refused picture leaves not a single byte of the table changed.
    const QByteArray table = memory().table();
    const QString path = writeFile(file, bytes);

    const OperationResult result = m_operations->addPicture(slot, path);

    QCOMPARE(int(result.status), status);
    QCOMPARE(result.notes.isEmpty(), note.isEmpty());
    if (!note.isEmpty()) {
        // Only the start is compared, since rows such as the oversized picture leave out the rest
        // of the text.
        QVERIFY2(result.notes.first().text.startsWith(note), qPrintable(result.texts().join('\n')));
    }
    // Holds for the accepted pictures as well: until save() the image exists in the model alone.
    QVERIFY(m_orvane->sentByProgram(FlashData).isEmpty());
    if (status != OperationResult::Done) {
        QCOMPARE(memory().table(), table);
        QVERIFY(!memory().isModified());
        return;
    }
    // Read back from the written file, so the expected size and pixels come from the same source
    // that addPicture() was given.
    const QImage image(path);
    const ResourceOperations::SlotRow row = m_operations->slotRow(slot);
    QCOMPARE(row.name, QFileInfo(file).baseName().left(16));
    QCOMPARE(QSize(row.width, row.height), image.size());
    QCOMPARE(row.typeText, QStringLiteral("Image TB"));
    QVERIFY(memory().isModified());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(memory().imageData(slot)), int(row.size)),
             Rgb565Image::fromImage(image));
    QCOMPARE(m_operations->save().status, OperationResult::Done);
    // After the save the pixels must be in the flash at the address the model chose, and the table
    // at address 0 must agree with the model's, or a later load would see another state than the
    // program shows.
    QCOMPARE(m_orvane->flashBytes(memory().entry(slot).address, int(row.size)),
             Rgb565Image::fromImage(image));
    QCOMPARE(m_orvane->flashBytes(0, memory().table().size()), memory().table());
}

void TestResourceOperations::deleteSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("note");
    QTest::newRow("an image") << 2 << int(OperationResult::Done) << QString();
    QTest::newRow("an empty slot") << 4 << int(OperationResult::Invalid) << "Slot 4 is empty.";
    QTest::newRow("beyond the table") << 200 << int(OperationResult::Invalid)
                                      << "There is no slot 200: the slot table has slots 1 to 127.";
    QTest::newRow("below the table") << -1 << int(OperationResult::Invalid)
                                     << "There is no slot -1: the slot table has slots 1 to 127.";
}

void TestResourceOperations::deleteSlot()
{
    QFETCH(int, slot);
    QFETCH(int, status);
    QFETCH(QString, note);
    QVERIFY(start());
    // Serves twice: a refused deletion must leave the model's table equal to it, and after an
    // accepted one the module must still hold it until the save.
    const QByteArray table = memory().table();

    const OperationResult result = m_operations->deleteSlot(slot);

    QCOMPARE(int(result.status), status);
    QCOMPARE(result.texts(), note.isEmpty() ? QStringList() : QStringList{note});
    // A refused deletion must not mark the model as modified, or there would seem to be something
    // to save.
    QCOMPARE(memory().isModified(), status == OperationResult::Done);
    if (status != OperationResult::Done) {
        QCOMPARE(memory().table(), table);
        return;
    }
    QVERIFY(m_operations->slotRow(slot).empty);
    // The module's table loses the slot only with the save.
    QCOMPARE(m_orvane->flashBytes(0, table.size()), table);
    QCOMPARE(m_operations->save().status, OperationResult::Done);
    // An entry is 32 bytes, so slot 2 lies at bytes 64 to 95. A deleted entry reads as 0xFF
    // throughout, like erased flash.
    QCOMPARE(m_orvane->flashBytes(slot * 32, 32), QByteArray(32, char(0xFF)));
}

void TestResourceOperations::format_data()
{
    QTest::addColumn<uint32_t>("flash");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("status");
    QTest::newRow("formatted") << FourMiBChip << true << int(OperationResult::Done);
    QTest::newRow("not formatted") << FourMiBChip << false << int(OperationResult::Done);
    QTest::newRow("no known memory") << UnknownChip << false << int(OperationResult::Invalid);
}

// Formatting asks nothing itself; the caller learns from formatLosesData() whether to ask.
void TestResourceOperations::format()
{
    QFETCH(uint32_t, flash);
    QFETCH(bool, formatted);
    QFETCH(int, status);
    QVERIFY(start(flash, formatted ? VirtualOrvane::FlashState::Formatted
                                   : VirtualOrvane::FlashState::Unformatted));
    // Only a formatted memory has data to lose; neither an unformatted one nor an unknown chip
    // gives a reason to ask.
    QCOMPARE(m_operations->formatLosesData(), formatted);

    const OperationResult result = m_operations->format();

    QCOMPARE(int(result.status), status);
    // Formatting prepares an empty table in the model; the flash is not erased at this point,
    // whatever the status.
    QVERIFY(m_orvane->sentByProgram(SectorErase).isEmpty());
    if (status != OperationResult::Done) {
        QCOMPARE(result.texts(), QStringList{m_operations->memoryNote()});
        QVERIFY(!m_operations->memoryNote().isEmpty());
        // Refusing to format is not enough: a save that follows must be refused too, and the trace
        // checked again, so that no sector of an unknown chip is ever erased.
        QCOMPARE(m_operations->save().status, OperationResult::Invalid);
        QVERIFY(m_orvane->sentByProgram(SectorErase).isEmpty());
        return;
    }
    const QVector<ResourceOperations::SlotRow> rows = m_operations->slotRows();
    QCOMPARE(rows.size(), 127);
    QVERIFY(std::all_of(rows.begin(), rows.end(), [](const auto &row) { return row.empty; }));
    QCOMPARE(m_operations->save().status, OperationResult::Done);
    // The rows do not show the header's entry, so its first bytes are checked on the module
    // itself. This also proves that the save reached a memory that was not formatted before.
    QCOMPARE(m_orvane->flashBytes(0, 8).toHex(), QByteArray("000080002000ffff"));
}

void TestResourceOperations::failedSave()
{
    QVERIFY(start());
    // Gives the save something to write; without a change there might be no flash data left
    // unanswered.
    QVERIFY(m_operations->deleteSlot(3).ok());
    m_orvane->dropReplies(FlashAck);

    const OperationResult result = m_operations->save();

    QCOMPARE(result.status, OperationResult::Failed);
    QCOMPARE(result.notes.size(), 1);
    QCOMPARE(result.notes.first().title, QStringLiteral("Resource"));
    QCOMPARE(result.notes.first().text, QStringLiteral("Save falied with code -6"));
    QCOMPARE(result.notes.first().kind, OperationResult::Note::Critical);
    // The deletion stays pending after the failure, so the model does not pass for saved while the
    // module may still hold the old table.
    QVERIFY(memory().isModified());
}

void TestResourceOperations::exportPicture_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("silent"); // the module's read replies are dropped
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("note");
    QTest::newRow("the background")
        << 1 << false << "out.png" << int(OperationResult::Done) << QString();
    QTest::newRow("an empty slot")
        << 4 << false << "out.png" << int(OperationResult::Invalid) << "Slot 4 is empty.";
    QTest::newRow("beyond the table") << 128 << false << "out.png" << int(OperationResult::Invalid)
                                      << "There is no slot 128: the slot table has slots 1 to 127.";
    // The sample's pixels have to be read from the module, so dropping the read replies ends in a
    // timeout.
    QTest::newRow("no reply") << 2 << true << "out.png" << int(OperationResult::Failed)
                              << "Resource read timeout";
    // The %1 stands for the full path, which is not known yet: the temporary folder is created by
    // start(), after the rows are built.
    QTest::newRow("no folder for the file")
        << 3 << false << "missing/out.png" << int(OperationResult::Failed)
        << "Cannot write %1: No such file or directory";
}

// A slot's picture comes out as a PNG of the module's own colours.
void TestResourceOperations::exportPicture()
{
    QFETCH(int, slot);
    QFETCH(bool, silent);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(QString, note);
    QVERIFY(start());
    if (silent) {
        m_orvane->dropReplies(ReadData);
    }
    const QString path = m_folder->filePath(file);

    const OperationResult result = m_operations->exportPicture(slot, path);

    QCOMPARE(int(result.status), status);
    // arg() puts the path in place of %1 and returns the texts without a placeholder as they are.
    QCOMPARE(result.texts(), note.isEmpty() ? QStringList() : QStringList{note.arg(path)});
    // Works both ways: a successful export leaves a file, and a refused or failed one must not
    // leave even an empty or partial file.
    QCOMPARE(QFile::exists(path), status == OperationResult::Done);
    if (status == OperationResult::Done) {
        const SimSamples::Image sample = SimSamples::All[slot - 1];
        const QImage exported(path);
        const QImage expected = Rgb565Image::toImage(
            reinterpret_cast<const uint8_t *>(SimSamples::pixels(sample).constData()),
            SimSamples::pixels(sample).size(), sample.width, sample.height);
        QCOMPARE(exported.size(), QSize(sample.width, sample.height));
        // Both sides go to one format first, because images in different formats do not compare
        // equal and the PNG reader picks its own.
        QCOMPARE(exported.convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }
}

void TestResourceOperations::exportNotWritten_data()
{
    FullTarget::addRows();
}

// An export that found no room fails with the file and the system's reason, and leaves
// nothing where it was to go.
void TestResourceOperations::exportNotWritten()
{
    QFETCH(int, kind);
    const FullTarget target(FullTarget::Kind(kind), QStringLiteral("out.png"));
    // Some kinds of full target cannot be set up everywhere; those rows are skipped before a
    // module is started.
    if (!target.skipReason().isEmpty()) {
        QSKIP(qPrintable(target.skipReason()));
    }
    QVERIFY(start());

    const OperationResult result = m_operations->exportPicture(1, target.path());

    QCOMPARE(int(result.status), int(OperationResult::Failed));
    QCOMPARE(result.texts(),
             QStringList{QString("Cannot write %1: No space left on device").arg(target.path())});
    QCOMPARE(result.notes.first().title, QStringLiteral("Resource"));
    // The failed write must not show at the destination, so a file that is short of room cannot be
    // taken for an export.
    QVERIFY(target.untouched());
}

// A picture added, saved, dropped from the cache and exported again has the very pixels the
// module keeps; adding the export once more stores the same bytes.
void TestResourceOperations::exportsWhatWasAdded()
{
    QVERIFY(start());
    const QString original = writeFile("original.png", encodedPicture(picture(21, 13), "PNG"));
    QVERIFY(m_operations->addPicture(5, original).ok());
    QVERIFY(m_operations->save().ok());
    // 21 * 13 pixels at two bytes each make 546 bytes, taken from the flash and not from the
    // model.
    const QByteArray stored = m_orvane->flashBytes(memory().entry(5).address, 21 * 13 * 2);
    // Everything is saved by now, so discarding loses no change but drops the cached pixels. The
    // export then has to fetch them from the module, which the read requests below confirm.
    QVERIFY(memory().discardChanges());
    QVERIFY(!memory().imageData(5));

    const QString exported = m_folder->filePath("exported.png");
    // Clears the traffic of start() and the save, so that a read request found afterwards belongs
    // to the export.
    m_orvane->clearTrace();
    QVERIFY(m_operations->exportPicture(5, exported).ok());
    QVERIFY(!m_orvane->sentByProgram(ReadRequest).isEmpty());
    QVERIFY(m_operations->addPicture(6, exported).ok());

    // The first conversion to 16 bits loses colour detail. Widening to 8 bits per channel for the
    // PNG and narrowing again must lose nothing more, or pictures would drift with each round
    // trip.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(memory().imageData(6)), stored.size()),
             stored);
    QCOMPARE(m_operations->slotRow(6).name, QStringLiteral("exported"));
}

// Started from inside another operation's wait, every change is refused and says nothing.
void TestResourceOperations::refusedWhileAnotherOperationRuns()
{
    QVERIFY(start());
    // A pending change makes the outer save() talk to the module and wait, which gives the timer
    // its chance to fire.
    QVERIFY(m_operations->deleteSlot(3).ok());
    const QString file = writeFile("a.png", encodedPicture(picture(4, 4), "PNG"));
    QVector<OperationResult> during;
    // Nothing runs yet: the timer needs an event loop, and the next one to turn is the one inside
    // save(). The locals captured by reference are still alive then.
    QTimer::singleShot(0, [&] {
        during << m_operations->addPicture(4, file) << m_operations->deleteSlot(1)
               << m_operations->format() << m_operations->save();
        QImage image;
        // Reading a picture is refused as well, although it changes nothing, since it may need the
        // module too.
        during << m_operations->picture(2, &image);
    });

    // The outer save must succeed despite the five attempts made while it waits.
    QVERIFY(m_operations->save().ok());

    // Also proves that the timer fired during the save; otherwise the list would be empty and the
    // loop below would check nothing.
    QCOMPARE(during.size(), 5);
    for (const OperationResult &result : during) {
        QCOMPARE(result.status, OperationResult::Busy);
        QVERIFY(result.notes.isEmpty());
    }
    // The refused addition and deletion left no trace: slot 4 is still empty and slot 1 still in
    // use.
    QVERIFY(m_operations->slotRow(4).empty);
    QVERIFY(!m_operations->slotRow(1).empty);
}

// Creates a QCoreApplication only, enough for timers and waiting, so the operations are shown to
// work without a GUI application.
QTEST_GUILESS_MAIN(TestResourceOperations)
#include "tst_resourceoperations.moc"
