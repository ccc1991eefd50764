// Preset files (.evp) through the dock's slots on the virtual module, and the image backup
// file format (.evi).
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/lastusedfolder.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "device/module.h"
#include "editors/hostviewform.h"
#include "params/hostentry.h"
#include "presets/imagebackupfile.h"
#include "presets/inireader.h"
#include "presets/iniwriter.h"
#include "presets/presetfile.h"
#include "presets/presetfileoperations.h"
#include "resources/resourcememory.h"
#include "tests/support/dockfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/paramvalues.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{

// The message type by which the tests pick parameter values out of what the program sent.
constexpr uint16_t ParameterValue = 0x0013;
// It fits into the 16 bits of a colour, so a file holding it is in range and loads.
constexpr int ColourValue = 0x1234;

// A window whose module is ready, with the editor of the active view host shown.
class ReadyWindow : public WindowFixture
{
public:
    // The waits build on each other, and the first that fails skips the rest. A constructor cannot
    // end the test, so the outcome goes into ready, which a test checks before it uses the window.
    ReadyWindow()
    {
        ready = waitReady() && waitEnumerated() &&
                QTest::qWaitFor([this] { return window->hostView() != nullptr; }, 5000);
    }

    // The host and the place must exist; neither is checked here.
    int wordAt(int host, int place) const { return dock()->host(host)->parameter(place)->word; }
    // Gives the key as QSettings names it, group first, with the parameter's word in decimal.
    // Where a test needs the bare name as it stands under a section header, it cuts "global/" with
    // mid(7) or "view/" with mid(5).
    QString key(const QString &group, int host, int place) const
    {
        return QStringLiteral("%1/par%2").arg(group).arg(wordAt(host, place));
    }

    bool ready = false;
};

// Parameter value messages the program sent for a host.
int valuesSentFor(const VirtualOrvane *module, int host)
{
    int count = 0;
    for (const QByteArray &message : module->sentByProgram(ParameterValue)) {
        // Byte 2 of the message is the host. The size is checked before the byte is read, and the
        // cast keeps a host above 127 from comparing as a negative char.
        count += message.size() >= 4 && uchar(message[2]) == host ? 1 : 0;
    }
    return count;
}

// A file's lines as they stand, not as QSettings would write them.
void writeRaw(const QString &path, const QByteArray &text)
{
    // A failed check returns from this helper and not from the calling test, though the test still
    // counts as failed. The file is closed on return, so the whole text is on disk for whoever
    // reads it next.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), qint64(text.size()));
}

// Parameter value messages the program sent for one parameter.
int valuesSentFor(const VirtualOrvane *module, int host, int place)
{
    int count = 0;
    for (const QByteArray &message : module->sentByProgram(ParameterValue)) {
        // Byte 4 is the parameter's place within the host, hence the larger minimum size. The
        // condition adds 1 or 0.
        count += message.size() >= 6 && uchar(message[2]) == host && uchar(message[4]) == place;
    }
    return count;
}

QString skippedLine(const QString &path, const QString &key, const QString &what)
{
    // The three texts are filled in by one call, so a percent sign and digit inside the path are
    // not taken for a place marker.
    return QStringLiteral("%1: %2 does not hold %3 and was skipped")
        .arg(QDir::toNativeSeparators(path), key, what);
}

} // namespace

// The class has no data members: tests build their own windows and folders, so the order in which
// they run does not matter.
class TestPresetFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savePresetWritesGlobalAndViewValues();
    void savingOverAFileKeepsItsOtherKeys();
    void nothingIsWrittenBeforeTheCommit_data();
    void nothingIsWrittenBeforeTheCommit();
    void savedNameGetsItsSuffix_data();
    void savedNameGetsItsSuffix();
    void loadPreset_data();
    void loadPreset();
    void unusableFiles_data();
    void unusableFiles();
    void notAPresetFile_data();
    void notAPresetFile();
    void fileOperationsWhileAnotherRuns_data();
    void fileOperationsWhileAnotherRuns();
    void valuesThatAreNoInteger_data();
    void valuesThatAreNoInteger();
    void valuesOutOfRange_data();
    void valuesOutOfRange();
    void namesReadAsQSettingsWroteThem_data();
    void namesReadAsQSettingsWroteThem();
    void writtenKeysReadBackTheSame_data();
    void writtenKeysReadBackTheSame();
    void imageFileWorkedExample();
    void damagedImageFiles_data();
    void damagedImageFiles();
    void presetReadsAreBounded_data();
    void presetReadsAreBounded();
    void imageReadsAreBounded_data();
    void imageReadsAreBounded();
};

