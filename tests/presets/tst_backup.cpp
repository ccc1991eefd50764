// Backup and restore end to end: the dock, its preset slots and resource memory, the
// virtual module, and the folder of files in between.
#include "app/mainwindow.h"
#include "editors/hostviewform.h"
#include "core/operationgate.h"
#include "link/usbdock.h"
#include "params/hostentry.h"
#include "presets/imagebackupfile.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

enum Code : uint16_t {
    FlashData = 0x0004,
    SectorErase = 0x0005,
    StoreRequest = 0x0008,
    EraseRequest = 0x0009,
};
constexpr int SampleImages = 3; // the virtual module's formatted flash holds slots 1 to 3

VirtualOrvane::Setup threeSlots(bool samples = true)
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = 3u << 16 | 0x20; // slots 0 and 2 hold the sample presets
    setup.samplePresets = samples;
    if (!samples) {
        setup.flashState = VirtualOrvane::FlashState::Unformatted;
    }
    return setup;
}

QString presetFile(const QTemporaryDir &folder, int number)
{
    return folder.filePath(QStringLiteral("preset%1.evp").arg(number));
}

QString imageFile(const QTemporaryDir &folder, int slot)
{
    return folder.filePath(QStringLiteral("image%1.evi").arg(slot));
}

uint32_t le(const QByteArray &bytes, int offset, int width)
{
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | uchar(bytes[offset + i]);
    }
    return value;
}

// A slot of the module's own flash table and the bytes it names, as a backup file holds it.
ImageBackupFile flashSlot(const VirtualOrvane *module, int slot)
{
    const QByteArray entry = module->flashBytes(uint32_t(slot * 32), 32);
    ImageBackupFile image;
    image.type = uint16_t(le(entry, 0, 2));
    image.width = uint16_t(le(entry, 2, 2));
    image.height = uint16_t(le(entry, 4, 2));
    image.extra = uint16_t(le(entry, 6, 2));
    const QByteArray name = entry.mid(16, 16);
    image.name = QString::fromLatin1(name.left(name.indexOf('\0') < 0 ? 16 : name.indexOf('\0')));
    if (image.type != 0xFFFF) {
        image.data = module->flashBytes(le(entry, 8, 4), int(le(entry, 12, 4)));
    }
    return image;
}

void compareImage(const ImageBackupFile &actual, const ImageBackupFile &expected)
{
    QCOMPARE(actual.name, expected.name);
    QCOMPARE(actual.type, expected.type);
    QCOMPARE(actual.width, expected.width);
    QCOMPARE(actual.height, expected.height);
    QCOMPARE(actual.extra, expected.extra);
    QVERIFY(actual.data == expected.data);
}

