// Backup and restore end to end: the device dock, the Module's preset slots and resource
// memory, the virtual module, and the folder of files in between.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/fixedtimers.h"
#include "core/operationgate.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "editors/parform.h"
#include "params/hostentry.h"
#include "presets/imagebackupfile.h"
#include "tests/support/dockfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/insidewait.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// Message codes as sentByProgram() and dropReplies() take them. The three replies listed here have
// their request's code plus 0x0200: LoadRequest 0x0007 is answered by Loaded 0x0207.
enum Code : uint16_t {
    FlashData = 0x0004,
    SectorErase = 0x0005,
    LoadRequest = 0x0007,
    StoreRequest = 0x0008,
    EraseRequest = 0x0009,
    Loaded = 0x0207,
    Stored = 0x0208,
    Erased = 0x0209,
};
constexpr int SampleImages = 3; // the virtual module's formatted flash holds slots 1 to 3

// Set-up shared by the tests. With samples false the preset slots are empty and the flash has no
// table, so a dock connected to it counts 0 resource entries until a restore makes the table.
VirtualOrvane::Setup threeSlots(bool samples = true)
{
    VirtualOrvane::Setup setup;
    // The shift binds tighter than the OR, so this is 0x00030020: the slot count, 3, stands in the
    // upper half of the word.
    setup.presetsWord = 3u << 16 | 0x20; // slots 0 and 2 hold the sample presets
    setup.samplePresets = samples;
    if (!samples) {
        setup.flashState = VirtualOrvane::FlashState::Unformatted;
    }
    return setup;
}

// Preset files are numbered from 1 while the module counts its slots from 0: slot 0 goes to
// preset1.evp and slot 2 to preset3.evp. Pass the file's number, not the slot.
QString presetFile(const QTemporaryDir &folder, int number)
{
    return folder.filePath(QStringLiteral("preset%1.evp").arg(number));
}

// Unlike preset files, image files carry the slot number itself. Entry 0 of the flash table is its
// header, so the first image is slot 1, in image1.evi.
QString imageFile(const QTemporaryDir &folder, int slot)
{
    return folder.filePath(QStringLiteral("image%1.evi").arg(slot));
}

// Reads a little-endian number of up to 4 bytes. Nothing checks the range: offset + width must not
// pass the end of bytes.
uint32_t le(const QByteArray &bytes, int offset, int width)
{
    uint32_t value = 0;
    // Starts at the highest byte and shifts it up as lower ones follow: bytes 34 12 with width 2
    // give 0x12, then 0x1234. Without the uchar cast a byte of 0x80 or more could be
    // sign-extended, and its set upper bits would spoil the OR.
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | uchar(bytes[offset + i]);
    }
    return value;
}

// A slot of the module's own flash table and the bytes it names, as a backup file holds it.
ImageBackupFile flashSlot(const VirtualOrvane *module, int slot)
{
    // A table entry is 32 bytes: type, width, height and extra in 2 bytes each, then the data's
    // address at 8 and its length at 12 in 4 bytes each, then the name in the last 16. Slot 3
    // starts at byte 96.
    const QByteArray entry = module->flashBytes(uint32_t(slot * 32), 32);
    ImageBackupFile image;
    image.type = uint16_t(le(entry, 0, 2));
    image.width = uint16_t(le(entry, 2, 2));
    image.height = uint16_t(le(entry, 4, 2));
    image.extra = uint16_t(le(entry, 6, 2));
    const QByteArray name = entry.mid(16, 16);
    // The name ends at its first NUL; a name that fills the field has none, and then all 16 bytes
    // count.
    image.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 16 : name.indexOf('\0')));
    // Type 0xFFFF marks an empty entry. Its address and length name no image, so they must not be
    // followed, and data stays empty.
    if (image.type != 0xFFFF) {
        image.data = module->flashBytes(le(entry, 8, 4), int(le(entry, 12, 4)));
    }
    return image;
}

// A failing QCOMPARE or QVERIFY returns from this helper, not from the test that called it: the
// test is marked as failed but goes on with its next line.
void compareImage(const ImageBackupFile &actual, const ImageBackupFile &expected)
{
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.type, expected.type);
    QCOMPARE(actual.width, expected.width);
    QCOMPARE(actual.height, expected.height);
    QCOMPARE(actual.extra, expected.extra);
    QVERIFY(actual.data == expected.data);
}

// Waits as a user would until the start-up reload has shown the module's view and let go of
// the module: only then are the backup entries offered.
bool waitStartupReload(UsbDock *dock)
{
    const auto *list = dock->findChild<QListWidget *>(QStringLiteral("configurationList"));
    return list &&
           QTest::qWaitFor(
               [&] { return list->currentRow() > 0 && !dock->operationGate()->isBusy(); }, 10000);
}

// A file that cannot be opened gives the same empty result as an empty file, so compare with
// contents that are not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. True means that all bytes were taken: a failed write returns -1 and
// a short one a smaller count, and neither equals bytes.size().
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A preset file of this module: a name and the view selector's value (view 1).
void writePreset(const QString &path, const QString &name)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("global/name"), name);
    file.setValue(QStringLiteral("global/par8240"), 1);
}

// Runs a backup or restore with that folder: warnings with these titles come first, then
// the end box of that kind. Its question before it replaces anything is answered Yes.
QVector<ScriptedPrompts::Record> run(UsbDock *dock, bool restore, const QString &folder,
                                     const QString &endKind, const QStringList &warnings = {})
{
    // The script must exist before the operation starts and outlive it, as it answers the boxes
    // while saveAll() or loadAll() is still running.
    ScriptedPrompts prompts;
    const QString title = restore ? QStringLiteral("Restore") : QStringLiteral("Backup");
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    // Allowed rather than expected, because the question does not come each time: a backup into a
    // fresh folder asks nothing. In the records the folder prompt has index 0 and the question, if
    // it came, index 1; without it the first warning moves up to 1.
    prompts.allowButton(QStringLiteral("question"), title, Prompts::Yes);
    for (const QString &warning : warnings) {
        prompts.expectButton(QStringLiteral("warning"), warning, Prompts::Ok);
    }
    prompts.expectButton(endKind, title, Prompts::Ok);
    // As a user would: presets are values of every host, and the start-up reload holds the
    // module for a moment after it is ready; a backup or restore begun before is refused.
    waitEnumerated(dock, 5000);
    // Both calls return after their end box has been answered, so the records are complete on the
    // next line.
    restore ? dock->loadAll() : dock->saveAll();
    return prompts.records;
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupWritesEveryUsedSlot();
    void restorePutsTheFolderBack();
    void foldersWithoutImagesOrBackup_data();
    void foldersWithoutImagesOrBackup();
    void damagedImageFileIsRefused();
    void restoreTakesOnlyWhatAFileHolds_data();
    void restoreTakesOnlyWhatAFileHolds();
    void unwritableFilesAreReported();
    void lostTableEntriesKeepTheirFiles_data();
    void lostTableEntriesKeepTheirFiles();
    void oneOperationAtATime();
    void restoreCountsFilesForSlotsTheModuleLacks();
    void restoreRefusesANameThatReadsAsEmpty();
    void backupAsksBeforeTouchingAnEarlierBackup_data();
    void backupAsksBeforeTouchingAnEarlierBackup();
    void restoreAsksFirst_data();
    void restoreAsksFirst();
    void noFolderPromptFromInsideAnOperation_data();
    void noFolderPromptFromInsideAnOperation();
    void unansweredPresetRequestsCount_data();
    void unansweredPresetRequestsCount();
    void restoreStoresBesideTheFlashWork();
    void unsavedResourceEditsFirst_data();
    void unsavedResourceEditsFirst();
    void backupToAFullDisk();
    void restoreChecksEveryFileFirst_data();
    void restoreChecksEveryFileFirst();
    void imagesNeedAResourceMemory();
    void imagesNeedTheWholeTable();
    void backupPutsEveryHostBack();
    void backupCutOffNamesWhatWasNotPutBack();
};