void TestPresetFile::savePresetWritesGlobalAndViewValues()
{
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mine.evp"));
    const int view = f.dock()->activeViewHost();
    const int colour = firstColourPlace(f.dock()->host(view));
    // The value changes on the module's side, so the file can hold it only if saving asks the
    // module again instead of using what the window read at the start.
    f.module->setParameterValue(view, colour, ColourValue);
    {
        ScriptedPrompts prompts;
        // The answer is set up before the call because savePreset() asks for the file while it
        // runs.
        prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Preset"), path);
        f.dock()->savePreset();
    }
    QSettings file(path, QSettings::IniFormat);
    // The reload before the dialog read the value the module has now.
    QCOMPARE(file.value(f.key(QStringLiteral("view"), view, colour)).toInt(), ColourValue);
    // The selector counts views from 0 while view hosts start at 1, host 0 being the global one:
    // view host 1 is stored as 0.
    QCOMPARE(file.value(f.key(QStringLiteral("global"), 0, 0)).toInt(), view - 1);
    QCOMPARE(file.childGroups(), QStringList({"global", "view"}));
    file.beginGroup(QStringLiteral("global"));
    // Each parameter of host 0 has to have its own key in [global], so a parameter left out or two
    // sharing a word would change the count.
    QCOMPARE(file.childKeys().size(), f.dock()->host(0)->size());
    file.endGroup();
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - mine.evp"));
    QCOMPARE(lastUsedFolder(), folder.path());
}

void TestPresetFile::nothingIsWrittenBeforeTheCommit_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("values read from a file") << true;
    QTest::newRow("values of the module (a backup's copy of what the user has)") << false;
}

// The keys are kept in memory until the file is committed: no copy goes to disk on the way,
// whose write could fail unseen or, done later from the event loop, hold up the next wait for
// the module past its limit (a backup then took a reply that came in time for a missing one).
void TestPresetFile::nothingIsWrittenBeforeTheCommit()
{
    QFETCH(bool, fromFile);
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mine.evp"));
    const QByteArray before("[global]\nname=Mine\n");
    writeRaw(path, before);
    QTemporaryDir temporary;
    // An unset variable gives a null array and an empty one does not, which is how the guard below
    // knows whether to unset it or put a value back.
    const QByteArray previous = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, so a copy made there would appear in this
    // empty folder.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    // A guard is used because a failed check returns at once, and the changed TMPDIR would then
    // stay for the tests that follow.
    const auto restore = qScopeGuard([&] {
        if (previous.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", previous);
        }
    });
    // An empty path stands for a set of values with no file behind it; open() has to accept that
    // as well.
    PresetFile file(fromFile ? path : QString());
    QCOMPARE(file.open(), PresetFile::Ok);
    file.store(*f.dock()->module());
    QCoreApplication::processEvents(); // where a deferred write would run
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // The single entry shows that no temporary or lock file was put beside the preset either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"mine.evp"});
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    // The name read from the file is still there after store(). Without a file there is none, and
    // the fallback passed in comes back.
    QCOMPARE(file.name(QString()), fromFile ? QStringLiteral("Mine") : QString());
}

void TestPresetFile::savingOverAFileKeepsItsOtherKeys()
{
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.evp"));
    {
        // QSettings writes its keys when it is destroyed, so the inner block puts the file on disk
        // before the save reads it.
        QSettings old(path, QSettings::IniFormat);
        old.setValue(QStringLiteral("view/par4095"), 7); // a view of other parameter words
        old.setValue(QStringLiteral("global/name"), QStringLiteral("Kept"));
    }
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Preset"), path);
    f.dock()->savePreset();
    QSettings file(path, QSettings::IniFormat);
    // The save merges into the file: a word the module does not have and the name both stay,
    // beside the new values.
    QCOMPARE(file.value(QStringLiteral("view/par4095")).toInt(), 7);
    QCOMPARE(file.value(QStringLiteral("global/name")).toString(), QStringLiteral("Kept"));
    QVERIFY(file.contains(f.key(QStringLiteral("global"), 0, 0)));
}

void TestPresetFile::savedNameGetsItsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // Held as an int so that 0 can mean that no question is expected.
    QTest::addColumn<int>("replace"); // the answer when the file with the suffix exists; 0: none
    QTest::newRow("no suffix") << "mypreset"
                               << "mypreset.evp" << 0;
    // The suffix is added to the whole name; ".preset" is not replaced.
    QTest::newRow("another suffix") << "my.preset"
                                    << "my.preset.evp" << 0;
    // Case is ignored when looking for the suffix, so no second one is added.
    QTest::newRow("the suffix in capitals") << "MINE.EVP"
                                            << "MINE.EVP" << 0;
    QTest::newRow("no suffix, replacing a preset") << "mypreset"
                                                   << "mypreset.evp" << int(Prompts::Yes);
    QTest::newRow("no suffix, keeping a preset") << "mypreset"
                                                 << "mypreset.evp" << int(Prompts::No);
}