// Runs a backup or restore with that folder: warnings with these titles come first, then
// the end box of that kind.
QVector<ScriptedPrompts::Record> run(UsbDock *dock, bool restore, const QString &folder,
                                     const QString &endKind, const QStringList &warnings = {})
{
    ScriptedPrompts prompts;
    const QString title = restore ? QStringLiteral("Restore") : QStringLiteral("Backup");
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    for (const QString &warning : warnings) {
        prompts.expectButton(QStringLiteral("warning"), warning, QMessageBox::Ok);
    }
    prompts.expectButton(endKind, title, QMessageBox::Ok);
    // As a user would: the entries are greyed out while the start-up reload holds the module.
    QElapsedTimer clock;
    clock.start();
    while (dock->operationGate()->isBusy() && clock.elapsed() < 5000) {
        QTest::qWait(5);
    }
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
    void unwritableFilesAreReported();
    void lostTableEntriesKeepTheirFiles_data();
    void lostTableEntriesKeepTheirFiles();
    void oneOperationAtATime();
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

    run(f.dock(), false, folder.path(), QStringLiteral("information"));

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

void TestBackup::restorePutsTheFolderBack()
{
    QTemporaryDir folder;
    QVector<QVector<int>> stored(3);
    QByteArray names[3];
    {
        DockFixture original(threeSlots());
        QVERIFY(original.waitReady());
        run(original.dock, false, folder.path(), QStringLiteral("information"));
        for (int slot : {0, 2}) {
            names[slot] = original.module->presetName(slot);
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
    QCOMPARE(f.dock->resourceMemory().count(), 0);
    // The hosts come after the table here: wait until every parameter is defined, as it is
    // long before a user could choose a folder.
    QTRY_VERIFY(f.dock->activeViewHost() > 0);
    QVERIFY(f.waitEnumerated());
    run(f.dock, true, folder.path(), QStringLiteral("information"));

    QCOMPARE(f.lines().filter(QStringLiteral("Restore ")),
             QStringList({"Restore preset 1", "Restore preset 3", "Restore image 1",
                          "Restore image 2", "Restore image 3"}));
    QCOMPARE(f.module->sentByProgram(EraseRequest).size(), 1);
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
        QSettings(presetFile(folder, 2), QSettings::IniFormat)
            .setValue(QStringLiteral("global/name"), QStringLiteral("Only one"));
    }
    f.module->clearTrace();
    const auto records =
        run(f.dock, true, folder.path(),
            withPresets ? QStringLiteral("information") : QStringLiteral("warning"));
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
    QCOMPARE(records.last().text, QStringLiteral("Restore complete"));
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
    const ImageBackupFile kept = flashSlot(f.module, 3);
    QFile damaged(imageFile(folder, 2));
    QVERIFY(damaged.resize(damaged.size() - 1));

    const auto records = run(f.dock, true, folder.path(), QStringLiteral("warning"), {"Restore"});
    QCOMPARE(records[1].title, QStringLiteral("Restore"));
    QCOMPARE(records[1].text, QStringLiteral("The image file %1 is damaged and was not restored.")
                                  .arg(QDir::toNativeSeparators(imageFile(folder, 2))));
    QCOMPARE(
        records.last().text,
        QStringLiteral("Restore incomplete. Presets not restored: 0, images not restored: 1."));
    QCOMPARE(flashSlot(f.module, 2).type, uint16_t(0xFFFF));
    compareImage(flashSlot(f.module, 3), kept);
}

void TestBackup::unwritableFilesAreReported()
{
    DockFixture f(threeSlots());
    QVERIFY(f.waitReady());
    QTemporaryDir folder;
    // Folders where the files of preset 1 and image 2 should go.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("preset1.evp")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("image2.evi")));

    const auto records =
        run(f.dock, false, folder.path(), QStringLiteral("warning"), {"Save", "Save"});
    QCOMPARE(records[1].title, QStringLiteral("Save"));
    QCOMPARE(records[1].text, QStringLiteral("Cannot open file"));
    QCOMPARE(records[2].text, QStringLiteral("Cannot save image file"));
    QCOMPARE(records.last().title, QStringLiteral("Backup"));
    QCOMPARE(
        records.last().text,
        QStringLiteral("Backup incomplete. Presets not backed up: 1, images not backed up: 1."));
    QVERIFY(QFile::exists(presetFile(folder, 3)));
    QVERIFY(QFile::exists(imageFile(folder, 3)));
}

void TestBackup::lostTableEntriesKeepTheirFiles_data()
{
    QTest::addColumn<int>("passed"); // read replies that come before the lost ones
    QTest::addColumn<int>("lost");
    QTest::addColumn<int>("notBackedUp");
    QTest::addColumn<bool>("thirdWritten");
    QTest::newRow("entries of slots 1 and 2") << 1 << 3 << 2 << true;
    QTest::newRow("the header") << 0 << 1 << 127 << false;
}

// A slot whose table entry never came may hold an image: its file from an earlier backup
// stays, and the backup says it is incomplete.
void TestBackup::lostTableEntriesKeepTheirFiles()
{
    QFETCH(int, passed);
    QFETCH(int, lost);
    QFETCH(int, notBackedUp);
    QFETCH(bool, thirdWritten);
    DockFixture f(threeSlots());
    f.module->dropReplies(0x0203, passed, lost);
    QVERIFY(f.waitReady(10000));
    QTemporaryDir folder;
    QFile earlier(imageFile(folder, 1));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    QVERIFY(earlier.write("from before") > 0);
    earlier.close();

    const auto records = run(f.dock, false, folder.path(), QStringLiteral("warning"));
    QCOMPARE(records.last().text,
             QStringLiteral("Backup incomplete. Presets not backed up: 0, images not backed up: %1.")
                 .arg(notBackedUp));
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
    bool checked = false;
    QTemporaryDir folder;
    // From inside the backup's waits: nothing may start another operation on the module.
    // Entries that start nothing on the module stay enabled: the menus, quitting, help.
    const QStringList harmless = {QStringLiteral("Quit"), QStringLiteral("About Meterdeck"),
                                  QStringLiteral("Device Access..."), QStringLiteral("Log"),
                                  QStringLiteral("Parameters")};
    QTimer::singleShot(50, f.window, [&] {
        for (QAction *action : actions) {
            const QString text = action->text().remove(QLatin1Char('&'));
            if (action->isEnabled() && !text.isEmpty() && !action->menu()
                && !harmless.contains(text)) {
                enabledDuring << text;
            }
        }
        f.dock()->loadAll();
        f.dock()->loadPreset();
        f.dock()->savePreset();
        f.dock()->openPresets();
        checked = true;
    });
    run(f.dock(), false, folder.path(), QStringLiteral("information"));
    QVERIFY(checked);
    QVERIFY2(enabledDuring.isEmpty(), qPrintable(enabledDuring.join(QLatin1String(", "))));
    QTRY_VERIFY(f.window->restoreAction()->isEnabled());
    for (QAction *action : actions) {
        if (action->text().endsWith(QLatin1String("Preset..."))) {
            QVERIFY(action->isEnabled());
        }
    }
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