void TestBackup::backupWritesEveryUsedSlot()
{
    WindowFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    // The user's own settings: the tuner view with a colour of their choosing.
    f.module->setView(6);
    const int colour = firstColourPlace(f.dock()->host(7));
    f.module->setParameterValue(7, colour, 0x4321);
    f.dock()->reloadParams();
    QTemporaryDir folder;
    QVERIFY(QFile(presetFile(folder, 2)).open(QIODevice::WriteOnly)); // left from before
    QVERIFY(QFile(imageFile(folder, 10)).open(QIODevice::WriteOnly));

    // Each preset's values are read once the module said it loaded it: no pause of the
    // program's own runs.
    const qint64 timers = FixedTimers::spentMs();
    run(f.dock(), false, folder.path(), QStringLiteral("information"));
    QCOMPARE(FixedTimers::spentMs(), timers);

    const QStringList lines = f.lines();
    const QStringList progress = lines.filter(QStringLiteral("Backup "));
    QCOMPARE(progress, QStringList({"Backup preset 1", "Backup preset 3", "Backup image 1",
                                    "Backup image 2", "Backup image 3"}));
    QVERIFY(!QFile::exists(presetFile(folder, 2)));
    QVERIFY(!QFile::exists(imageFile(folder, 10)));
    QSettings third(presetFile(folder, 3), QSettings::IniFormat);
    QCOMPARE(third.value(QStringLiteral("global/name")).toString(),
             QStringLiteral("Night Spectrum"));
    const int word = f.dock()->host(0)->parameter(0)->word;
    QCOMPARE(third.value(QStringLiteral("global/par%1").arg(word)).toInt(), 3);
    const int viewColour = firstColourPlace(f.dock()->host(4));
    const int viewWord = f.dock()->host(4)->parameter(viewColour)->word;
    QCOMPARE(third.value(QStringLiteral("view/par%1").arg(viewWord)).toInt(),
             f.module->presetValue(2, 4, viewColour));
    QSettings first(presetFile(folder, 1), QSettings::IniFormat);
    QCOMPARE(first.value(QStringLiteral("global/name")).toString(), QStringLiteral("Classic VU"));
    for (int slot = 1; slot <= SampleImages; ++slot) {
        ImageBackupFile image;
        QCOMPARE(image.read(imageFile(folder, slot)), ImageBackupFile::ReadResult::Read);
        compareImage(image, flashSlot(f.module, slot));
    }
    // The module and the editor are back on what the user had.
    QCOMPARE(f.module->viewMode(), 6);
    QCOMPARE(f.module->parameterValue(7, colour), 0x4321);
    QTRY_VERIFY(f.window->hostView() && f.window->hostView()->hostIndex() == 7);
}

// Backs up one module and restores to another, empty one, then compares both. The folder is the
// only link between the two docks, so a match shows that the files alone carry presets and images.
void TestBackup::restorePutsTheFolderBack()
{
    QTemporaryDir folder;
    // Indexed by slot, not by file number; the entry of the unused slot 1 stays empty.
    QVector<QVector<int>> stored(3);
    QByteArray names[3];
    {
        // The inner scope ends this fixture before the second one starts. What the comparison
        // needs is copied out first, as the module goes with it.
        DockFixture original(threeSlots());
        QVERIFY(original.waitReady());
        run(original.dock, false, folder.path(), QStringLiteral("information"));
        for (int slot : {0, 2}) {
            names[slot] = original.module->presetName(slot);
            // A preset covers the global host and the host of its own view, so these two are
            // collected. The restored values must be read in the same order, since the lists are
            // compared place by place.
            for (int host : {0, 1 + original.module->presetViewType(slot)}) {
                for (int place = 0; place < original.module->parameterCount(host); ++place) {
                    stored[slot] << original.module->presetValue(slot, host, place);
                }
            }
        }
    }
    // An empty module with an unformatted resource memory.
    DockFixture f(threeSlots(false));
    QVERIFY(f.waitReady());
    // Unformatted flash has no table, hence no entries. This makes sure that the table found at
    // the end was made by the restore.
    QCOMPARE(f.dock->resourceMemory().count(), 0);
    // The hosts come after the table here: wait until every parameter is defined, as it is
    // long before a user could choose a folder.
    QTRY_VERIFY(f.dock->activeViewHost() > 0);
    QVERIFY(f.waitEnumerated());
    run(f.dock, true, folder.path(), QStringLiteral("information"));

    QCOMPARE(f.lines().filter(QStringLiteral("Restore ")),
             QStringList({"Restore preset 1", "Restore preset 3", "Restore image 1",
                          "Restore image 2", "Restore image 3"}));
    // The folder has files for presets 1 and 3, so two slots are stored and the remaining one is
    // erased.
    QCOMPARE(f.module->sentByProgram(EraseRequest).size(), 1);
    // Byte 2 of the message, after the two bytes of the code, is the slot counted from 0: the
    // value 1 is preset 2.
    QCOMPARE(uchar(f.module->sentByProgram(EraseRequest)[0][2]), 1);
    QCOMPARE(f.module->sentByProgram(StoreRequest).size(), 2);
    QCOMPARE(f.module->presetName(1), QByteArray());
    for (int slot : {0, 2}) {
        QCOMPARE(f.module->presetName(slot), names[slot]);
        QVector<int> values;
        for (int host : {0, 1 + f.module->presetViewType(slot)}) {
            for (int place = 0; place < f.module->parameterCount(host); ++place) {
                values << f.module->presetValue(slot, host, place);
            }
        }
        QCOMPARE(values, stored[slot]);
    }
    // A table of 128 entries was made; the module's flash holds the folder's images.
    QCOMPARE(le(f.module->flashBytes(0, 16), 2, 2), 128u);
    // Starts at 1 because entry 0 is the header. Slots 1 to 3 must match their files; 4 to 127
    // must equal entry 127, which is itself checked to be empty.
    for (int slot = 1; slot < 128; ++slot) {
        ImageBackupFile expected;
        if (slot > SampleImages) {
            expected = flashSlot(f.module, 127); // an empty entry
            QCOMPARE(expected.type, uint16_t(0xFFFF));
        } else {
            QCOMPARE(expected.read(imageFile(folder, slot)), ImageBackupFile::ReadResult::Read);
        }
        compareImage(flashSlot(f.module, slot), expected);
    }
    // The module uses the last preset restored, and the dock follows it.
    QCOMPARE(f.module->viewMode(), 3);
    // Preset 3 came last and selects view 3, whose host is 4.
    QCOMPARE(f.dock->activeViewHost(), 4);
}