// The name the save dialog gives back always ends in ".evp", so Load Preset finds the file;
// a file of that name that is there already is replaced only when the user says so.
void TestPresetFile::savedNameGetsItsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, replace);
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(written);
    const QByteArray earlier("[global]\nname=Earlier\n");
    // The earlier file exists just in the rows that expect the question; in the others a question
    // would have no answer prepared.
    if (replace != 0) {
        writeRaw(path, earlier);
    }
    const QString title = shownTitle(f.window);
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Preset"),
                       folder.filePath(typed));
    if (replace != 0) {
        // This comes after the file dialog in the script because the program can ask about a file
        // only once it has the name.
        prompts.expectButton(QStringLiteral("question"), QStringLiteral("Save Preset"),
                             Prompts::Button(replace));
    }
    f.dock()->savePreset();
    if (replace != 0) {
        QCOMPARE(prompts.records.last().text,
                 QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(written));
    }
    // Exactly one file may be there: a file under the typed name without its suffix would show up
    // here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // After No the file keeps its bytes and the window its title, so the rest of the test does not
    // apply.
    if (replace == int(Prompts::No)) {
        QCOMPARE(file.readAll(), earlier);
        QCOMPARE(shownTitle(f.window), title);
        return;
    }
    // In the file the key stands under its [global] header without the group, so the seven
    // characters of "global/" are cut off before searching.
    QVERIFY(file.readAll().contains(f.key(QStringLiteral("global"), 0, 0).mid(7).toLatin1()));
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - %1").arg(written));
}

void TestPresetFile::loadPreset_data()
{
    QTest::addColumn<int>("view");         // view selector in the file; -1: none
    QTest::addColumn<bool>("named");       // a backup file's global/name
    QTest::addColumn<bool>("unknownOnly"); // and words no parameter has

    QTest::newRow("empty global group") << -1 << false << false;
    QTest::newRow("another view") << 3 << false << false;
    QTest::newRow("the same view") << 0 << false << false;
    QTest::newRow("backup file with a name") << 6 << true << false;
    QTest::newRow("words no parameter has beside") << -1 << false << true;
}

void TestPresetFile::loadPreset()
{
    QFETCH(int, view);
    QFETCH(bool, named);
    QFETCH(bool, unknownOnly);
    ReadyWindow f;
    QVERIFY(f.ready);
    const int before = f.module->viewMode();
    // The host that the file's view values are meant for. A selector of 3 means host 4; without a
    // selector the values go to the view the module shows now.
    const int target = view >= 0 ? view + 1 : before + 1;
    const int colour = firstColourPlace(f.dock()->host(target));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("in.evp"));
    {
        // The block ends before the load so that QSettings has written the file by then.
        QSettings file(path, QSettings::IniFormat);
        if (view >= 0) {
            file.setValue(f.key(QStringLiteral("global"), 0, 0), view);
        }
        if (named) {
            file.setValue(QStringLiteral("global/name"), QStringLiteral("Slot name"));
        }
        if (unknownOnly) {
            // These words belong to no parameter. They must neither be sent nor keep the good
            // value below from loading.
            file.setValue(QStringLiteral("global/par65535"), 1);
            file.setValue(QStringLiteral("view/par4095"), 1);
        }
        file.setValue(f.key(QStringLiteral("view"), target, colour), ColourValue);
    }
    // The messages of the start are dropped so that the counts below cover the load alone.
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
    f.dock()->loadPreset();

    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - in.evp"));
    // The selector is the one global value such a file can send. The name and the unknown word
    // produce no message for host 0.
    QCOMPARE(valuesSentFor(f.module, 0), view >= 0 ? 1 : 0);
    QCOMPARE(f.module->viewMode(), view >= 0 ? view : before);
    QCOMPARE(f.module->parameterValue(target, colour), ColourValue);
    // The editor follows the view the file selects.
    QTRY_VERIFY(f.window->hostView() && f.window->hostView()->hostIndex() == target);
}

void TestPresetFile::unusableFiles_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("place"); // what is where the file should be
    QTest::addColumn<QString>("text");

    QTest::newRow("load a folder") << false << "folder"
                                   << "Cannot open file";
    QTest::newRow("load broken INI") << false << "broken"
                                     << "Cannot open file";
    QTest::newRow("save over a folder") << true << "folder"
                                        << "Cannot open file";
    QTest::newRow("save under a file") << true << "under file"
                                       << "Cannot write %1: Not a directory";
    // The box names the file and the system's reason; nothing is left in the file's place.
    QTest::newRow("save on a full disk") << true << "new file on a full disk"
                                         << "Cannot write %1: No space left on device";
    QTest::newRow("save over a file on a full disk") << true << "over a file on a full disk"
                                                     << "Cannot write %1: No space left on device";
    QTest::newRow("save to /dev/full") << true << "/dev/full"
                                       << "Cannot write %1: No space left on device";
}

void TestPresetFile::unusableFiles()
{
    QFETCH(bool, saving);
    QFETCH(QString, place);
    QFETCH(QString, text);
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("p.evp"));
    // The order has to match FullTarget::Kind, because the index in this list is cast to it. A new
    // kind of full target needs its text at the same position.
    const QStringList fullPlaces = {"new file on a full disk", "over a file on a full disk",
                                    "/dev/full"};
    // Stays null in the rows that need no full disk, which the last check of the test allows for.
    std::unique_ptr<FullTarget> full;
    if (fullPlaces.contains(place)) {
        full = std::make_unique<FullTarget>(FullTarget::Kind(fullPlaces.indexOf(place)),
                                            QStringLiteral("p.evp"));
        // A full disk cannot be had on every system, so the row is skipped with the reason instead
        // of failing.
        if (!full->skipReason().isEmpty()) {
            QSKIP(qPrintable(full->skipReason()));
        }
        path = full->path();
    } else if (place == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("p.evp")));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One text serves two rows. For loading, the header without its bracket makes the INI
        // broken; for saving, the file itself stands where the path needs a folder, so its content
        // does not matter.
        file.write("[global\npar1=2\n");
        if (place == QLatin1String("under file")) {
            // The path becomes p.evp/p.evp inside the folder, and the system answers "Not a
            // directory" since its first p.evp is a file.
            path += QStringLiteral("/p.evp");
        }
    }
    f.module->clearTrace();
    const QString title = shownTitle(f.window);
    ScriptedPrompts prompts;
    prompts.expectFile(saving ? QStringLiteral("save") : QStringLiteral("open"),
                       saving ? QStringLiteral("Save Preset") : QStringLiteral("Load Preset"),
                       path);
    // The warning is prepared second, as the program can fail only after it has been given a path.
    prompts.expectButton(QStringLiteral("warning"),
                         saving ? QStringLiteral("Save") : QStringLiteral("Load"), Prompts::Ok);
    saving ? f.dock()->savePreset() : f.dock()->loadPreset();
    // last() must not be called on an empty list, so this check has to come first.
    QVERIFY(!prompts.records.isEmpty());
    // Texts with %1 get the path here; those without a marker come back from arg() unchanged.
    QCOMPARE(prompts.records.last().text, text.arg(path));
    QCOMPARE(shownTitle(f.window), title);
    // A failure must leave the module alone as well, whether the program was loading or saving.
    QCOMPARE(f.module->sentByProgram(ParameterValue).size(), 0);
    QVERIFY(!full || full->untouched());
}

void TestPresetFile::notAPresetFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer png;
    // The picture is encoded in memory, so the row holds the bytes of a real PNG without needing a
    // file.
    QVERIFY(png.open(QIODevice::WriteOnly) && picture.save(&png, "PNG"));
    QTest::newRow("a picture renamed") << png.data();
    QTest::newRow("an empty file") << QByteArray();
    // The keys have the form of preset keys but stand in groups other than global and view, which
    // must not count.
    QTest::newRow("other groups only") << QByteArray("[other]\npar8240=1\n[more]\npar12289=5\n");
    QTest::newRow("words the module does not know")
        << QByteArray("[global]\npar65535=1\n[view]\npar4095=1\n");
    // The name belongs to a backup file and is no parameter value, so it does not make a file a
    // preset by itself.
    QTest::newRow("a name and nothing else") << QByteArray("[global]\nname=Slot 1\n");
}

// A file without one value the module knows is no preset: it is refused before anything is
// sent, and the window keeps its title.
void TestPresetFile::notAPresetFile()
{
    QFETCH(QByteArray, content);
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.evp"));
    writeRaw(path, content);
    f.module->clearTrace();
    const QString title = shownTitle(f.window);
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
    prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Load"), Prompts::Ok);
    f.window->menuEntry(QStringLiteral("File"), QStringLiteral("Load Preset..."))->trigger();
    // The box gives just the file's name, without its folder.
    QCOMPARE(prompts.records.last().text, QStringLiteral("bad.evp is not a preset file"));
    QCOMPARE(shownTitle(f.window), title);
    QCOMPARE(f.module->sentByProgram(ParameterValue).size(), 0);
}

void TestPresetFile::fileOperationsWhileAnotherRuns_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("load") << false;
    QTest::newRow("save") << true;
}

// While another operation holds the module, a preset file operation asks for no file, sends
// nothing and says only that it is busy, so that no face shows a box for it.
void TestPresetFile::fileOperationsWhileAnotherRuns()
{
    QFETCH(bool, saving);
    ReadyWindow f;
    QVERIFY(f.ready);
    QVERIFY(f.settle());
    f.module->clearTrace();
    Module *module = f.dock()->module();
    ScriptedPrompts prompts;
    // The user starts it from inside another operation's wait, as a menu entry would.
    OperationResult result;
    bool ran = false;
    {
        // Takes the gate for the length of this block, so the operation started below finds it
        // held. The check after it makes sure the guard really got it.
        const OperationGuard other(module->operationGate());
        QVERIFY(other);
        // The call is queued and runs inside waitUntil() below, while the guard is still alive.
        // Calling the operation directly would not show how it behaves when started from within
        // another one's wait.
        QTimer::singleShot(0, module, [&] {
            PresetFileOperations operations(module);
            result = saving ? operations.save() : operations.load();
            ran = true;
            // Makes the wait look at its condition again now that ran is set.
            wakeWaiters();
        });
        QVERIFY(waitUntil([&] { return ran; }, 5000, 100));
    }
    QCOMPARE(result.status, OperationResult::Busy);
    QVERIFY(result.notes.isEmpty());
    // No answers were prepared, and no dialog may have been shown: the operation has to notice the
    // held gate before it asks for a file.
    QVERIFY(prompts.records.isEmpty());
    QCOMPARE(prompts.problems(), QStringList());
    QCOMPARE(f.module->sentByProgram(ParameterValue).size(), 0);
}