void TestBackup::foldersWithoutImagesOrBackup_data()
{
    QTest::addColumn<bool>("withPresets");
    QTest::newRow("no backup at all") << false;
    QTest::newRow("presets but no images") << true;
}

void TestBackup::foldersWithoutImagesOrBackup()
{
    QFETCH(bool, withPresets);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QTemporaryDir folder;
    QVERIFY(QFile(folder.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly));
    if (withPresets) {
        writePreset(presetFile(folder, 2), QStringLiteral("Only one"));
    }
    f.module->clearTrace();
    const auto records =
        run(f.dock, true, folder.path(),
            withPresets ? QStringLiteral("information") : QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    if (!withPresets) {
        QCOMPARE(records.last().text,
                 QStringLiteral("No backup in %1: it holds no preset (.evp) or image (.evi) files.")
                     .arg(QDir::toNativeSeparators(folder.path())));
        for (uint16_t code : {FlashData, SectorErase, StoreRequest, EraseRequest}) {
            QCOMPARE(f.module->sentByProgram(code).size(), 0);
        }
        QCOMPARE(f.module->presetName(0), QByteArray("Classic VU").leftJustified(16, '\0'));
        QCOMPARE(flashSlot(f.module, 1).type, uint16_t(1));
        return;
    }
    QCOMPARE(records.last().text,
             QStringLiteral("Restore complete\n1 presets and 0 images restored from %1.")
                 .arg(QDir::toNativeSeparators(folder.path())));
    QCOMPARE(f.module->presetName(0), QByteArray());
    QCOMPARE(f.module->presetName(1), QByteArray("Only one").leftJustified(16, '\0'));
    for (int slot = 1; slot <= SampleImages; ++slot) {
        QCOMPARE(flashSlot(f.module, slot).type, uint16_t(0xFFFF));
    }
}

void TestBackup::damagedImageFileIsRefused()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QTemporaryDir folder;
    run(f.dock, false, folder.path(), QStringLiteral("information"));
    const ImageBackupFile second = flashSlot(f.module, 2);
    const ImageBackupFile kept = flashSlot(f.module, 3);
    QFile damaged(imageFile(folder, 2));
    QVERIFY(damaged.resize(damaged.size() - 1));

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(records.size() >= 3);
    QCOMPARE(records[1].kind, QStringLiteral("question"));
    QCOMPARE(records.last().text,
             QStringLiteral("Restore incomplete. Presets not restored: 0, images not restored: 1.\n"
                            "image2.evi: the file is damaged"));
    // The slot keeps the image it held.
    compareImage(flashSlot(f.module, 2), second);
    compareImage(flashSlot(f.module, 3), kept);
}

void TestBackup::restoreTakesOnlyWhatAFileHolds_data()
{
    QTest::addColumn<QString>("key"); // in the group global
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("why");
    // A file that holds no value of the module is not restored: its slot stays as it is.
    QTest::addColumn<bool>("restored");

    const QByteArray claimsTwoGiB("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    QTest::newRow("a name that is a list claiming 2^31-1 entries")
        << "name" << claimsTwoGiB << "does not hold a text" << false;
    QTest::newRow("a view selector that is a list claiming 2^31-1 entries")
        << "par8240" << claimsTwoGiB << "does not hold an integer" << false;
    QTest::newRow("a view selector below 0")
        << "par8240" << QByteArray("-1") << "holds -1, outside the parameter's range," << true;
}

// A backup's preset files are the user's files too: a value is read as the text it is, and
// taken only within its parameter's range.
void TestBackup::restoreTakesOnlyWhatAFileHolds()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, why);
    QFETCH(bool, restored);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(f.waitEnumerated());
    QCOMPARE(f.dock->host(0)->parameter(0)->word, 0x2030);
    const int view = f.module->viewMode();
    QTemporaryDir folder;
    QFile file(presetFile(folder, 1));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("[global]\n" + key.toLatin1() + '=' + value + '\n') > 0);
    file.close();

    f.module->clearTrace();
    if (!restored) {
        ScriptedPrompts prompts;
        prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"),
                           folder.path());
        prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Restore"), Prompts::Ok);
        f.dock->loadAll();
        QCOMPARE(prompts.records.last().text,
                 QStringLiteral("Nothing in %1 was restored: no file in it can be put back into "
                                "this Orvane.\npreset1.evp: the file holds no value of this "
                                "Orvane's parameters")
                     .arg(QDir::toNativeSeparators(folder.path())));
        QCOMPARE(f.module->presetName(0), QByteArray("Classic VU").leftJustified(16, '\0'));
        QVERIFY(f.module->sentByProgram(StoreRequest).isEmpty());
        QVERIFY(f.module->sentByProgram(EraseRequest).isEmpty());
    } else {
        run(f.dock, true, folder.path(), QStringLiteral("information"));
        QCOMPARE(f.module->presetName(0), QByteArray("Preset 1").leftJustified(16, '\0'));
    }
    QCOMPARE(f.module->viewMode(), view);
    for (const QByteArray &message : f.module->sentByProgram(0x0013)) {
        QVERIFY(message.size() < 6 || message[2] != 0 || message[4] != 0);
    }
    QVERIFY(f.hasLine(QStringLiteral("%1: global/%2 %3 and was skipped")
                          .arg(QDir::toNativeSeparators(presetFile(folder, 1)), key, why)));
}