void TestPresetFile::valuesThatAreNoInteger_data()
{
    QTest::addColumn<QByteArray>("value"); // of the view selector, as the file holds it
    // A reader that turned this into a list would take the list's size from the file. Read as
    // text, it is simply no integer.
    QTest::newRow("a list that claims 2^31-1 entries")
        << QByteArray("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    // \x40 is the character @, so the text looks like a serialised value only after its escapes
    // are resolved. A check of the raw bytes for a leading @ would miss it.
    QTest::newRow("a serialised number behind an escaped @")
        << QByteArray("\\x40Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3)");
    QTest::newRow("a byte array") << QByteArray("@ByteArray(3)");
    // The comma is outside quotes, so the value is a list. Its first number must not be taken as
    // the selector.
    QTest::newRow("a list of numbers") << QByteArray("3, 4");
    QTest::newRow("a word") << QByteArray("loud");
}

// Every value is read as the text it is: what is no integer is not sent, and the rest of
// the file still loads.
void TestPresetFile::valuesThatAreNoInteger()
{
    QFETCH(QByteArray, value);
    ReadyWindow f;
    QVERIFY(f.ready);
    const int view = f.dock()->activeViewHost();
    const int colour = firstColourPlace(f.dock()->host(view));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("odd.evp"));
    const QString selector = f.key(QStringLiteral("global"), 0, 0);
    // Written by hand because QSettings would escape these values, and the test needs them exactly
    // as they stand.
    writeRaw(path, "[global]\n" + selector.mid(7).toLatin1() + '=' + value + "\n[view]\n" +
                       f.key(QStringLiteral("view"), view, colour).mid(5).toLatin1() + '=' +
                       QByteArray::number(ColourValue) + '\n');
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
    f.dock()->loadPreset();

    QCOMPARE(valuesSentFor(f.module, 0), 0);
    // The refused selector leaves the view as it was, so the colour below is applied to the view
    // that was active before.
    QCOMPARE(f.module->viewMode(), view - 1);
    QCOMPARE(f.module->parameterValue(view, colour), ColourValue);
    QCOMPARE(shownTitle(f.window), QStringLiteral("Meterdeck - odd.evp"));
    QVERIFY(f.lines().contains(skippedLine(path, selector, QStringLiteral("an integer"))));
}

void TestPresetFile::valuesOutOfRange_data()
{
    // Kind 0 stands for the view selector itself, at host 0 and place 0; other kinds are parameter
    // type codes.
    QTest::addColumn<int>("kind"); // the first parameter of that kind past the view selector
    QTest::addColumn<bool>("above");
    QTest::newRow("view selector below 0") << 0 << false;
    QTest::newRow("view selector past the last view") << 0 << true;
    QTest::newRow("enumeration below 0") << int(ParTypeEnum) << false;
    QTest::newRow("signed below min") << int(ParTypeInt) << false;
    QTest::newRow("signed above max") << int(ParTypeInt) << true;
    QTest::newRow("unsigned below min") << int(ParTypeUInt) << false;
    QTest::newRow("unsigned above max") << int(ParTypeUInt) << true;
    QTest::newRow("colour below 0") << int(ParTypeCol) << false;
    QTest::newRow("colour beyond 16 bits") << int(ParTypeCol) << true;
    QTest::newRow("image slot below 0") << int(ParTypeImg) << false;
    QTest::newRow("image slot beyond 16 bits") << int(ParTypeImg) << true;
}

// A value outside its parameter's range, at either end, is neither clamped nor sent.
void TestPresetFile::valuesOutOfRange()
{
    QFETCH(int, kind);
    QFETCH(bool, above);
    ReadyWindow f;
    QVERIFY(f.ready);
    int host = 0;
    int place = 0;
    // Both loops count down and overwrite the result, so what remains is the first match by host
    // and then by place. For kind 0 the loop does not run and host 0, place 0 stays. The selector
    // is left out for the other kinds, since it has rows of its own.
    for (int h = f.dock()->hostCount() - 1; kind != 0 && h >= 0; --h) {
        for (int p = f.dock()->host(h)->size() - 1; p >= 0; --p) {
            const ParBase *parameter = f.dock()->host(h)->parameter(p);
            if (parameter && parameter->typeCode() == kind && (h > 0 || p > 0)) {
                host = h;
                place = p;
            }
        }
    }
    const ParBase *parameter = f.dock()->host(host)->parameter(place);
    QVERIFY(parameter->typeCode() == kind || kind == 0);
    // Used for colours and image slots: 65536 is the first value that needs more than 16 bits and
    // -1 the first below 0. Types with limits of their own replace it below.
    int value = above ? 65536 : -1;
    if (auto *p = dynamic_cast<const ParInt *>(parameter)) {
        // One step past the limit tests the boundary itself: with a range of -10 to 10 the values
        // are 11 and -11.
        value = above ? p->max + 1 : p->min - 1;
    } else if (auto *u = dynamic_cast<const ParUInt *>(parameter)) {
        value = above ? u->max + 1 : u->min - 1;
    } else if (auto *e = dynamic_cast<const ParEnum *>(parameter)) {
        // Entries count from 0, so the count is the first value too large: with 4 entries, 0 to 3
        // are valid and 4 is not.
        value = above ? e->count : -1;
    }
    // The view that holds the parameter is selected, so that the file is applied to it.
    const int view = host > 0 ? host : f.dock()->activeViewHost();
    const QString group = host > 0 ? QStringLiteral("view") : QStringLiteral("global");
    const QString key = f.key(group, host, place);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("range.evp"));
    {
        QSettings file(path, QSettings::IniFormat);
        if (host > 0) {
            file.setValue(f.key(QStringLiteral("global"), 0, 0), host - 1);
        } else {
            // For a global parameter the file also gets a good colour of the active view. It then
            // holds a usable value and is refused as a whole for no other reason, so the test sees
            // the single value skipped.
            file.setValue(
                f.key(QStringLiteral("view"), view, firstColourPlace(f.dock()->host(view))),
                ColourValue);
        }
        file.setValue(key, value);
    }
    // Taken from the module and not assumed, as the parameter differs from row to row.
    const int before = f.module->parameterValue(host, place);
    f.module->clearTrace();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
    f.dock()->loadPreset();

    QTRY_VERIFY(f.window->hostView() && f.window->hostView()->hostIndex() == view);
    QCOMPARE(valuesSentFor(f.module, host, place), 0);
    QCOMPARE(f.module->parameterValue(host, place), before);
    // The program's own copy must be unchanged too, or the editor would show a value the module
    // does not have.
    QCOMPARE(valueOf(f.dock()->host(host)->parameter(place)), before);
    QVERIFY(f.lines().contains(QStringLiteral("%1: %2 holds %3, outside the parameter's range, "
                                              "and was skipped")
                                   .arg(QDir::toNativeSeparators(path), key)
                                   .arg(value)));
}

void TestPresetFile::namesReadAsQSettingsWroteThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("Classic VU");
    QTest::newRow("Latin-1") << QStringLiteral("Caf\u00e9 \u00c5");
    QTest::newRow("beyond Latin-1") << QStringLiteral("\u65e5\u672c \u20ac");
    // QSettings marks typed values with a leading @, so a name that starts with one must be stored
    // and read in a way that keeps it text.
    QTest::newRow("a leading @") << QStringLiteral("@Variant(home)");
    QTest::newRow("commas, quotes, semicolon") << QStringLiteral("a, \"b\"; c=d");
    QTest::newRow("blanks around it") << QStringLiteral("  padded\t ");
    QTest::newRow("escapes") << QStringLiteral("back\\slash\nline\x01\x7f end");
    // A NUL is written as an octal escape. If the 7 followed it bare, both would be read as one
    // character, so the digit has to be escaped as well.
    QTest::newRow("a digit after a NUL") << QString(QChar(0)) + QStringLiteral("7f");
    QTest::newRow("empty") << QString(QLatin1String(""));
}

// The file is read without QSettings, but a name QSettings wrote reads back the same.
void TestPresetFile::namesReadAsQSettingsWroteThem()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("named.evp"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("global/name"), name);
        file.setValue(QStringLiteral("global/par8240"), 2);
        // The blank and the percent sign have to be escaped in a key, so this covers keys as well
        // as values.
        file.setValue(QStringLiteral("view/a b%c"), name);
    }
    PresetFile read(path);
    QCOMPARE(read.open(), PresetFile::Ok);
    QCOMPARE(read.name(QStringLiteral("fallback")), name);
    // Saved again, every key stays as it was.
    QCOMPARE(read.commit(), PresetFile::Ok);
    QSettings again(path, QSettings::IniFormat);
    QCOMPARE(again.value(QStringLiteral("view/a b%c")).toString(), name);
    QCOMPARE(again.value(QStringLiteral("global/par8240")).toInt(), 2);
}

void TestPresetFile::writtenKeysReadBackTheSame_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const QString plainKey = QStringLiteral("global/name");
    QTest::newRow("a number") << "view/par12289"
                              << "63488";
    QTest::newRow("Latin-1") << plainKey << QStringLiteral("Caf\u00e9 \u00c5");
    QTest::newRow("beyond Latin-1") << plainKey << QStringLiteral("\u65e5\u672c \u20ac");
    // This character takes two 16-bit units, D83C and DFB5, and both have to be written and joined
    // again.
    QTest::newRow("beyond 16 bits") << plainKey << QStringLiteral("\U0001F3B5 note");
    QTest::newRow("a leading @") << plainKey << QStringLiteral("@Variant(home)");
    QTest::newRow("commas, quotes, semicolon") << plainKey << QStringLiteral("a, \"b\"; c=d");
    QTest::newRow("blanks around it") << plainKey << QStringLiteral("  padded\t ");
    QTest::newRow("escapes") << plainKey << QStringLiteral("back\\slash\nline\x01\x7f end");
    // A hex escape runs on over the hex digits that follow. With é written as \xe9, a bare a after
    // it would be read back as the one character 0xe9a.
    QTest::newRow("a hex digit after an escape") << plainKey << QStringLiteral("\u00e9a\x01f");
    QTest::newRow("empty") << plainKey << QString(QLatin1String(""));
    QTest::newRow("a key of blanks and signs") << "view/a b%c=d;e"
                                               << "x";
    QTest::newRow("a key outside any group") << "loose"
                                             << "x";
    // Only the first part of the key is a section here; the slash between deeper and key has to
    // come back from the way it is written inside [view].
    QTest::newRow("a key in a subgroup") << "view/deeper/key"
                                         << "x";
    QTest::newRow("a key beyond Latin-1") << QStringLiteral("view/\u65e5") << "x";
}