void TestBackup::unwritableFilesAreReported()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QTemporaryDir folder;
    // Folders where the files of preset 1 and image 2 should go.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("preset1.evp")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("image2.evi")));

    const auto records = run(f.dock, false, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().title, QStringLiteral("Backup"));
    // One box names each file and why.
    const QStringList lines = records.last().text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(
        lines[0],
        QStringLiteral("Backup incomplete. Presets not backed up: 1, images not backed up: 1."));
    QCOMPARE(lines[1], QStringLiteral("preset1.evp: Cannot open file"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("image2.evi: Cannot write %1: ")
                                     .arg(QDir::toNativeSeparators(imageFile(folder, 2)))),
             qPrintable(lines[2]));
    QVERIFY(QFile::exists(presetFile(folder, 3)));
    QVERIFY(QFile::exists(imageFile(folder, 3)));
}

void TestBackup::lostTableEntriesKeepTheirFiles_data()
{
    QTest::addColumn<int>("passed"); // read replies that come before the lost ones
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("notBackedUp");
    QTest::addColumn<bool>("thirdWritten");
    QTest::addColumn<QString>("named"); // the files the end box names
    QTest::newRow("entries of slots 1 and 2") << 1 << 3 << 2 << true << "image1.evi, image2.evi";
    QTest::newRow("the header") << 0 << 1 << 127 << false << "image1.evi, image2.evi, ";
}

// A slot whose table entry never came may hold an image: its file from an earlier backup
// stays, and the backup says it is incomplete.
void TestBackup::lostTableEntriesKeepTheirFiles()
{
    QFETCH(int, passed);
    QFETCH(int, lost);
    QFETCH(int, notBackedUp);
    QFETCH(bool, thirdWritten);
    QFETCH(QString, named);
    DockFixture f(threeSlots());
    f.module->setReadPieceSize(32); // an entry a piece
    f.module->dropReplies(0x0203, passed, lost);
    QVERIFY(f.waitReady(10000));
    QTemporaryDir folder;
    QFile earlier(imageFile(folder, 1));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    QVERIFY(earlier.write("from before") > 0);
    earlier.close();

    const auto records = run(f.dock, false, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    const QStringList lines = records.last().text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral(
                           "Backup incomplete. Presets not backed up: 0, images not backed up: %1.")
                           .arg(notBackedUp));
    QVERIFY2(lines[1].startsWith(named), qPrintable(lines[1]));
    QVERIFY(lines[1].endsWith(QStringLiteral(": its entry of the slot table did not arrive")));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("from before"));
    QCOMPARE(QFile::exists(imageFile(folder, 3)), thirdWritten);
}

void TestBackup::oneOperationAtATime()
{
    WindowFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QList<QAction *> actions = f.window->findChildren<QAction *>();
    QStringList enabledDuring;
    QTemporaryDir folder;
    // From inside the backup's waits: nothing may start another operation on the module.
    // Entries that start nothing on the module stay enabled: the menus, quitting, help, the
    // docks (the Screen dock's frames wait for the operation to end), the language of the
    // next start.
    const QStringList harmless = {QStringLiteral("Quit"),
                                  QStringLiteral("About Meterdeck"),
                                  QStringLiteral("Device Access..."),
                                  QStringLiteral("Log"),
                                  QStringLiteral("Parameters"),
                                  QStringLiteral("Screen"),
                                  QStringLiteral("System Language"),
                                  QStringLiteral("English"),
                                  QStringLiteral("Deutsch")};
    const auto reach = [&] {
        for (QAction *action : actions) {
            const QString text = action->text().remove(QLatin1Char('&'));
            if (action->isEnabled() && !text.isEmpty() && !action->menu() &&
                !harmless.contains(text)) {
                enabledDuring << text;
            }
        }
        f.dock()->loadAll();
        f.dock()->loadPreset();
        f.dock()->savePreset();
        f.dock()->openPresets();
    };
    const InsideWait inside([&] { return f.dock()->operationGate()->isBusy(); }, reach);
    run(f.dock(), false, folder.path(), QStringLiteral("information"));
    QVERIFY(inside.ran());
    QVERIFY2(enabledDuring.isEmpty(), qPrintable(enabledDuring.join(QLatin1String(", "))));
    QTRY_VERIFY(f.window->restoreAction()->isEnabled());
    for (QAction *action : actions) {
        if (action->text().endsWith(QLatin1String("Preset..."))) {
            QVERIFY(action->isEnabled());
        }
    }
}

// Files for slots the module does not have are not restored, and the end box names them.
void TestBackup::restoreCountsFilesForSlotsTheModuleLacks()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    run(f.dock, false, folder.path(), QStringLiteral("information"));
    const int entries = f.dock->resourceMemory().count();
    QCOMPARE(entries, 128);
    QVERIFY(QFile::copy(imageFile(folder, 1), imageFile(folder, entries)));
    QVERIFY(QFile::copy(imageFile(folder, 1), imageFile(folder, 200)));
    QVERIFY(QFile::copy(presetFile(folder, 1), presetFile(folder, 4)));
    f.module->clearTrace();

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text,
             QStringLiteral("Restore incomplete. Presets not restored: 1, images not restored: 2.\n"
                            "preset4.evp: the Orvane has no preset slot 4\n"
                            "image128.evi: the slot table has no slot 128\n"
                            "image200.evi: the slot table has no slot 200"));
    // What fits the module was restored all the same.
    QCOMPARE(f.module->sentByProgram(StoreRequest).size(), 2);
    QCOMPARE(f.module->presetName(0), QByteArray("Classic VU").leftJustified(16, '\0'));
    QCOMPARE(flashSlot(f.module, 3).type, uint16_t(1));

    // A folder with nothing this module has a slot for is refused before anything is sent.
    for (const QString &path : {presetFile(folder, 1), presetFile(folder, 3), imageFile(folder, 1),
                                imageFile(folder, 2), imageFile(folder, 3)}) {
        QVERIFY(QFile::remove(path));
    }
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Restore"), Prompts::Ok);
    f.dock->loadAll();
    QCOMPARE(prompts.records.value(1).text,
             QStringLiteral("Nothing in %1 was restored: no file in it can be put back into this "
                            "Orvane.\n"
                            "preset4.evp: the Orvane has no preset slot 4\n"
                            "image128.evi: the slot table has no slot 128\n"
                            "image200.evi: the slot table has no slot 200")
                 .arg(QDir::toNativeSeparators(folder.path())));
    for (uint16_t code : {FlashData, SectorErase, StoreRequest, EraseRequest}) {
        QCOMPARE(f.module->sentByProgram(code).size(), 0);
    }
}