// The file the program writes itself is an INI file as QSettings writes one: QSettings and
// the program's own reader take the very keys and texts from it, with a key's neighbours.
void TestPresetFile::writtenKeysReadBackTheSame()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QMap<QString, QString> values;
    values.insert(key, text);
    // The neighbours show whether a badly ended value or section swallows the lines around it.
    values.insert(QStringLiteral("global/par8240"), QStringLiteral("2"));
    values.insert(QStringLiteral("view/par4095"), QStringLiteral("-7"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("written.evp"));
    writeRaw(path, IniWriter::bytes(values));

    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QMap<QString, QString> readBySettings;
    for (const QString &read : settings.allKeys()) {
        const QVariant value = settings.value(read);
        // The type is checked before the text because toString() could hide the difference: an
        // unquoted comma makes a list and an unescaped @ may make an object.
        QCOMPARE(value.userType(), int(QMetaType::QString));
        readBySettings.insert(read, value.toString());
    }
    // Comparing whole maps also finds keys that were added or lost, not just changed texts.
    QCOMPARE(readBySettings, values);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const IniReader reader(file.readAll());
    QVERIFY(reader.isWellFormed());
    QMap<QString, QString> readByReader;
    for (const IniReader::Entry &entry : reader.entries()) {
        QVERIFY2(entry.isText, qPrintable(entry.key));
        readByReader.insert(entry.key, entry.text);
    }
    QCOMPARE(readByReader, values);
}

void TestPresetFile::imageFileWorkedExample()
{
    ImageBackupFile image;
    image.name = QStringLiteral("bg");
    image.type = 0x0001;
    image.width = 320;
    image.height = 240;
    // A picture takes two bytes per pixel: 2 * 320 * 240 = 153600 bytes.
    image.data = QByteArray(2 * 320 * 240, '\x5A');
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("image5.evi"));
    QVERIFY(image.write(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 153600 + 20);
    // Numbers are stored high byte first. 00 00 00 04 is the name's length in bytes, 00 62 00 67
    // is "bg" in 16-bit units, then come type 00 01, width 01 40 = 320 and height 00 f0 = 240. The
    // last four bytes, 00 02 58 00, are the data size, 153600.
    QCOMPARE(bytes.left(20).toHex(' '), QByteArray("00 00 00 04 00 62 00 67 00 01 01 40 00 f0 "
                                                   "00 00 00 02 58 00"));
    QCOMPARE(bytes.mid(20), image.data);

    ImageBackupFile back;
    QCOMPARE(back.read(path), ImageBackupFile::ReadResult::Read);
    QCOMPARE(back.name, image.name);
    QCOMPARE(back.width, image.width);
    QCOMPARE(back.data, image.data);
}

void TestPresetFile::damagedImageFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("ends early") << "cut";
    QTest::newRow("trailing bytes") << "trailing";
    QTest::newRow("fewer pixels than width x height") << "pixels";
    QTest::newRow("empty slot type") << "empty type";
    QTest::newRow("name count beyond the file") << "name";
}

void TestPresetFile::damagedImageFiles()
{
    QFETCH(QString, damage);
    ImageBackupFile image;
    image.name = QStringLiteral("Caf\u00e9");
    // 0xFFFF is the type of an empty slot, which a backup file cannot hold.
    image.type = damage == QLatin1String("empty type") ? 0xFFFF : 0x0101;
    image.width = 4;
    image.height = 3;
    // A picture of 4 x 3 needs 2 * 4 * 3 = 24 bytes; 22 is one pixel short, while the file itself
    // is consistent with its stored size.
    image.data = QByteArray(damage == QLatin1String("pixels") ? 22 : 24, '\x11');
    QByteArray bytes = image.encode();
    if (damage == QLatin1String("cut")) {
        bytes.chop(1);
    } else if (damage == QLatin1String("trailing")) {
        bytes += '\0';
    } else if (damage == QLatin1String("name")) {
        // This is the highest byte of the name's length. The 8 bytes of the name turn into
        // 0x7F000008, far more than the file has.
        bytes[0] = '\x7F';
    }
    ImageBackupFile read;
    // The marker shows that a failed decode() leaves the object as it was and does not fill it
    // halfway.
    read.name = QStringLiteral("untouched");
    QVERIFY(!read.decode(bytes));
    QCOMPARE(read.name, QStringLiteral("untouched"));
    // The same picture whole reads back, its Latin-1 name included.
    image.type = 0x0101;
    // Adds the missing two bytes in the "pixels" row and changes nothing in the others, so each
    // row ends with a whole picture.
    image.data.resize(24);
    QVERIFY(read.decode(image.encode()));
    QCOMPARE(read.name, QStringLiteral("Caf\u00e9"));
}