// The module takes a name whose first byte is 0xFF for an empty slot: such a preset would
// be lost at the next backup.
void TestBackup::restoreRefusesANameThatReadsAsEmpty()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    run(f.dock, false, folder.path(), QStringLiteral("information"));
    QSettings(presetFile(folder, 3), QSettings::IniFormat)
        .setValue(QStringLiteral("global/name"), QString(QChar(0xFF)) + QStringLiteral("ber"));
    f.module->clearTrace();

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text,
             QStringLiteral("Restore incomplete. Presets not restored: 1, images not restored: 0.\n"
                            "preset3.evp: A name starting with \"\u00FF\" would read as an empty "
                            "slot."));
    const QVector<QByteArray> stores = f.module->sentByProgram(StoreRequest);
    QCOMPARE(stores.size(), 1);
    QCOMPARE(uchar(stores[0][2]), 0);
    QCOMPARE(f.module->presetName(2), QByteArray("Night Spectrum").leftJustified(16, '\0'));
}

void TestBackup::backupAsksBeforeTouchingAnEarlierBackup_data()
{
    QTest::addColumn<QStringList>("earlier"); // files in the folder before the backup
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    const QStringList backup = {"preset1.evp", "preset2.evp", "image1.evi", "image10.evi",
                                "notes.txt"};
    // A file that is not part of a backup does not lead to the question.
    QTest::newRow("a fresh folder") << QStringList({"notes.txt"}) << false << true;
    QTest::newRow("an earlier backup, Yes") << backup << true << true;
    QTest::newRow("an earlier backup, No") << backup << true << false;
}

// Preset 1 and image 1 would be replaced, preset 2 (an empty slot) and image 10 deleted.
void TestBackup::backupAsksBeforeTouchingAnEarlierBackup()
{
    QFETCH(QStringList, earlier);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    const QByteArray before = "[global]\nname=From before\n";
    for (const QString &name : earlier) {
        QVERIFY(writeFile(folder.filePath(name), before));
    }
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    if (asked) {
        prompts.expectButton(QStringLiteral("question"), QStringLiteral("Backup"),
                             yes ? Prompts::Yes : Prompts::No);
    }
    if (yes) {
        prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    }
    f.dock->saveAll();

    QCOMPARE(prompts.records.size(), 1 + int(asked) + int(yes));
    if (asked) {
        const ScriptedPrompts::Record &question = prompts.records[1];
        QCOMPARE(question.text,
                 QStringLiteral("This backup replaces 2 and deletes 2 files of an earlier backup "
                                "in %1. Continue?")
                     .arg(QDir::toNativeSeparators(folder.path())));
        QCOMPARE(question.buttons, Prompts::Yes | Prompts::No);
        QCOMPARE(question.defaultButton, Prompts::No);
    }
    QCOMPARE(contents(folder.filePath(QStringLiteral("notes.txt"))), before);
    if (!yes) {
        // Nothing was touched: not the folder, not the module's current preset.
        for (const QString &name : earlier) {
            QCOMPARE(contents(folder.filePath(name)), before);
        }
        QCOMPARE(f.module->sentByProgram(LoadRequest).size(), 0);
        return;
    }
    QVERIFY(!QFile::exists(presetFile(folder, 2)));
    QVERIFY(!QFile::exists(imageFile(folder, 10)));
    QCOMPARE(QSettings(presetFile(folder, 1), QSettings::IniFormat)
                 .value(QStringLiteral("global/name"))
                 .toString(),
             QStringLiteral("Classic VU"));
    ImageBackupFile image;
    QCOMPARE(image.read(imageFile(folder, 1)), ImageBackupFile::ReadResult::Read);
}

void TestBackup::restoreAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestBackup::restoreAsksFirst()
{
    QFETCH(bool, yes);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    writePreset(presetFile(folder, 2), QStringLiteral("Only one"));
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Restore"),
                         yes ? Prompts::Yes : Prompts::No);
    if (yes) {
        prompts.expectButton(QStringLiteral("information"), QStringLiteral("Restore"), Prompts::Ok);
    }
    f.dock->loadAll();

    const ScriptedPrompts::Record &question = prompts.records.value(1);
    QCOMPARE(question.text,
             QStringLiteral("Restoring the backup in %1 replaces every preset slot and image on "
                            "the module. Continue?")
                 .arg(QDir::toNativeSeparators(folder.path())));
    QCOMPARE(question.buttons, Prompts::Yes | Prompts::No);
    QCOMPARE(question.defaultButton, Prompts::No);
    if (yes) {
        QCOMPARE(f.module->presetName(1), QByteArray("Only one").leftJustified(16, '\0'));
        return;
    }
    for (uint16_t code : {FlashData, SectorErase, StoreRequest, EraseRequest}) {
        QCOMPARE(f.module->sentByProgram(code).size(), 0);
    }
    QCOMPARE(f.module->presetName(0), QByteArray("Classic VU").leftJustified(16, '\0'));
}

void TestBackup::noFolderPromptFromInsideAnOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("the image phase of a backup") << QStringLiteral("backup");
    QTest::newRow("a resource save") << QStringLiteral("save");
    QTest::newRow("a snapshot") << QStringLiteral("snapshot");
}

// A backup or restore asked for from inside another operation's wait starts nothing: it
// does not even ask for its folder.
void TestBackup::noFolderPromptFromInsideAnOperation()
{
    QFETCH(QString, operation);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    const auto running = [&] {
        return f.dock->operationGate()->isBusy() &&
               (operation != QLatin1String("backup") || f.hasLine("Backup image 1"));
    };
    const InsideWait inside(running, [&] {
        f.dock->saveAll();
        f.dock->loadAll();
    });
    if (operation == QLatin1String("backup")) {
        prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"),
                           folder.path());
        prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
        f.dock->saveAll();
    } else if (operation == QLatin1String("save")) {
        f.dock->resourceMemory().clearSlot(SampleImages);
        QCOMPARE(f.dock->resourceMemory().save(), int(ResourceMemory::Saved));
    } else {
        prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Image"), QString());
        f.dock->snapshot();
    }
    QVERIFY(inside.ran());
    int folderPrompts = 0;
    for (const ScriptedPrompts::Record &record : prompts.records) {
        folderPrompts += record.kind == QLatin1String("directory") ? 1 : 0;
    }
    QCOMPARE(folderPrompts, operation == QLatin1String("backup") ? 1 : 0);
}

void TestBackup::unansweredPresetRequestsCount_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("dropped"); // the module's first reply of this code never comes
    QTest::addColumn<QString>("end");
    QTest::newRow("a load during a backup")
        << false << int(Loaded)
        << "Backup incomplete. Presets not backed up: 1, images not backed up: 0.\n"
           "preset1.evp: the Orvane did not confirm loading the preset";
    QTest::newRow("a store during a restore")
        << true << int(Stored)
        << "Restore incomplete. Presets not restored: 1, images not restored: 0.\n"
           "preset1.evp: the Orvane did not confirm storing it";
    QTest::newRow("an erase during a restore")
        << true << int(Erased)
        << "Restore incomplete. Presets not restored: 1, images not restored: 0.\n"
           "preset slot 2: the Orvane did not confirm emptying it";
}

// Without the module's reply a preset request is not known to be done.
void TestBackup::unansweredPresetRequestsCount()
{
    QFETCH(bool, restore);
    QFETCH(int, dropped);
    QFETCH(QString, end);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    if (restore) {
        run(f.dock, false, folder.path(), QStringLiteral("information"));
    }
    f.module->dropReplies(uint16_t(dropped), 0, 1);

    // The wait for the reply is bounded: it ran out, and the operation went on.
    const qint64 timers = FixedTimers::spentMs();
    const auto records = run(f.dock, restore, folder.path(), QStringLiteral("warning"));
    QVERIFY(FixedTimers::spentMs() > timers);
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text, end);
    if (!restore) {
        // The values read after it could be another preset's.
        QVERIFY(!QFile::exists(presetFile(folder, 1)));
        QVERIFY(QFile::exists(presetFile(folder, 3)));
    }
}

// The presets' stores and erases do not wait for each other's replies: the module takes
// them in order, so the images' flash work starts before the first reply has come, and
// every reply still counts.
void TestBackup::restoreStoresBesideTheFlashWork()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    run(f.dock, false, folder.path(), QStringLiteral("information"));
    const QByteArray lastName = f.module->presetName(2);
    QVERIFY(f.module->erasePreset(2));
    f.module->delayReplies(Stored, 400);
    f.module->delayReplies(Erased, 400);
    f.module->clearTrace();

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("information"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Restore complete"));
    QCOMPARE(f.module->presetName(2), lastName);
    int firstErase = -1;
    int firstReply = -1;
    const auto trace = f.module->trace();
    for (int i = 0; i < trace.size(); ++i) {
        const int code = uchar(trace[i].bytes[0]) | (uchar(trace[i].bytes[1]) & 0x03) << 8;
        if (firstErase < 0 && trace[i].toModule && code == 0x0005) {
            firstErase = i;
        }
        if (firstReply < 0 && !trace[i].toModule && (code == Stored || code == Erased)) {
            firstReply = i;
        }
    }
    QVERIFY(firstErase >= 0 && firstReply >= 0);
    QVERIFY2(firstErase < firstReply,
             qPrintable(QStringLiteral("%1 %2").arg(firstErase).arg(firstReply)));
}

void TestBackup::unsavedResourceEditsFirst_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("onModule");     // slot 1 is still on the module afterwards
    QTest::addColumn<QString>("fileHolds"); // image1.evi: "earlier", "module" or nothing
    QTest::addColumn<bool>("tableLost");    // the table read again does not come
    QTest::newRow("backup: saved first") << false << int(Prompts::Save) << false << "" << false;
    QTest::newRow("backup: discarded first")
        << false << int(Prompts::Discard) << true << "module" << false;
    QTest::newRow("backup: discarded, the table not read again")
        << false << int(Prompts::Discard) << true << "earlier" << true;
    QTest::newRow("backup: cancelled")
        << false << int(Prompts::Cancel) << true << "earlier" << false;
    QTest::newRow("restore: cancelled")
        << true << int(Prompts::Cancel) << true << "earlier" << false;
}

// An image deleted in the resource model and not saved: backup and restore ask first, and
// a backup never takes the model's word that a slot the module holds is empty.
void TestBackup::unsavedResourceEditsFirst()
{
    QFETCH(bool, restore);
    QFETCH(int, answer);
    QFETCH(bool, onModule);
    QFETCH(QString, fileHolds);
    QFETCH(bool, tableLost);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    // The start-up reload has to let go of the module first, since an operation begun while the
    // gate is busy is refused.
    QTRY_VERIFY(!f.dock->operationGate()->isBusy());
    QTemporaryDir folder;
    QFile earlier(imageFile(folder, 1));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    QVERIFY(earlier.write("from before") > 0);
    earlier.close();
    const ImageBackupFile first = flashSlot(f.module, 1);
    // Changes the dock's model alone; the module keeps the image until the model is saved.
    f.dock->resourceMemory().clearSlot(1);
    f.module->clearTrace();
    // Set after the start-up read has succeeded, so the reply lost is that of the read that
    // follows Discard.
    if (tableLost) {
        f.module->dropReplies(0x0203, 0, 1); // the header
    }

    ScriptedPrompts prompts;
    const QString title = restore ? QStringLiteral("Restore") : QStringLiteral("Backup");
    // This question comes before the folder prompt. After Cancel no other box is scripted, as
    // neither operation goes on to ask for a folder.
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Resources"),
                         Prompts::Button(answer));
    if (answer != Prompts::Cancel) {
        prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"),
                           folder.path());
        // The earlier file is replaced or deleted: asked too.
        if (!tableLost) {
            // The folder holds nothing but image1.evi. Without the table that file is neither
            // replaced nor deleted, so there is nothing to ask about.
            prompts.expectButton(QStringLiteral("question"), title, Prompts::Yes);
        }
        // Without the table no image is backed up: the end box says so.
        prompts.expectButton(tableLost ? QStringLiteral("warning") : QStringLiteral("information"),
                             title, Prompts::Ok);
    }
    restore ? f.dock->loadAll() : f.dock->saveAll();

    QCOMPARE(prompts.records.first().text,
             QStringLiteral("The resource memory has changes that are not saved to the module. "
                            "Save them first, or discard them?"));
    // Slot 1 keeps its type exactly when the deletion did not reach the module.
    QCOMPARE(flashSlot(f.module, 1).type == first.type, onModule);
    // Save and Discard both settle the edits; after Cancel they are still pending in the model.
    QCOMPARE(f.dock->resourceMemory().isModified(), answer == Prompts::Cancel);
    if (answer == Prompts::Cancel) {
        QVERIFY(f.module->sentByProgram(FlashData).isEmpty());
        QVERIFY(f.module->sentByProgram(StoreRequest).isEmpty());
    }
    if (fileHolds.isEmpty()) {
        QVERIFY(!QFile::exists(imageFile(folder, 1)));
    } else if (fileHolds == QLatin1String("earlier")) {
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("from before"));
    } else {
        ImageBackupFile image;
        QCOMPARE(image.read(imageFile(folder, 1)), ImageBackupFile::ReadResult::Read);
        compareImage(image, first);
    }
}