// What is at a path instead of a file that ends: a FIFO no one writes to, or a link to a
// device that never ends. False where the system has neither.
bool makeEndless(const QString &path, const QString &kind)
{
#ifdef Q_OS_UNIX
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally waits for a writer, so a reader has to look at what
        // kind of file it is before it opens it.
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    // The link has an ordinary name, but reading through it yields zeros without end and its size
    // tells nothing about that.
    return QFileInfo::exists(QStringLiteral("/dev/zero")) &&
           QFile::link(QStringLiteral("/dev/zero"), path);
#else
    Q_UNUSED(path)
    Q_UNUSED(kind)
    return false;
#endif
}

void TestPresetFile::presetReadsAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("loads");
    QTest::newRow("as large as a preset file can be") << "file" << PresetFile::MaxFileBytes << true;
    QTest::newRow("a byte larger") << "file" << PresetFile::MaxFileBytes + 1 << false;
    QTest::newRow("a FIFO") << "fifo" << qint64(0) << false;
    QTest::newRow("a link to an endless device") << "device" << qint64(0) << false;
}

// A preset file is read only when it is a regular file, and never beyond its size limit.
void TestPresetFile::presetReadsAreBounded()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, loads);
    ReadyWindow f;
    QVERIFY(f.ready);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.evp"));
    if (kind == QLatin1String("file")) {
        const QByteArray value = f.key(QStringLiteral("global"), 0, 0).mid(7).toLatin1() + "=2\n";
        QByteArray text = "[global]\n" + value;
        // Fills the file up with one comment line. The 2 is for the semicolon and the line end:
        // for a size of 100 and 19 bytes so far, 79 x follow, and 19 + 1 + 79 + 1 = 100.
        text += ';' + QByteArray(int(size - text.size() - 2), 'x') + '\n';
        QCOMPARE(qint64(text.size()), size);
        writeRaw(path, text);
    } else if (!makeEndless(path, kind)) {
        QSKIP("no FIFOs or endless devices here");
    }
    f.module->clearTrace();
    const QString title = shownTitle(f.window);
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
    if (!loads) {
        prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Load"), Prompts::Ok);
    }
    f.dock()->loadPreset();
    QCOMPARE(shownTitle(f.window), loads ? QStringLiteral("Meterdeck - big.evp") : title);
    // The selector is the file's one value, so a load sends one message and a refused file none.
    QCOMPARE(valuesSentFor(f.module, 0), loads ? 1 : 0);
    if (!loads) {
        QCOMPARE(prompts.records.last().text, QStringLiteral("Cannot open file"));
    }
}

void TestPresetFile::imageReadsAreBounded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("dataSize");
    // Held as an int, so the test data needs no metatype for the enum.
    QTest::addColumn<int>("result");
    const int largest = ResourceMemory::LargestMemorySize;
    const int read = int(ImageBackupFile::ReadResult::Read);
    const int damaged = int(ImageBackupFile::ReadResult::Damaged);
    const int cannotOpen = int(ImageBackupFile::ReadResult::CannotOpen);
    QTest::newRow("the largest image with the longest name") << "file" << 16 << largest << read;
    QTest::newRow("a byte more") << "file" << 16 << largest + 1 << damaged;
    // With no name the file is 32 bytes shorter than with one of 16 characters, so it stays within
    // the largest file size. The image's own size has to be checked to refuse it.
    QTest::newRow("more than the largest image, a short name")
        << "file" << 0 << largest + 1 << damaged;
    // Here the data is tiny, so the refusal can come from the name's length alone.
    QTest::newRow("a name longer than a slot's") << "file" << 17 << 2 << damaged;
    QTest::newRow("a FIFO") << "fifo" << 0 << 0 << cannotOpen;
    QTest::newRow("a link to an endless device") << "device" << 0 << 0 << cannotOpen;
}

// An image backup file is read only when it is a regular file, and never beyond the largest
// file its format can hold: a slot's name and an image as large as the largest memory.
void TestPresetFile::imageReadsAreBounded()
{
    QFETCH(QString, kind);
    QFETCH(int, nameLength);
    QFETCH(int, dataSize);
    QFETCH(int, result);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("image1.evi"));
    ImageBackupFile image;
    image.name = QString(nameLength, QLatin1Char('n'));
    // Width and height stay unset, since they do not have to match the data for this type.
    image.type = 0x0200; // not a picture: any number of bytes
    image.data = QByteArray(dataSize, '\x33');
    if (kind == QLatin1String("file")) {
        // Writing sets no limit, which is how the files that are too large get made; the limit
        // applies to reading.
        QVERIFY(image.write(path));
    } else if (!makeEndless(path, kind)) {
        QSKIP("no FIFOs or endless devices here");
    }
    ImageBackupFile read;
    read.name = QStringLiteral("untouched");
    QCOMPARE(int(read.read(path)), result);
    // The name changes only when the file was read; for both kinds of failure the object stays as
    // it was.
    QCOMPARE(read.name, result == int(ImageBackupFile::ReadResult::Read)
                            ? image.name
                            : QStringLiteral("untouched"));
}

// These tests open windows, so they need an application with a GUI, unlike those of the reader.
QTEST_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