// A backup onto a disk with no room left: no file counts as backed up, none is left empty,
// and the box names each one; a restore of that folder then leaves the module as it was.
void TestBackup::backupToAFullDisk()
{
    FullDisk disk;
    if (!disk.isMounted()) {
        QSKIP(qPrintable(disk.skipReason()));
    }
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    const QString folder = disk.path() + QStringLiteral("/backup");
    QVERIFY(QDir().mkpath(folder));
    // A file of an earlier backup stays as it was when its new one cannot be written.
    const QString earlier = folder + QStringLiteral("/preset1.evp");
    QVERIFY(writeFile(earlier, "from before"));
    disk.fill();
    const QByteArray flash = f.module->flashBytes(0, f.module->flashSize());
    const QByteArray names[] = {f.module->presetName(0), f.module->presetName(1),
                                f.module->presetName(2)};

    const auto records = run(f.dock, false, folder, QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    const QStringList lines = records.last().text.split(QLatin1Char('\n'));
    QCOMPARE(
        lines.value(0),
        QStringLiteral("Backup incomplete. Presets not backed up: 2, images not backed up: 3."));
    const QStringList files = {"preset1.evp", "preset3.evp", "image1.evi", "image2.evi",
                               "image3.evi"};
    QCOMPARE(lines.size(), files.size() + 1);
    for (int i = 0; i < files.size(); ++i) {
        const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + files[i]);
        QCOMPARE(
            lines[i + 1],
            QStringLiteral("%1: Cannot write %2: No space left on device").arg(files[i], path));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"preset1.evp"}));
    QCOMPARE(contents(earlier), QByteArray("from before"));

    f.module->clearTrace();
    const auto restore = run(f.dock, true, folder, QStringLiteral("warning"));
    QVERIFY(restore.last().text.startsWith(QStringLiteral("Nothing in")));
    for (uint16_t code : {FlashData, SectorErase, StoreRequest, EraseRequest}) {
        QCOMPARE(f.module->sentByProgram(code).size(), 0);
    }
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(f.module->presetName(slot), names[slot]);
    }
    QVERIFY(f.module->flashBytes(0, f.module->flashSize()) == flash);
}

void TestBackup::restoreChecksEveryFileFirst_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("keep"); // bytes of the backup's file kept; -1: garbage instead
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("alone"); // the only file of the folder
    const QString noValue = QStringLiteral("the file holds no value of this Orvane's parameters");
    const QString damaged = QStringLiteral("the file is damaged");
    for (bool alone : {false, true}) {
        const char *folder = alone ? ", alone" : ", among others";
        QTest::addRow("an empty .evp%s", folder) << "preset1.evp" << 0 << noValue << alone;
        QTest::addRow("a .evp cut after its name%s", folder)
            << "preset1.evp" << 22 << noValue << alone;
        QTest::addRow("a .evp cut in a section header%s", folder)
            << "preset1.evp" << 3 << "the file cannot be read as a preset file" << alone;
        QTest::addRow("a garbage .evi%s", folder) << "image2.evi" << -1 << damaged << alone;
        QTest::addRow("a 0-byte .evi%s", folder) << "image2.evi" << 0 << damaged << alone;
        QTest::addRow("a .evi cut short%s", folder) << "image2.evi" << 40 << damaged << alone;
    }
}

// A file that fails its check is not restored and its slot keeps what it held; a folder of
// which nothing passes is refused before anything is sent.
void TestBackup::restoreChecksEveryFileFirst()
{
    QFETCH(QString, file);
    QFETCH(int, keep);
    QFETCH(QString, reason);
    QFETCH(bool, alone);
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    QTemporaryDir folder;
    run(f.dock, false, folder.path(), QStringLiteral("information"));
    const QString path = folder.filePath(file);
    QByteArray bytes = contents(path);
    bytes = keep < 0 ? QByteArray("\x13garbage, not an image\xff\xfe", 25) : bytes.left(keep);
    if (alone) {
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
            QVERIFY(QFile::remove(folder.filePath(name)));
        }
    }
    QVERIFY(writeFile(path, bytes) || bytes.isEmpty());
    QVERIFY(QFileInfo(path).size() == bytes.size());
    // What the module held: the preset and the image that file was made of.
    const QByteArray name = f.module->presetName(0);
    QVector<int> values;
    for (int place = 0; place < f.module->parameterCount(1); ++place) {
        values << f.module->presetValue(0, 1, place);
    }
    const ImageBackupFile image = flashSlot(f.module, 2);
    const QByteArray flash = f.module->flashBytes(0, f.module->flashSize());
    f.module->clearTrace();

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    const QString line = file + QStringLiteral(": ") + reason;
    const bool preset = file.endsWith(QLatin1String(".evp"));
    if (alone) {
        QCOMPARE(records.last().text,
                 QStringLiteral("Nothing in %1 was restored: no file in it can be put back into "
                                "this Orvane.\n%2")
                     .arg(QDir::toNativeSeparators(folder.path()), line));
        for (const VirtualOrvane::TraceEntry &entry : f.module->trace()) {
            const uint16_t code = uint16_t(le(entry.bytes, 0, 2) & 0x3FF);
            QVERIFY2(!entry.toModule ||
                         (code != FlashData && code != SectorErase && code != StoreRequest &&
                          code != EraseRequest && code != 0x0013),
                     qPrintable(QString::number(code, 16)));
        }
        QVERIFY(f.module->flashBytes(0, f.module->flashSize()) == flash);
    } else {
        QCOMPARE(records.last().text,
                 QStringLiteral("Restore incomplete. Presets not restored: %1, images not "
                                "restored: %2.\n%3")
                     .arg(preset ? 1 : 0)
                     .arg(preset ? 0 : 1)
                     .arg(line));
    }
    QCOMPARE(f.module->presetName(0), name);
    QVector<int> after;
    for (int place = 0; place < f.module->parameterCount(1); ++place) {
        after << f.module->presetValue(0, 1, place);
    }
    QCOMPARE(after, values);
    compareImage(flashSlot(f.module, 2), image);
}

// Image files for a module without resource memory are not put back: the restore says so.
void TestBackup::imagesNeedAResourceMemory()
{
    QTemporaryDir folder;
    {
        DockFixture original(threeSlots());
        QVERIFY(original.waitReady());
        run(original.dock, false, folder.path(), QStringLiteral("information"));
    }
    VirtualOrvane::Setup setup = threeSlots();
    setup.flashIdentifier = 0x123456;
    DockFixture f(setup);
    QVERIFY(f.waitReady());
    QVERIFY(waitStartupReload(f.dock));
    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text,
             QStringLiteral("Restore incomplete. Presets not restored: 0, images not restored: 3.\n"
                            "image1.evi, image2.evi, image3.evi: the Orvane has no resource "
                            "memory"));
    QCOMPARE(f.module->presetName(2), QByteArray("Night Spectrum").leftJustified(16, '\0'));
}

// A restore never formats over a table whose header did not come (it may be a table of 8
// entries), nor empties slots the table it read did not show.
void TestBackup::imagesNeedTheWholeTable()
{
    QTemporaryDir folder;
    {
        DockFixture original(threeSlots());
        QVERIFY(original.waitReady());
        run(original.dock, false, folder.path(), QStringLiteral("information"));
    }
    VirtualOrvane::Setup setup = threeSlots();
    setup.tableEntries = 8;
    DockFixture f(setup);
    f.module->dropReplies(0x0203, 0, 1); // the header
    QVERIFY(f.waitReady(10000));
    QVERIFY(waitStartupReload(f.dock));
    QCOMPARE(f.dock->resourceMemory().count(), 0);
    const QByteArray flash = f.module->flashBytes(0, f.module->flashSize());
    f.module->clearTrace();

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text,
             QStringLiteral("Restore incomplete. Presets not restored: 0, images not restored: 4.\n"
                            "image slots: the Orvane's slot table did not arrive whole: no image "
                            "slot was changed\n"
                            "image1.evi, image2.evi, image3.evi: the Orvane's slot table did not "
                            "arrive whole"));
    QCOMPARE(f.module->sentByProgram(SectorErase).size(), 0);
    QCOMPARE(f.module->sentByProgram(FlashData).size(), 0);
    QVERIFY(f.module->flashBytes(0, f.module->flashSize()) == flash);
    QCOMPARE(f.module->sentByProgram(StoreRequest).size(), 2);
}

// The backup loads every preset to read it: afterwards every host holds its values again,
// the view hosts that are not shown too. Meanwhile the editors show the user's settings and
// take no edits.
void TestBackup::backupPutsEveryHostBack()
{
    WindowFixture f(threeSlots());
    f.module->setView(6);
    QVERIFY(showReadyWindow(f));
    QVERIFY(f.waitEnumerated());
    // Preset 3 holds view 3 (host 4): its colour, changed here, is not on the screen.
    const int hidden = firstColourPlace(f.dock()->host(4));
    const int shown = firstColourPlace(f.dock()->host(7));
    QVERIFY(hidden >= 0 && shown >= 0);
    f.module->setParameterValue(4, hidden, 0x1234);
    f.module->setParameterValue(7, shown, 0x4321);
    QTRY_COMPARE(ParBase::valueBytes(f.dock()->host(7)->parameter(shown)),
                 QByteArray("\x21\x43", 2));
    QVERIFY(f.settle());
    HostViewForm *view = f.window->hostView();
    QVERIFY(view && view->hostIndex() == 7);
    ParametersDock *dock = f.window->parametersDock();
    auto *selector = dock->editor(0, 0)->findChild<QComboBox *>();
    QVERIFY(selector);
    QCOMPARE(selector->currentIndex(), 6);
    QSignalSpy selected(f.dock(), &UsbDock::hostSelected);

    bool looked = false;
    console->addLineObserver([&](const QString &line) {
        if (line != QLatin1String("Backup preset 3")) {
            return;
        }
        looked = true;
        // Preset 1 (view 0) was read: the editors still show the user's view, unrebuilt.
        QCOMPARE(f.window->hostView(), view);
        QCOMPARE(dock->shownHosts(), QVector<int>({0, 7}));
        QCOMPARE(selector->currentIndex(), 6);
        QVERIFY(!view->editors()[shown]->isEnabled());
        // Nor does the colour helper edit through it.
        static_cast<ParColForm *>(view->editors()[shown])->applyColour(0x0001, 0);
        QCOMPARE(ParBase::valueBytes(f.dock()->host(7)->parameter(shown)),
                 QByteArray("\x21\x43", 2));
        QVERIFY(!selector->isEnabled());
        for (QWidget *face : {static_cast<QWidget *>(view), static_cast<QWidget *>(dock)}) {
            const auto *held = face->findChild<QLabel *>(QStringLiteral("heldLabel"));
            QVERIFY(held && held->isVisible());
            QCOMPARE(held->text(), QStringLiteral("A backup reads every preset of the Orvane: "
                                                  "the settings can be edited again once it has "
                                                  "ended."));
        }
    });
    QTemporaryDir folder;
    run(f.dock(), false, folder.path(), QStringLiteral("information"));
    QVERIFY(looked);

    QCOMPARE(f.module->parameterValue(4, hidden), 0x1234);
    QCOMPARE(f.module->parameterValue(7, shown), 0x4321);
    QCOMPARE(f.module->viewMode(), 6);
    // The editors follow once, at the end, and take edits again.
    QCOMPARE(selected.count(), 1);
    QTRY_VERIFY(f.window->hostView() && f.window->hostView()->hostIndex() == 7);
    QVERIFY(f.window->hostView()->editors()[shown]->isEnabled());
    QTRY_VERIFY(dock->editor(0, 0) && dock->editor(0, 0)->isEnabled());
    QVERIFY(!dock->findChild<QLabel *>(QStringLiteral("heldLabel"))->isVisible());
}

// A backup whose module goes in the middle says which settings it could not put back.
void TestBackup::backupCutOffNamesWhatWasNotPutBack()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QVERIFY(waitEnumerated(f.dock, 5000));
    const QStringList names = f.dock->module()->configurationNames();
    QVERIFY(names.size() > 1);
    console->addLineObserver([&](const QString &line) {
        if (line == QLatin1String("Backup preset 3")) {
            f.module->unplugAfterMessages(0);
        }
    });
    QTemporaryDir folder;
    const auto records = run(f.dock, false, folder.path(), QStringLiteral("warning"));
    QVERIFY(!records.isEmpty());
    QCOMPARE(records.last().text,
             QStringLiteral("Backup incomplete: the Orvane was disconnected before the backup "
                            "ended.\nThe settings it had before the backup could not be put "
                            "back: the values of %1.")
                 .arg(names.join(QLatin1String(", "))));
}

// Supplies main() with the application object that widgets need. The moc include below belongs
// with it: the Q_OBJECT class is defined in this source file, so its generated code has to be
// compiled here.
QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
