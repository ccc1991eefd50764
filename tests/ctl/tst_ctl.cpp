// meterdeckctl as a script runs it: a process on the virtual module whose state is kept in
// a file between runs; its lines, its exit code and what the module holds afterwards.
#include "link/packet.h"
#include "link/usbcapture.h"
#include "link/usbcapturereader.h"
#include "sim/virtualorvane.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <tuple>

#include <sys/stat.h>

namespace
{

// A default Result means the run gave no usable answer. run() returns it as it is when the process
// did not start, did not finish in time or crashed, so exitCode stays -1, which no test expects,
// and both lists stay empty.
struct Result {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

// Reads a 16-bit word with the low byte first, so the bytes 12 01 give 0x0112. There is no bounds
// check: the caller has to make sure that offset + 1 lies within the bytes.
uint16_t wordAt(const QByteArray &bytes, int offset)
{
    // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended where char is
    // signed, which would set all the upper bits of the result. The shift binds tighter than the
    // or, so no further parentheses are needed.
    return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

// What the program sent to the module in a recording: every OUT message, in order.
QVector<QByteArray> sentMessages(const QString &recording)
{
    QVector<UsbCaptureTransfer> transfers;
    QString error;
    // A recording that cannot be read gives the same empty list as one without messages. A test
    // that checks for the absence of a message must therefore also find one that has to be there,
    // as refusedChangesSendNothing() and runEnumeratesOnce() do.
    if (!UsbCaptureReader::read(recording, &transfers, &error)) {
        return {};
    }
    QVector<QByteArray> messages;
    for (const UsbCaptureTransfer &transfer : qAsConst(transfers)) {
        if (transfer.step != UsbCaptureTransfer::Step::Bulk || transfer.isIn()) {
            continue;
        }
        // One bulk transfer can carry several packets end to end, so it is cut every PacketSize
        // bytes. The condition asks for two bytes at the offset, enough for the code word that
        // wordAt(message, 0) reads; a single byte left at the end is dropped. The last message may
        // be shorter than PacketSize, because mid() stops at the end of the data.
        for (int offset = 0; offset + 2 <= transfer.data.size(); offset += UsbLink::PacketSize) {
            messages << transfer.data.mid(offset, UsbLink::PacketSize);
        }
    }
    return messages;
}

// The codes alone, in the order sent. The first word of a message is masked with Msg::CodeMask so
// that any other bits in it do not spoil the comparison with the Msg constants.
QVector<uint16_t> sentCodes(const QString &recording)
{
    QVector<uint16_t> codes;
    for (const QByteArray &message : sentMessages(recording)) {
        codes << (wordAt(message, 0) & Msg::CodeMask);
    }
    return codes;
}

// Splits output into lines without a false one at the end: "a\nb\n" splits into "a", "b" and "",
// and the last is dropped. Empty output splits into one empty string, which goes the same way, so
// silence compares equal to QStringList(). Only one empty entry is removed, so a blank line
// printed last still shows up.
QStringList lines(const QByteArray &bytes)
{
    QStringList split = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    if (!split.isEmpty() && split.last().isEmpty()) {
        split.removeLast();
    }
    return split;
}

// The pattern is searched for within each line, so it matches anywhere unless it carries ^ and $,
// which here mean the ends of that one line. An empty list never matches, even with an empty
// pattern.
bool anyMatches(const QStringList &lines, const QString &pattern)
{
    const QRegularExpression expression(pattern);
    for (const QString &line : lines) {
        if (expression.match(line).hasMatch()) {
            return true;
        }
    }
    return false;
}

// A file that is missing or cannot be opened reads as empty. Two missing files therefore compare
// equal: failedWriteOfTheState() relies on that to say that no state appeared, while a comparison
// of backups has to check the file names first.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The module a state file keeps, for a look at what it holds.
std::unique_ptr<VirtualOrvane> kept(const QString &state)
{
    // The state is loaded into a module of the test's own process, so looking at it changes
    // nothing in the file, and later runs of the program do not change the object. A test can hold
    // one from before and one from after. The result is null when the state cannot be restored, so
    // callers check it before they use it.
    auto module = std::make_unique<VirtualOrvane>();
    QString error;
    if (!module->restoreState(fileBytes(state), &error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return module;
}

// The preset slots as the module keeps them: name, view, and the values a preset file
// carries, those of the global host and of the slot's view.
QStringList presetSlots(const VirtualOrvane &module)
{
    // Each slot becomes one string, so that two modules can be compared with a single QCOMPARE and
    // a difference shows the slot it is in.
    QStringList slotTexts;
    for (int slot = 0; slot < module.presetSlotCount(); ++slot) {
        const int view = module.presetViewType(slot);
        // The name goes in as hex of its raw bytes. Names that differ only in padding or in bytes
        // that do not print would otherwise look alike.
        QString text = QString::fromLatin1(module.presetName(slot).toHex()) + QLatin1Char(' ') +
                       QString::number(view);
        // Host 0 holds the global parameters, and the parameters of view N are on host N + 1: a
        // slot with view 0 is read from hosts 0 and 1. Values of the other views are left out, so
        // a difference there does not fail a comparison.
        for (const int host : {0, view + 1}) {
            for (int place = 0; place < module.parameterCount(host); ++place) {
                text += QLatin1Char(' ') + QString::number(module.presetValue(slot, host, place));
            }
        }
        slotTexts << text;
    }
    return slotTexts;
}

} // namespace

// Qt Test calls NAME_data() to fill a table and then NAME() once for each row, with init() before
// each of them. The tests share nothing but the fresh folder that init() makes. Within one test
// the runs are joined by the state file in that folder, so their order matters: what one run
// changes, the next one finds.
class TestCtl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Found by its name: Qt Test runs it before each test function and before each row of a table,
    // and does not run the row if it fails.
    void init();

    void commands_data();
    void commands();
    void errors_data();
    void errors();
    void refusedChangesSendNothing_data();
    void refusedChangesSendNothing();
    void optionsOutsideTheDemo_data();
    void optionsOutsideTheDemo();

    void setThenGetInTheNextRun_data();
    void setThenGetInTheNextRun();
    void backupWipeRestore();
    void backupToAFullDisk();
    void restoreKeepsTheModulesTable();
    void presetFileOnAnotherView();
    void snapshotIsAPicture();
    void writesWithoutRoom_data();
    void writesWithoutRoom();
    void damagedStateIsRefused();
    void firmwareUpdateOfTheLoader();
    void imageAddThenExport();
    void featureSetThenShow();
    void onATerminal_data();
    void onATerminal();
    void loadInfoFollowsUntilStopped();
    void runEnumeratesOnce_data();
    void runEnumeratesOnce();
    void replayAnswersAsRecorded();
    void stateLivesInTheUsersStateFolder();
    void parallelRunsKeepEveryChange();
    void heldStateEndsTheRun();
    void stateIsReadWithABound_data();
    void stateIsReadWithABound();
    void stateOfAModuleWithoutFlashReadsBack();
    void failedWriteOfTheState_data();
    void failedWriteOfTheState();
    void relativeStateHomeIsIgnored();
    void withoutHome_data();
    void withoutHome();
    void nothingLeftBehindOnASignal_data();
    void nothingLeftBehindOnASignal();
    void oldFirmwareUpdatedOnTheDemo_data();
    void oldFirmwareUpdatedOnTheDemo();

    void commandHelp_data();
    void commandHelp();
    void presetFileWithValuesSkipped_data();
    void presetFileWithValuesSkipped();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void getThenSetChangesNothing_data();
    void getThenSetChangesNothing();
    void jsonKeys_data();
    void jsonKeys();

private:
    // meterdeckctl --demo --fast --demo-state STATE arguments...
    Result ctl(const QStringList &arguments);
    // Without the demo options, for tests that go to the real bus or choose the state's place
    // themselves.
    Result run(const QStringList &arguments);
    QString path(const QString &name) const { return m_folder->filePath(name); }
    // An empty outputFile means that stdout is collected in the Result, and an empty folder means
    // that the run starts in m_folder.
    Result run(const QStringList &arguments, const QProcessEnvironment &environment,
               const QString &outputFile = QString(), const QString &folder = QString());
    // Colour parameters as HOST:INDEX, as many as asked for, from the kept module.
    QStringList colourPlaces(int count);
    // picture.png: colours the module keeps exactly (RGB565), each pixel its own.
    QImage writePicture() const;

    // Replaced by init(), which deletes the folder of the row before with all that is in it. It
    // has to be set before path(), run() or ctl() is used, since these dereference it without a
    // check.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestCtl::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Passes on the environment of the test itself, with its HOME and XDG folders. A test that runs
// the demo without --demo-state should use the longer overload and set these, or it would work on
// the state of the user who runs the tests.
Result TestCtl::run(const QStringList &arguments)
{
    return run(arguments, QProcessEnvironment::systemEnvironment());
}

Result TestCtl::run(const QStringList &arguments, const QProcessEnvironment &environment,
                    const QString &outputFile, const QString &folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative names in the tables, such as "saved" or "mine.evp", are resolved by the program
    // against this folder. That is why the tests find the files again with path("saved").
    process.setWorkingDirectory(folder.isEmpty() ? m_folder->path() : folder);
    // With a file as the target nothing arrives in the pipe, so out stays empty in the Result.
    // Standard error is still collected.
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    process.start(QStringLiteral(MD_CTL_PROGRAM_PATH), arguments);
    process.closeWriteChannel(); // no terminal, and nothing to read
    Result result;
    // waitForFinished() also returns false when the program could not be started. QProcess keeps
    // reading both pipes while it waits, so a run with much output does not block on a full pipe.
    // After a timeout of two minutes the child is killed and waited for, so that it does not go on
    // using the folder while it is being deleted.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = lines(process.readAllStandardOutput());
    result.err = lines(process.readAllStandardError());
    return result;
}

// The given arguments come after the demo options, so a test can put further program options, such
// as --json or --demo-reset, in front of the command. The state path is the same for all calls
// within a test: the first run creates the module and later ones continue with it, unless they
// pass --demo-reset.
Result TestCtl::ctl(const QStringList &arguments)
{
    return run(QStringList{QStringLiteral("--demo"), QStringLiteral("--fast"),
                           QStringLiteral("--demo-state"), path(QStringLiteral("state"))} +
               arguments);
}

// Every command on the factory module: its exit code and a line of what it prints.
void TestCtl::commands_data()
{
    // Each row starts on a factory module, because init() gives it an empty folder and so no
    // earlier state. Rows can change or delete things without regard to the others.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // a pattern one line of stdout matches; empty: no output

    // The demo module sits at bus 1, address 5. The --device row below uses the same address, and
    // heldStateEndsTheRun() expects it in its message.
    QTest::newRow("list") << QStringList{"list"} << "^1:5  firmware 0x0112$";
    QTest::newRow("list --json") << QStringList{"--json", "list"}
                                 << R"(^\[\{"address":5,"bus":1,"firmware":"0x0112"\}\]$)";
    QTest::newRow("--help") << QStringList{"--help"}
                            << R"(^Usage: meterdeckctl \[OPTIONS\] COMMAND \[ARGS\.\.\.\]$)";
    QTest::newRow("--version") << QStringList{"--version"} << "^meterdeckctl 1\\.12$";
    QTest::newRow("info") << QStringList{"info"} << "^Preset slots  8$";
    QTest::newRow("--device") << QStringList{"--device", "1:5", "info"} << "^View          Vu$";
    QTest::newRow("info flash") << QStringList{"info"} << "^Flash         0xef4016, 4194304 bytes$";
    QTest::newRow("info --json")
        << QStringList{"--json", "info"}
        << R"("presetSlots":8,"slotTableEntries":128,"slotsUsed":3,"view":"Vu"\}$)";
    // Without a parameter get prints a table whose lines start with the place, HOST:INDEX,
    // followed by the name and the value. With a single parameter, as in the rows "get by name"
    // and "get by place", it prints the value alone.
    QTest::newRow("get all") << QStringList{"get"}
                             << R"(^0:0  +View & Input Signal/View Mode +Vu$)";
    // The word is RGB565 and the colour shows its channels shifted up: 0x2e88 has red 5, green 52
    // and blue 8, and 5 * 8 = 0x28, 52 * 4 = 0xd0, 8 * 8 = 0x40 give #28d040.
    QTest::newRow("get all colours")
        << QStringList{"get"} << R"(^1:0  +VU Meter Effect/Ch\. A bar color +#28d040 \(0x2e88\)$)";
    // The name is given in another case than the table prints it, so this row also fixes that
    // names are matched without regard to case.
    QTest::newRow("get by name") << QStringList{"get", "vu meter effect/CH. A BAR COLOR"}
                                 << "^#28d040 \\(0x2e88\\)$";
    QTest::newRow("get by place") << QStringList{"get", "0:6"} << "^0\\.00 dB$";
    QTest::newRow("get --json")
        << QStringList{"--json", "get", "0:6"}
        << R"(^\[\{"label":"Ch\. A gain","max":24,"min":-24,"name":"View & Input Signal/Ch\. A gain","place":"0:6","raw":0,"step":0\.75,"text":"0\.00 dB","type":"number","unit":"dB","value":0\}\]$)";
    // Two assignments in one run, one by number and one by the text of an option. The gain moves
    // in steps of 0.75 dB, so 3 is four steps up from 0.
    QTest::newRow("set") << QStringList{"set", "0:6=3", "0:1=L2"} << "";
    QTest::newRow("view") << QStringList{"view", "osc"} << "";
    QTest::newRow("save-to-device") << QStringList{"save-to-device"} << "";
    QTest::newRow("preset list") << QStringList{"preset", "list"} << "^3  Night Spectrum  Spt$";
    QTest::newRow("preset list empty")
        << QStringList{"preset", "list"} << "^2  -               empty$";
    QTest::newRow("preset list --json")
        << QStringList{"--json", "preset", "list"}
        << R"(^\[\{"name":"Classic VU","slot":1,"view":"Vu"\},\{"name":null,"slot":2,"view":null\},)";
    QTest::newRow("preset load") << QStringList{"preset", "load", "3"} << "^Preset 3 loaded\\.$";
    QTest::newRow("preset store") << QStringList{"preset", "store", "2", "Mine"}
                                  << "^Preset 2 stored\\.$";
    QTest::newRow("preset delete")
        << QStringList{"--yes", "preset", "delete", "6"} << "^Preset 6 deleted\\.$";
    QTest::newRow("preset-file save") << QStringList{"preset-file", "save", "mine.evp"} << "";
    QTest::newRow("backup") << QStringList{"backup", "saved"} << "^Backup complete$";
    QTest::newRow("images list") << QStringList{"images", "list"}
                                 << "^1  Gradient  Image TB  320x240  153600 bytes$";
    QTest::newRow("images list --json")
        << QStringList{"--json", "images", "list"}
        << R"(^\[\{"height":240,"name":"Gradient","size":153600,"slot":1,"type":"Image TB","width":320\},)";
    QTest::newRow("snapshot") << QStringList{"snapshot", "screen.png"} << "";
    QTest::newRow("load-info") << QStringList{"load-info"}
                               << R"(^Fps:\d+  Display:\d+\.\d%  Process:\d+\.\d%$)";
    QTest::newRow("load-info --json") << QStringList{"--json", "load-info"}
                                      << R"(^\{"display":[\d.]+,"fps":\d+,"process":[\d.]+\}$)";
    QTest::newRow("complete commands") << QStringList{"complete", "commands"} << "^preset load$";
    QTest::newRow("complete parameters")
        << QStringList{"complete", "parameters"} << "^Analog VU Effect/Background image$";
    // The same command without the option prints "Preset 1 loaded.", as the row "preset load"
    // shows for slot 3; here stdout has to stay empty.
    QTest::newRow("--quiet") << QStringList{"--quiet", "preset", "load", "1"} << "";
    QTest::newRow("-q") << QStringList{"-q", "preset", "load", "1"} << "";
    QTest::newRow("-y") << QStringList{"-y", "preset", "delete", "6"} << "^Preset 6 deleted\\.$";
    QTest::newRow("-- before the command") << QStringList{"--", "info"} << "^Preset slots  8$";
    // After -- nothing is taken for an option, so the file is saved under the name --help.evp and
    // the help is not shown.
    QTest::newRow("-- before a file named like an option")
        << QStringList{"preset-file", "save", "--", "--help.evp"} << "";
    // Both forms of the colour in one value, as get prints them. They have to agree: the table of
    // errors has a row where the word is off by one and is refused.
    QTest::newRow("colour as get prints it")
        << QStringList{"set", "VU Meter Effect/Ch. A bar color=#28d040 (0x2e88)"} << "";
    QTest::newRow("images add") << QStringList{"images", "add", "4", "picture.png"} << "";
    QTest::newRow("images delete") << QStringList{"--yes", "images", "delete", "3"} << "";
    QTest::newRow("images format") << QStringList{"--yes", "images", "format"} << "";
    QTest::newRow("images export") << QStringList{"images", "export", "1", "one.png"} << "";
    QTest::newRow("features show")
        << QStringList{"features", "show"} << "^startup-preset +Last used$";
    QTest::newRow("features show --json")
        << QStringList{"--json", "features", "show"}
        << R"(^\[\{"label":"Startup preset","name":"startup-preset","options":\["Last used","First preset"\],)";
    QTest::newRow("features set") << QStringList{"features", "set", "startup-preset=first preset",
                                                 "touch-interface=Disabled"}
                                  << "";
}

void TestCtl::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    // Written for all rows, though just "images add" reads it, so that the table needs no column
    // for preparations.
    writePicture();
    const Result result = ctl(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QStringList());
    // An empty line has to be handled apart: as a pattern it would match any line at all and would
    // not prove that the command was silent.
    if (line.isEmpty()) {
        QCOMPARE(result.out, QStringList());
    } else {
        QVERIFY2(anyMatches(result.out, line), qPrintable(result.out.join(QLatin1Char('\n'))));
    }
}

// Each error says what is wrong, in a line of stderr, and ends with its code.
void TestCtl::errors_data()
{
    // The rows fix the exit codes that scripts rely on: 2 for a wrong command line or value, 3
    // when no module is at the address, 5 for a backup or restore that left files out, and 1 for
    // other failures, such as a file that is missing or firmware that is too old.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // a pattern one line of stderr matches

    QTest::newRow("no command") << QStringList{} << 2 << "no command given";
    QTest::newRow("unknown command")
        << QStringList{"frobnicate"} << 2 << "unknown command \"frobnicate\"";
    QTest::newRow("unknown subcommand")
        << QStringList{"preset", "rename"} << 2 << "preset takes one of: preset list, preset load";
    QTest::newRow("too many arguments")
        << QStringList{"view", "Vu", "Osc"} << 2 << "usage: meterdeckctl view NAME";
    QTest::newRow("unknown option")
        << QStringList{"--colour", "info"} << 2 << "unknown option --colour";
    QTest::newRow("unknown parameter") << QStringList{"get", "VU Meter Effect/Nothing"} << 2
                                       << R"(Unknown parameter "VU Meter Effect/Nothing")";
    QTest::newRow("no such place")
        << QStringList{"get", "0:99"} << 2 << "The Orvane has no parameter 0:99";
    QTest::newRow("set without value")
        << QStringList{"set", "0:6"} << 2 << R"("0:6" is no PARAM=VALUE)";
    // 24.75 is a multiple of the step, 33 * 0.75, so nothing but the range check can refuse it.
    // The row "between steps" is the counterpart: 1 lies within the range but is no multiple of
    // 0.75.
    QTest::newRow("above the range")
        << QStringList{"set", "0:6=24.75"} << 2
        << R"(24\.75 is outside the range of Ch\. A gain \(-24\.00 to 24\.00 dB\))";
    QTest::newRow("below the range")
        << QStringList{"set", "0:6=-24.75 dB"} << 2 << "is outside the range of Ch. A gain";
    QTest::newRow("between steps")
        << QStringList{"set", "0:6=1"} << 2 << "1 is no multiple of 0.75 dB";
    QTest::newRow("no number") << QStringList{"set", "0:6=loud"} << 2 << R"("loud" is no number)";
    QTest::newRow("no option") << QStringList{"view", "Radar"} << 2
                               << R"("Radar" is no option of View Mode: it takes Vu, Osc,)";
    QTest::newRow("option index out of range")
        << QStringList{"set", "0:0=8"} << 2 << "is no option of View Mode";
    QTest::newRow("no colour") << QStringList{"set", "1:0=#12345"} << 2
                               << "is no colour: give #RRGGBB or 0xNNNN";
    // 0x10000 is the first number that no longer fits the 16 bits of a colour word. It has to be
    // refused rather than cut down to 0, which would be black.
    QTest::newRow("colour word too long")
        << QStringList{"set", "1:0=0x10000"} << 2 << "is no colour";
    // The table has 128 entries but the slots that can be named are 1 to 127, with 0 for no image,
    // so 128 is the first number past the end.
    QTest::newRow("image slot beyond the table")
        << QStringList{"set", "VU Meter Effect/Background image=128"} << 2
        << "Slot 128 is beyond the slot table: give 0 for none or 1 to 127";
    QTest::newRow("preset slot beyond the table")
        << QStringList{"preset", "load", "9"} << 2 << "Preset 9 is beyond the preset slots";
    QTest::newRow("preset slot 0") << QStringList{"preset", "store", "0", "Zero"} << 2
                                   << "Preset 0 is beyond the preset slots";
    QTest::newRow("empty preset slot")
        << QStringList{"preset", "load", "2"} << 1 << "Preset 2 is empty.";
    // The name has 17 characters, one more than a slot holds.
    QTest::newRow("preset name too long")
        << QStringList{"preset", "store", "2", "seventeen letters"} << 2
        << "A preset name is 1 to 16 Latin-1 characters.";
    // In Latin-1 the first character is the byte 0xFF, and a name that starts with it would be
    // taken for an empty slot. The length is within bounds, so this is a check of its own.
    QTest::newRow("preset name read as empty")
        << QStringList{"preset", "store", "2", QStringLiteral("\u00ffx")} << 2
        << "would read as an empty slot";
    QTest::newRow("damaged preset file") << QStringList{"preset-file", "load", "damaged.evp"} << 1
                                         << "damaged.evp is not a preset file";
    QTest::newRow("missing preset file")
        << QStringList{"preset-file", "load", "missing.evp"} << 1
        << "^meterdeckctl: Cannot read missing\\.evp: no such file$";
    QTest::newRow("picture missing") << QStringList{"images", "add", "5", "missing.png"} << 1
                                     << "^meterdeckctl: Cannot read missing\\.png: no such file$";
    QTest::newRow("picture is a folder") << QStringList{"images", "add", "5", "folder"} << 1
                                         << "^meterdeckctl: Cannot read folder: it is a folder$";
    // Opening a FIFO for reading blocks until something writes to it. The kind of file has to be
    // checked first, or the run would hang until the timeout in run().
    QTest::newRow("picture is a FIFO")
        << QStringList{"images", "add", "5", "fifo"} << 1
        << "^meterdeckctl: Cannot read fifo: it is not a regular file$";
    // 0x2e89 has blue 9, which would be #28d048. The two forms name different colours, so neither
    // is taken.
    QTest::newRow("colour forms that differ")
        << QStringList{"set", "1:0=#28d040 (0x2e89)"} << 2 << "is no colour";
    QTest::newRow("help of no command")
        << QStringList{"help", "frobnicate"} << 2 << "unknown command \"frobnicate\"";
    QTest::newRow("option of no command")
        << QStringList{"backup", "--dry-run", "saved"} << 2 << "backup takes no option --dry-run";
    QTest::newRow("restore from no backup")
        << QStringList{"--yes", "restore", "."} << 1 << "No backup in";
    QTest::newRow("restore from no folder")
        << QStringList{"--yes", "restore", "nowhere"} << 1 << "There is no folder";
    // errors() cuts image1.evi of this backup to 40 bytes and leaves preset1.evp whole. The exit
    // code 5 says that part of the restore was left out.
    QTest::newRow("damaged image backup")
        << QStringList{"--yes", "restore", "damaged"} << 5 << "^image1.evi: the file is damaged$";
    // The backup is made from the factory module by errors(), then --demo-reset replaces that
    // module with one whose flash is unknown. The images have nowhere to go and all three are
    // named in one line.
    QTest::newRow("images onto a module without resource memory")
        << QStringList{"--demo-reset", "--demo-flash", "unknown", "--yes", "restore", "earlier"}
        << 5 << "^image1.evi, image2.evi, image3.evi: the Orvane has no resource memory$";
    QTest::newRow("backup with a file that cannot be written")
        << QStringList{"backup", "blocked"} << 5 << "^preset1.evp: Cannot open file$";
    // The folder already holds a backup, so the program would ask before it writes over it.
    // Without a terminal nobody can answer, and the run ends with a usage error instead of
    // waiting.
    QTest::newRow("backup over an earlier one without a terminal")
        << QStringList{"backup", "earlier"} << 2 << "give --yes to answer yes";
    QTest::newRow("no module at that address") << QStringList{"--device", "9:9", "info"} << 3
                                               << "^meterdeckctl: No Orvane found at 9:9\\.$";
    QTest::newRow("bad address") << QStringList{"--device", "1-5", "info"} << 2
                                 << "--device takes BUS:ADDR";
    QTest::newRow("old firmware") << QStringList{"--demo-reset", "--demo-firmware", "old", "info"}
                                  << 1 << "runs old firmware \\(0x010e\\)";
    // The short names --firmware and --flash are taken as well. The row after this one shows that
    // an error still names the long form, --demo-flash.
    QTest::newRow("old firmware by the demo's name")
        << QStringList{"--demo-reset", "--firmware", "old", "info"} << 1
        << "runs old firmware \\(0x010e\\)";
    QTest::newRow("flash of no kind") << QStringList{"--demo-reset", "--flash", "bogus", "info"}
                                      << 2 << "--demo-flash takes formatted, unformatted, unknown";
    QTest::newRow("update loader")
        << QStringList{"--demo-reset", "--demo-firmware", "loader", "get"} << 1
        << "is in its update loader";
    QTest::newRow("current firmware")
        << QStringList{"--yes", "firmware", "update", "--encoder", "left"} << 1
        << "runs current firmware \\(0x0112\\): there is nothing to update";
    QTest::newRow("firmware update without encoder")
        << QStringList{"--yes", "firmware", "update"} << 2 << "needs --encoder left|right";
    QTest::newRow("image slot beyond the table to add")
        << QStringList{"images", "add", "200", "picture.png"} << 2
        << "There is no slot 200: the slot table has slots 1 to 127.";
    QTest::newRow("damaged picture")
        << QStringList{"images", "add", "5", "damaged.evp"} << 1 << "Cannot read that file format";
    QTest::newRow("no slot number")
        << QStringList{"images", "export", "one", "one.png"} << 2 << R"("one" is no slot number)";
    QTest::newRow("export of an empty slot")
        << QStringList{"images", "export", "5", "five.png"} << 2 << "Slot 5 is empty.";
    QTest::newRow("unknown feature") << QStringList{"features", "set", "bogus=1"} << 2
                                     << R"(There is no feature setting "bogus")";
    // The setting has two choices, "Last used" and "First preset", with the indexes 0 and 1, so 2
    // is one past the last.
    QTest::newRow("feature value not a choice")
        << QStringList{"features", "set", "startup-preset=2"} << 2
        << "is not a value of startup-preset";
    QTest::newRow("unformatted images")
        << QStringList{"--demo-reset", "--demo-flash", "unformatted", "set",
                       "VU Meter Effect/Background image=1"}
        << 2 << "the resource memory holds no slots";
}

void TestCtl::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    writePicture();
    QFile damaged(path("damaged.evp"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte: without it write() would take
    // the text for an empty string. It counts 2 bytes, 15 characters of text and 2 more bytes.
    damaged.write("\x00\x01not an ini file\xff\xfe", 19);
    damaged.close();
    // An earlier backup, and one whose image file is cut short, for the rows that use them.
    if (arguments.contains("earlier") || arguments.contains("damaged")) {
        QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    }
    QDir().mkpath(path("blocked/preset1.evp")); // a folder where the file should go
    QDir().mkpath(path("damaged"));
    // In rows without an earlier backup this copy finds no source and does nothing, and the image
    // file below stays empty. Those rows do not look at this folder, so the results are not
    // checked.
    QFile::copy(path("earlier/preset1.evp"), path("damaged/preset1.evp"));
    QFile image(path("damaged/image1.evi"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(fileBytes(path("earlier/image1.evi")).left(40));
    image.close();
    QDir().mkpath(path("folder"));
    // The path goes through encodeName() because mkfifo() takes the bytes the file system uses,
    // not a QString. Nothing ever opens the other end.
    QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);

    const Result result = ctl(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(anyMatches(result.err, line), qPrintable(result.err.join(QLatin1Char('\n'))));
}

// A change that cannot be confirmed or checked is refused before anything reaches the
// module: a recording of the run holds no message of it.
void TestCtl::refusedChangesSendNothing_data()
{
    // Some refusals can be decided from the command line alone, and for these not even a recording
    // may exist (-1). Others need what the module says about itself: whether 30 is too much for
    // 0:7 is known after its definition has been read. There the recording exists, but must not
    // hold the message that would make the change.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("code"); // a message that must not have gone out; -1: nothing at all

    QTest::newRow("restore without --yes") << QStringList{"restore", "earlier"} << 2 << -1;
    QTest::newRow("preset delete without --yes") << QStringList{"preset", "delete", "1"} << 2 << -1;
    QTest::newRow("firmware update without --yes")
        << QStringList{"firmware", "update", "--encoder", "left"} << 2 << -1;
    QTest::newRow("value out of range")
        << QStringList{"set", "0:7=30"} << 2 << int(Msg::ParameterValue);
    // The first assignment is valid and would be sent if the values were checked one by one. All
    // of them have to pass before the first goes out, so a refused set leaves nothing half done.
    QTest::newRow("one bad value of two")
        << QStringList{"set", "0:6=3", "0:7=30"} << 2 << int(Msg::ParameterValue);
    QTest::newRow("view not known")
        << QStringList{"view", "Radar"} << 2 << int(Msg::ParameterValue);
    QTest::newRow("preset slot beyond the table")
        << QStringList{"preset", "store", "9", "Nine"} << 2 << int(Msg::PresetStore);
    QTest::newRow("images delete without --yes") << QStringList{"images", "delete", "1"} << 2 << -1;
    QTest::newRow("images format without --yes") << QStringList{"images", "format"} << 2 << -1;
    // Adding an image starts with changes to the flash, so the erase is the message that must be
    // missing.
    QTest::newRow("image slot beyond the table")
        << QStringList{"images", "add", "128", "picture.png"} << 2 << int(Msg::SectorErase);
    QTest::newRow("feature value out of range")
        << QStringList{"features", "set", "logo-extra-timeout=9999"} << 2 << -1;
    QTest::newRow("picture that is not there")
        << QStringList{"images", "add", "4", "missing.png"} << 1 << -1;
    QTest::newRow("picture that is a folder")
        << QStringList{"images", "add", "4", "earlier"} << 1 << -1;
}

void TestCtl::refusedChangesSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, code);
    writePicture();
    // The restore row and the row with a folder as the picture need this folder. The run also
    // leaves a kept module behind, which the checks at the end compare with the factory contents.
    QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    const QString recording = path("run.pcapng");
    const Result result = ctl(QStringList{"--record", recording} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (code < 0) {
        QVERIFY(!QFile::exists(recording)); // the module was not even opened
    } else {
        // An unreadable recording gives an empty list, in which the forbidden code would be
        // missing as well. The version request, sent on connecting, proves that the recording was
        // written and read before its absence counts for anything.
        const QVector<uint16_t> codes = sentCodes(recording);
        QVERIFY(codes.contains(Msg::VersionRequest)); // the recording is the run's
        QVERIFY(!codes.contains(uint16_t(code)));
    }
    // The module still holds what it held.
    QVERIFY(anyMatches(ctl({"preset", "list"}).out, "^1  Classic VU      Vu$"));
    QVERIFY(
        anyMatches(ctl({"images", "list"}).out, "^1  Gradient  Image TB  320x240  153600 bytes$"));
}

// Without --demo the options of the virtual module are refused, and the real bus is asked.
void TestCtl::optionsOutsideTheDemo_data()
{
    // These rows go through run(), not ctl(), so no --demo is added. Those that get as far as
    // naming a module use 255:255, so that the outcome does not depend on a module connected to
    // the machine that runs the tests.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    QTest::newRow("--fast") << QStringList{"--fast", "info"} << 2 << "need --demo";
    QTest::newRow("--demo-reset") << QStringList{"--demo-reset", "info"} << 2 << "need --demo";
    QTest::newRow("--replay") << QStringList{"--replay", "x.pcapng", "info"} << 2 << "need --demo";
    QTest::newRow("no module") << QStringList{"--device", "255:255", "info"} << 3
                               << "^meterdeckctl: No Orvane found at 255:255\\.$";
    // A typo is a usage error whether or not a module is there.
    QTest::newRow("unknown parameter") << QStringList{"--device", "255:255", "get", "VU/Nothing"}
                                       << 2 << R"(Unknown parameter "VU/Nothing")";
    QTest::newRow("set without value")
        << QStringList{"--device", "255:255", "set", "0:6"} << 2 << R"("0:6" is no PARAM=VALUE)";
    QTest::newRow("set of an unknown parameter")
        << QStringList{"--device", "255:255", "set", "VU/Nothing=1"} << 2
        << R"(Unknown parameter "VU/Nothing")";
    QTest::newRow("preset number") << QStringList{"--device", "255:255", "preset", "load", "x"} << 2
                                   << R"("x" is no preset number)";
    QTest::newRow("image slot number")
        << QStringList{"--device", "255:255", "images", "delete", "x"} << 2
        << R"("x" is no slot number)";
    // A misspelt --follow. The error has to come with code 2 even though no module is there, which
    // would otherwise end the run with 3.
    QTest::newRow("option of a command")
        << QStringList{"--device", "255:255", "load-info", "--folow"} << 2
        << "load-info takes no option --folow";
    QTest::newRow("value of a command's option")
        << QStringList{"--device", "255:255", "--yes", "firmware", "update", "--encoder", "up"} << 2
        << "--encoder takes left or right";
    QTest::newRow("option of the program after the command")
        << QStringList{"--device", "255:255", "info", "--json"} << 2
        << "--json is an option of meterdeckctl: give it before the command";
}

void TestCtl::optionsOutsideTheDemo()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    const Result result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(anyMatches(result.err, line), qPrintable(result.err.join(QLatin1Char('\n'))));
}

// What set sends, the module keeps: get in the next run shows it, in the descriptor's unit.
void TestCtl::setThenGetInTheNextRun_data()
{
    // The column "shown" is the exact output of get, so each row fixes both what set accepts and
    // how the value is written out again.
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number in its unit") << "View & Input Signal/Ch. A gain"
                                        << "3"
                                        << "3.00 dB";
    // 0:7 and the -1.5 dB lie two steps of 0.75 below zero. The unit may follow the number and is
    // not needed, as the row before shows.
    QTest::newRow("number with its unit") << "0:7"
                                          << "-1.5 dB"
                                          << "-1.50 dB";
    // The end of the range is itself allowed; 24.75, the next step, is refused in errors_data().
    QTest::newRow("top of the range") << "0:7"
                                      << "24"
                                      << "24.00 dB";
    QTest::newRow("option by text") << "View & Input Signal/Ch. A input"
                                    << "l2"
                                    << "L2";
    QTest::newRow("option by index") << "0:2"
                                     << "2"
                                     << "Differential";
    // The module has 5 bits for red: 0xff becomes 31, the word is 0xf800, and shown again it is 31
    // * 8 = 0xf8. The colour read back is therefore not the one given.
    QTest::newRow("colour as the module keeps it") << "VU Meter Effect/Ch. A bar color"
                                                   << "#ff0000"
                                                   << "#f80000 (0xf800)";
    // Green has 6 bits: 0x07E0 is green 63, shown as 63 * 4 = 0xfc.
    QTest::newRow("colour word") << "1:0"
                                 << "0x07E0"
                                 << "#00fc00 (0x07e0)";
    QTest::newRow("image slot") << "VU Meter Effect/Background image"
                                << "2"
                                << "2";
    QTest::newRow("no image") << "VU Meter Effect/Background image"
                              << "0"
                              << "0";
}

void TestCtl::setThenGetInTheNextRun()
{
    QFETCH(QString, parameter);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const Result set = ctl({"set", parameter + QLatin1Char('=') + value});
    QCOMPARE(set.err, QStringList());
    QCOMPARE(set.exitCode, 0);
    const Result get = ctl({"get", parameter});
    QCOMPARE(get.exitCode, 0);
    QCOMPARE(get.out, QStringList{shown});
    // What get shows is what set takes.
    QCOMPARE(
        ctl({"set", parameter + QLatin1Char('=') + shown.section(QLatin1Char(' '), 0, 0)}).exitCode,
        0);
    QCOMPARE(ctl({"get", parameter}).out, QStringList{shown});
}

// A backup, a module wiped (factory presets deleted, the flash unformatted), the restore:
// the module holds again what it held, and a backup of it is the same byte for byte.
void TestCtl::backupWipeRestore()
{
    // Makes the module differ from the factory: slot 2 is filled and slot 3 emptied. With a
    // factory module a restore that did nothing but bring back the defaults could pass.
    QCOMPARE(ctl({"preset", "store", "2", "Mine"}).exitCode, 0);
    QCOMPARE(ctl({"--yes", "preset", "delete", "3"}).exitCode, 0);
    // Taken before the wipe, since the state file is written over by the runs that follow. The
    // comparison at the end uses this copy.
    const std::unique_ptr<VirtualOrvane> original = kept(path("state"));
    QVERIFY(original);
    const QStringList presets = ctl({"--json", "preset", "list"}).out;
    const QStringList images = ctl({"--json", "images", "list"}).out;
    const Result backup = ctl({"backup", "saved"});
    QCOMPARE(backup.exitCode, 0);
    QCOMPARE(backup.out.value(0), QStringLiteral("Backup complete"));
    QVERIFY(anyMatches(backup.out, "^\\d+ presets and \\d+ images backed up into .*saved\\.$"));

    // The reset puts a new module in the state file, so "Mine" is gone from slot 2, and the flash
    // has no slot table. The factory presets come back with the reset, which is why the loop below
    // deletes 1, 3 and 6.
    QCOMPARE(ctl({"--demo-reset", "--demo-flash", "unformatted", "info"}).exitCode, 0);
    for (const char *slot : {"1", "3", "6"}) {
        QCOMPARE(ctl({"--yes", "preset", "delete", slot}).exitCode, 0);
    }
    // Shows that the wipe really took something away; otherwise the comparisons after the restore
    // would prove nothing.
    QVERIFY(ctl({"--json", "preset", "list"}).out != presets);
    QVERIFY(anyMatches(ctl({"info"}).out, "^Slot table    none"));

    const Result restore = ctl({"--yes", "restore", "saved"});
    QCOMPARE(restore.err, QStringList());
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(restore.out.value(0), QStringLiteral("Restore complete"));
    QVERIFY(anyMatches(restore.out, "^\\d+ presets and \\d+ images restored from .*saved\\.$"));
    QCOMPARE(ctl({"--json", "preset", "list"}).out, presets);
    QCOMPARE(ctl({"--json", "images", "list"}).out, images);
    const std::unique_ptr<VirtualOrvane> restored = kept(path("state"));
    QVERIFY(restored);
    QCOMPARE(presetSlots(*restored), presetSlots(*original));
    // The whole flash is compared, not just the list of images, so the pixel data and the slot
    // table have to be back in the same places.
    QCOMPARE(restored->flashBytes(0, restored->flashSize()),
             original->flashBytes(0, original->flashSize()));

    QCOMPARE(ctl({"backup", "again"}).exitCode, 0);
    const QStringList files = QDir(path("saved")).entryList(QDir::Files, QDir::Name);
    // The names are compared first because fileBytes() gives empty bytes for a missing file. The
    // next check makes sure that the list is not empty and holds both an image and the preset
    // stored above, so the loop has something to compare.
    QCOMPARE(QDir(path("again")).entryList(QDir::Files, QDir::Name), files);
    QVERIFY(files.contains("image1.evi") && files.contains("preset2.evp"));
    for (const QString &file : files) {
        QVERIFY2(fileBytes(path("saved/" + file)) == fileBytes(path("again/" + file)),
                 qPrintable(file));
    }
}

// A backup onto a disk with no room left ends with 5 and names every file on stderr; none is
// left behind, and a restore of that folder changes nothing on the module.
void TestCtl::backupToAFullDisk()
{
    FullDisk disk;
    if (!disk.isMounted()) {
        QSKIP(qPrintable(disk.skipReason()));
    }
    // Any run will do here: it leaves a state file, which kept() needs to read the module as it
    // was before. The state lies in m_folder, not on the full disk, so the runs can still write
    // it.
    QCOMPARE(ctl({"info"}).exitCode, 0);
    const std::unique_ptr<VirtualOrvane> before = kept(path("state"));
    QVERIFY(before);
    const QString folder = disk.path() + QStringLiteral("/backup");
    // The folder has to be made before fill(), because a full disk may have no room for a new
    // directory.
    QVERIFY(QDir().mkpath(folder));
    disk.fill();

    const Result backup = ctl({"backup", folder});
    QCOMPARE(backup.exitCode, 5);
    QCOMPARE(
        backup.err.value(0),
        QStringLiteral(
            "meterdeckctl: Backup incomplete. Presets not backed up: 3, images not backed up: 3."));
    // These are the presets and images of the factory module, three of each, as many as the first
    // line of stderr counts.
    for (const QString file :
         {"preset1.evp", "preset3.evp", "preset6.evp", "image1.evi", "image2.evi", "image3.evi"}) {
        // Both values go into one arg() call, which fills all places at once. A chain of calls
        // would look for markers again in the text already inserted, and go wrong if a name held
        // something like %2.
        const QString line =
            QStringLiteral("%1: Cannot write %2/%1: No space left on device").arg(file, folder);
        QVERIFY2(backup.err.contains(line), qPrintable(backup.err.join(QLatin1Char('\n'))));
    }
    // Hidden and system entries are listed too, so that a temporary file under a dotted name would
    // be found as well as a half-written backup.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    const Result restore = ctl({"--yes", "restore", folder});
    QCOMPARE(restore.exitCode, 1);
    QVERIFY2(anyMatches(restore.err, "No backup in"),
             qPrintable(restore.err.join(QLatin1Char('\n'))));
    const std::unique_ptr<VirtualOrvane> after = kept(path("state"));
    QVERIFY(after);
    QCOMPARE(presetSlots(*after), presetSlots(*before));
    QVERIFY(after->flashBytes(0, after->flashSize()) == before->flashBytes(0, before->flashSize()));
}

// A module whose slot table has 8 entries keeps them through a backup and a restore.
void TestCtl::restoreKeepsTheModulesTable()
{
    // The demo options offer no other table size, so the test writes the state file itself from a
    // module it sets up here.
    VirtualOrvane::Setup setup;
    setup.tableEntries = 8;
    {
        // The inner block ends the life of the QFile, which flushes and closes it. Without that
        // the first run could find a state that is still partly in the buffer.
        const VirtualOrvane module(setup);
        QFile state(path("state"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        QVERIFY(state.write(module.saveState()) > 0);
    }
    QCOMPARE(ctl({"backup", "saved"}).exitCode, 0);
    // Deletes an image so that the restore has something to write. The restore then works on a
    // slot table that exists, not on an unformatted flash.
    QCOMPARE(ctl({"--yes", "images", "delete", "1"}).exitCode, 0);
    const Result restore = ctl({"--yes", "restore", "saved"});
    QCOMPARE(restore.exitCode, 0);
    const std::unique_ptr<VirtualOrvane> restored = kept(path("state"));
    QVERIFY(restored);
    // The word at byte 2 of the flash is the number of entries in the slot table. The factory
    // module of the demo has 128, so a restore that made a new table of the usual size would fail
    // here.
    QCOMPARE(wordAt(restored->flashBytes(0, 16), 2), uint16_t(8));
    QVERIFY(QFile::exists(path("saved/image1.evi")));
    QCOMPARE(wordAt(restored->flashBytes(32, 2), 0), uint16_t(1));
}

// A preset file saved on one view puts that view and its values back from another.
void TestCtl::presetFileOnAnotherView()
{
    // The colour fits RGB565 exactly: red 0x10 / 8 = 2, green 0x20 / 4 = 8 and blue 0x30 / 8 = 6
    // give 0x1000 + 0x100 + 6 = 0x1106. It comes back as #102030 without rounding. The gain of -3
    // dB is four steps below zero.
    QCOMPARE(ctl({"set", "VU Meter Effect/Ch. A bar color=#102030", "0:6=-3"}).exitCode, 0);
    // Given without a suffix; the next check finds the file as vu.evp.
    const Result saved = ctl({"preset-file", "save", "vu"});
    QCOMPARE(saved.exitCode, 0);
    QVERIFY(QFile::exists(path("vu.evp")));
    QCOMPARE(ctl({"view", "Osc"}).exitCode, 0);
    // Writes other values over the ones saved, on the other view, so that the loaded file has to
    // bring back the view, a value of the view and a global one.
    QCOMPARE(ctl({"set", "VU Meter Effect/Ch. A bar color=#ffffff", "0:6=6"}).exitCode, 0);
    QCOMPARE(ctl({"get", "0:0"}).out, QStringList{"Osc"});

    const Result loaded = ctl({"preset-file", "load", "vu.evp"});
    QCOMPARE(loaded.err, QStringList());
    QCOMPARE(loaded.exitCode, 0);
    const Result values = ctl({"get", "0:0", "VU Meter Effect/Ch. A bar color", "0:6"});
    QVERIFY(anyMatches(values.out, "^0:0  +View & Input Signal/View Mode +Vu$"));
    QVERIFY(anyMatches(values.out, "Ch\\. A bar color +#102030 \\(0x1106\\)$"));
    QVERIFY(anyMatches(values.out, "Ch\\. A gain +-3\\.00 dB$"));
}

void TestCtl::snapshotIsAPicture()
{
    QCOMPARE(ctl({"snapshot", "screen"}).exitCode, 0);
    // The file gets the suffix of what it holds.
    const QImage picture(path("screen.png"));
    // A missing or unreadable file gives a null image of size 0x0, so the size also proves that a
    // picture was written under this name.
    QCOMPARE(picture.size(), QSize(320, 240));
}

void TestCtl::writesWithoutRoom_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file written
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    // Four commands that write a file, each combined with three targets that have no room, give
    // twelve rows; the recording on a disk that fills up is added at the end.
    const QVector<std::tuple<const char *, QStringList, QString>> commands = {
        {"preset-file save", {"preset-file", "save", "FILE"}, "p.evp"},
        {"snapshot", {"snapshot", "FILE"}, "screen.png"},
        {"images export", {"images", "export", "1", "FILE"}, "one.png"},
        {"--record", {"--record", "FILE", "info"}, "rec.pcap"},
    };
    const QVector<std::pair<const char *, FullTarget::Kind>> kinds = {
        {"new file on a full disk", FullTarget::NewFile},
        {"over a file on a full disk", FullTarget::ExistingFile},
        {"/dev/full", FullTarget::Device},
    };
    for (const auto &command : commands) {
        for (const auto &kind : kinds) {
            // The kind goes into the table as an int, which Qt Test can store without the enum
            // being registered as a metatype. The test casts it back.
            QTest::addRow("%s, %s", std::get<0>(command), kind.first)
                << std::get<1>(command) << std::get<2>(command) << int(kind.second);
        }
    }
    // The disk fills up while the run records: the recording stops and the run fails.
    QTest::addRow("--record, the disk fills up meanwhile")
        << QStringList{"--record", "FILE", "info"} << "rec.pcap" << int(FullTarget::SmallDisk);
}

// A file that found no room fails the run: status 1, one line naming the file and the
// system's reason, and nothing left in its place.
void TestCtl::writesWithoutRoom()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(int, kind);
    const FullTarget target(FullTarget::Kind(kind), name);
    // Some targets need more of the machine than an ordinary folder. When one cannot be set up the
    // row is skipped with the reason and does not count as failed.
    if (!target.skipReason().isEmpty()) {
        QSKIP(qPrintable(target.skipReason()));
    }
    // Only an argument that is FILE as a whole is replaced. The list is the row's own copy,
    // fetched above, so the table keeps its placeholder.
    arguments.replaceInStrings(QRegularExpression("^FILE$"), target.path());

    // The --yes answers the question about replacing a file that is already there, which would
    // otherwise end the run with 2 before anything is written.
    const Result result = ctl(QStringList{"--yes"} + arguments);

    QCOMPARE(result.exitCode, 1);
    const QString reason = QString("Cannot write %1: No space left on device").arg(target.path());
    // The recording names its failure with an extra prefix, which is optional here so that one
    // pattern serves all rows. The path is escaped because its dots and other signs would have a
    // meaning in the pattern.
    QVERIFY2(anyMatches(result.err, "^meterdeckctl: (Recording stopped: )?" +
                                        QRegularExpression::escape(reason) + "$"),
             qPrintable(result.err.join('\n')));
    QVERIFY(target.untouched());
}

void TestCtl::damagedStateIsRefused()
{
    QCOMPARE(ctl({"preset", "store", "2", "Kept"}).exitCode, 0);
    QFile state(path("state"));
    QVERIFY(state.open(QIODevice::ReadWrite));
    const QByteArray bytes = state.readAll();
    QVERIFY(!bytes.isEmpty());
    state.resize(0);
    // Half of a real state, so the start of the file still looks right and the damage is found
    // only by reading on.
    state.write(bytes.left(bytes.size() / 2));
    state.close();

    const Result result = ctl({"info"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(anyMatches(result.err, "is damaged .*: start again with --demo-reset"),
             qPrintable(result.err.join(QLatin1Char('\n'))));
    QCOMPARE(fileBytes(path("state")), bytes.left(bytes.size() / 2)); // left for a look
    // The reset replaces the damaged file by a factory module, in which slot 2 is empty, so
    // loading it fails with 1. Had the preset "Kept" survived, the run would end with 0.
    QCOMPARE(ctl({"--demo-reset", "preset", "load", "2"}).exitCode, 1);
}

// The loader gets the image of the orientation asked for and the module comes back with
// current firmware, which the next run finds.
void TestCtl::firmwareUpdateOfTheLoader()
{
    // The loader state is asked for in this run only. The info at the end gets neither option, so
    // the version it prints comes from the kept module and not from a new one.
    const Result update = ctl({"--yes", "--demo-reset", "--demo-firmware", "loader", "firmware",
                               "update", "--encoder", "right"});
    QCOMPARE(update.err, QStringList());
    QCOMPARE(update.exitCode, 0);
    QCOMPARE(update.out, QStringList{"Firmware updated: the Orvane runs 0x0112."});
    QVERIFY(anyMatches(ctl({"info"}).out, "^Firmware      0x0112$"));
}

// Needs m_folder, and writes the picture there for the commands that name it as picture.png. It
// returns the picture as well, for a comparison with what comes back from the module.
QImage TestCtl::writePicture() const
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The masks keep the 5, 6 and 5 upper bits that RGB565 holds, so nothing is lost in
            // the flash. Pixel (3, 1) gets red 12 & 0xF8 = 8, green 5 & 0xFC = 4 and blue 32. Red
            // is the same for x = 2 and x = 3, but blue then differs by 8, so a shift by one pixel
            // or one line does not go unnoticed. Blue wraps around past x + y = 31.
            picture.setPixel(x, y, qRgb(x * 4 & 0xF8, y * 5 & 0xFC, (x + y) * 8 & 0xF8));
        }
    }
    picture.save(path("picture.png"));
    return picture;
}

// A picture added to a slot is in the module's flash in the next run, pixel for pixel.
void TestCtl::imageAddThenExport()
{
    const QImage picture = writePicture();
    QCOMPARE(ctl({"images", "add", "7", "picture.png"}).exitCode, 0);
    // The slot takes its name from the file without the suffix. The size is two bytes for each
    // pixel: 64 * 48 * 2 = 6144.
    QVERIFY(
        anyMatches(ctl({"images", "list"}).out, "^7  +picture  +Image TB  +64x48  +6144 bytes$"));
    const Result exported = ctl({"images", "export", "7", "seven.png"});
    QCOMPARE(exported.err, QStringList());
    QCOMPARE(exported.exitCode, 0);
    // As the module keeps it: RGB565, shown again with full channels.
    QCOMPARE(QImage(path("seven.png")).convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_RGB32));
}

void TestCtl::featureSetThenShow()
{
    // Both values are given in the words that features show prints, a time in minutes and seconds
    // and a rate with its unit, and are expected back in the same words.
    QCOMPARE(
        ctl({"features", "set", "screen-saver-timeout=1:30 min", "sample-rate=96 KHz"}).exitCode,
        0);
    const Result shown = ctl({"features", "show"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(anyMatches(shown.out, "^screen-saver-timeout +1:30 min$"));
    QVERIFY(anyMatches(shown.out, "^sample-rate +96 KHz$"));
    QVERIFY(anyMatches(shown.out, "^touch-interface +Enabled$")); // left as it was
}

// On a terminal the questions are asked, and long work shows its bar: the run goes through
// script(1), which gives it a terminal and types the answers.
void TestCtl::onATerminal_data()
{
    // The column "typed" is written to the terminal in one go. Where it is empty the input ends at
    // once, which counts as a no in the row "nothing typed".
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    // The answer is not expected between the question and the message, so both stand on one line.
    // The rows that answer no leave out the ^ for the same reason: the question comes before the
    // text they look for.
    QTest::newRow("yes") << QStringList{"preset", "delete", "1"} << "y\n"
                         << 0 << R"(^Delete preset 1 "Classic VU"\? \[y/N\] Preset 1 deleted\.$)";
    QTest::newRow("no") << QStringList{"preset", "delete", "1"} << "n\n"
                        << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("nothing typed")
        << QStringList{"images", "format"} << "" << 1 << "Not done: the answer was no\\.$";
    // The name lacks its suffix, but the file in the way is preset1.evp. The question has to be
    // asked about the name that will be written.
    QTest::newRow("no to replacing a preset file")
        << QStringList{"preset-file", "save", "earlier/preset1"} << "n\n"
        << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("no to a backup over an earlier one") << QStringList{"backup", "earlier"} << "n\n"
                                                        << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("no to a restore") << QStringList{"restore", "earlier"} << "n\n"
                                     << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("no to a firmware update")
        << QStringList{"--demo-reset", "--demo-firmware", "old", "firmware",
                       "update",       "--encoder",       "left"}
        << "n\n"
        << 1 << "Not done: the answer was no\\.$";
    // In the pattern #{30} means thirty # signs in a row, a full bar. The states before it are
    // redrawn over each other and come out as lines of their own.
    QTest::newRow("backup bar") << QStringList{"backup", "saved"} << "" << 0
                                << R"(^Backup \[#{30}\] 100%$)";
    QTest::newRow("restore bar") << QStringList{"--yes", "restore", "earlier"} << "" << 0
                                 << R"(^Restore \[#{30}\] 100%$)";
    // Two answers: y to the update itself, then 2 for the encoder on the right, since no --encoder
    // is given. Without a terminal the same command is a usage error.
    QTest::newRow("encoder asked")
        << QStringList{"--demo-reset", "--demo-firmware", "loader", "firmware", "update"}
        << "y\n2\n"
        << 0 << "^  2\\) Encoder on the Right$";
}

void TestCtl::onATerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, typed);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty()) {
        QSKIP("script(1) is not installed");
    }
    // Made for all rows, some of which refer to this folder. It also leaves a kept factory module
    // for the run on the terminal.
    QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    QStringList command{QStringLiteral(MD_CTL_PROGRAM_PATH), "--demo", "--fast", "--demo-state",
                        path("state")};
    QString shell;
    for (const QString &argument : command + arguments) {
        // script(1) takes the command as one string for a shell, so each argument is put in single
        // quotes to keep blanks and other signs as they are. An argument in the table must not
        // contain a single quote itself, as that would end the quoting.
        shell += QLatin1Char('\'') + argument + QStringLiteral("' ");
    }
    QProcess process;
    process.setWorkingDirectory(m_folder->path());
    // The option -q leaves out the start and end messages, -e passes on the exit code of the
    // command, without which the check below would see that of script itself, and -c gives the
    // command. The record script would keep goes to /dev/null.
    process.start(script, {"-qec", shell, "/dev/null"});
    QVERIFY(process.waitForStarted());
    process.write(typed.toLocal8Bit());
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), exitCode);
    // What the terminal showed, each redrawing of a bar its own line.
    const QStringList shown = QString::fromLocal8Bit(process.readAllStandardOutput())
                                  .split(QRegularExpression(QStringLiteral("[\r\n]+")));
    QVERIFY2(anyMatches(shown, line), qPrintable(shown.join(QLatin1Char('\n'))));
}

// --follow says the load once a second until it is told to stop, and then ends as done.
void TestCtl::loadInfoFollowsUntilStopped()
{
    // run() waits for the end of the process, and this one does not end by itself, so the test
    // drives its own QProcess.
    QProcess process;
    process.setWorkingDirectory(m_folder->path());
    process.start(
        QStringLiteral(MD_CTL_PROGRAM_PATH),
        {"--demo", "--fast", "--demo-state", path("state"), "--json", "load-info", "--follow"});
    QByteArray out;
    // Two lines show that the load is printed again and not just once. The loop gives up when
    // nothing arrives for ten seconds, and the check after it then fails.
    while (out.count('\n') < 2 && process.waitForReadyRead(10000)) {
        out += process.readAllStandardOutput();
    }
    QVERIFY(out.count('\n') >= 2);
    // Sends SIGTERM. The program has to catch it and end by itself: a process killed by the signal
    // would be reported as CrashExit, not as a normal exit with code 0.
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    for (const QString &line : lines(out + process.readAllStandardOutput())) {
        QVERIFY2(QRegularExpression(R"(^\{"display":[\d.]+,"fps":\d+,"process":[\d.]+\}$)")
                     .match(line)
                     .hasMatch(),
                 qPrintable(line));
    }
}

// A run reads every parameter's definition once, at the enumeration, and then nothing more:
// no reload follows the connection, nor a view switched (the window's editors follow a
// new view with a reload; the command line's run ends with the switch).
void TestCtl::runEnumeratesOnce_data()
{
    // The column counts the ParameterValue messages of the run. Setting the view is one such
    // message, so the row that sets the view and a gain expects two, and a get expects none.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("valuesSent");

    QTest::newRow("get one value") << QStringList{"get", "0:6"} << 0;
    QTest::newRow("view") << QStringList{"view", "Spt"} << 1;
    QTest::newRow("set the view selector") << QStringList{"set", "0:0=Osc", "0:6=3"} << 2;
}

void TestCtl::runEnumeratesOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, valuesSent);
    const QString recording = path("run.pcapng");
    const Result result = ctl(QStringList{"--record", recording} + arguments);
    QCOMPARE(result.exitCode, 0);
    // The two words after the code tell which parameter is asked for. A set drops repeats, so it
    // ends up smaller than the number of requests as soon as one parameter is asked for twice.
    QSet<QPair<int, int>> asked;
    int requests = 0;
    int values = 0;
    for (const QByteArray &message : sentMessages(recording)) {
        const int code = wordAt(message, 0) & Msg::CodeMask;
        if (code == Msg::ParameterRequest) {
            ++requests;
            asked.insert({wordAt(message, 2), wordAt(message, 4)});
        }
        values += code == Msg::ParameterValue ? 1 : 0;
    }
    // Without this an empty or unreadable recording would pass the next check with 0 equal to 0.
    QVERIFY(requests > 100); // every host's parameters
    QCOMPARE(asked.size(), requests);
    QCOMPARE(values, valuesSent);
}

// A module replayed from a recording answers as the recorded one did.
void TestCtl::replayAnswersAsRecorded()
{
    const QString recording = path("info.pcapng");
    const Result recorded = ctl({"--record", recording, "info"});
    QCOMPARE(recorded.exitCode, 0);
    // No state file is given, since the answers come from the recording. The output has to be the
    // same as in the recorded run, line for line.
    const Result replayed = run({"--demo", "--fast", "--replay", recording, "info"});
    QCOMPARE(replayed.err, QStringList());
    QCOMPARE(replayed.exitCode, 0);
    QCOMPARE(replayed.out, recorded.out);
    const Result missing = run({"--demo", "--replay", path("none.pcapng"), "info"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(anyMatches(missing.err, "^meterdeckctl: Cannot replay: "));
}

void TestCtl::stateLivesInTheUsersStateFolder()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the state folder into the temporary one, because the runs below pass no --demo-state
    // and would otherwise change the demo module of the user who runs the tests.
    environment.insert("XDG_STATE_HOME", path("xdg"));
    QCOMPARE(run({"--demo", "--fast", "preset", "store", "2", "Kept"}, environment).exitCode, 0);
    QVERIFY(QFile::exists(path("xdg/meterdeck/demo-state")));
    const Result list = run({"--demo", "--fast", "preset", "list"}, environment);
    QVERIFY(anyMatches(list.out, "^2  Kept +Vu$"));
}

// COMMAND --help, -h and help COMMAND show the command's usage from the table and end at
// once: nothing is taken for a file or folder and no module is opened (no state is kept).
void TestCtl::commandHelp_data()
{
    // The rows put the help option in different places, also after arguments that would be valid,
    // so that it has to win over the command in each of them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // a pattern one line of stdout matches

    QTest::newRow("--help") << QStringList{"backup", "--help"}
                            << "^Usage: meterdeckctl backup DIR$";
    QTest::newRow("-h after an argument")
        << QStringList{"backup", "saved", "-h"} << "^Usage: meterdeckctl backup DIR$";
    QTest::newRow("two words") << QStringList{"preset", "load", "-h"}
                               << "^Usage: meterdeckctl preset load N$";
    QTest::newRow("a file command") << QStringList{"preset-file", "save", "--help"}
                                    << "^Usage: meterdeckctl preset-file save FILE$";
    QTest::newRow("help COMMAND") << QStringList{"help", "preset-file", "load"}
                                  << "^Usage: meterdeckctl preset-file load FILE$";
    QTest::newRow("help of a group")
        << QStringList{"help", "preset"} << "^Usage: meterdeckctl preset delete N$";
    QTest::newRow("--help of a group")
        << QStringList{"images", "--help"} << "^Usage: meterdeckctl images export SLOT FILE\\.png$";
    QTest::newRow("its options") << QStringList{"load-info", "--help"}
                                 << "^Usage: meterdeckctl load-info \\[--follow\\]$";
    QTest::newRow("an option's values")
        << QStringList{"firmware", "update", "-h"}
        << "^Usage: meterdeckctl firmware update \\[--encoder left\\|right\\]$";
    QTest::newRow("help") << QStringList{"help"}
                          << R"(^Usage: meterdeckctl \[OPTIONS\] COMMAND \[ARGS\.\.\.\]$)";
    QTest::newRow("help lists the commands")
        << QStringList{"help"} << "^  preset-file load FILE  +\\S";
    QTest::newRow("destructive without --yes")
        << QStringList{"restore", "saved", "--help"} << "^Usage: meterdeckctl restore DIR$";
}

void TestCtl::commandHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    const Result result = ctl(arguments);
    QCOMPARE(result.err, QStringList());
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(anyMatches(result.out, line), qPrintable(result.out.join(QLatin1Char('\n'))));
    // The folder is the working directory of the run and the place of its state, so any file,
    // backup folder or state made on the way would be listed. For this check to hold the test must
    // not put files of its own there.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A preset file of which values were left out loads the rest and names each value left out,
// without --log; one of which nothing could be sent loads nothing and fails.
void TestCtl::presetFileWithValuesSkipped_data()
{
    QTest::addColumn<int>("changed"); // how many of the file's values are made no use; -1: all
    QTest::addColumn<int>("exitCode");

    QTest::newRow("every value used") << 0 << 0;
    QTest::newRow("two values of no use") << 2 << 5;
    QTest::newRow("no value of use") << -1 << 1;
}

void TestCtl::presetFileWithValuesSkipped()
{
    QFETCH(int, changed);
    QFETCH(int, exitCode);
    // The program writes the file that is then spoiled, so the test does not depend on which
    // values a preset file holds.
    QCOMPARE(ctl({"preset-file", "save", "saved.evp"}).exitCode, 0);
    // Every value line, in order; the first is made a text, the others out of range.
    QStringList lines = QString::fromUtf8(fileBytes(path("saved.evp"))).split(QLatin1Char('\n'));
    // Matches the lines that carry a number, such as par3=12. Group headers and other entries are
    // left as they are.
    const QRegularExpression value(QStringLiteral("^par\\d+=-?\\d+$"));
    QStringList skipped;
    QString group;
    // The loop goes by reference and changes the lines in place. The local list has the same name
    // as the function lines() and hides it in this method.
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            // Cuts off both brackets: of "[Name]" it keeps the "Name". The group is needed because
            // the same parN can stand in several groups.
            group = line.mid(1, line.size() - 2);
        }
        // With changed at 0 the second part is true from the start and nothing is touched; with 2
        // it becomes true after two values; with -1 it stays false and all values are spoiled.
        if (!value.match(line).hasMatch() || (changed >= 0 && skipped.size() >= changed)) {
            continue;
        }
        const QString key = group + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0);
        // The two ways a value can be of no use are both covered as soon as two are spoiled: one
        // is no number, the other is a number out of range.
        line = line.section(QLatin1Char('='), 0, 0) +
               (skipped.isEmpty() ? QStringLiteral("=loud") : QStringLiteral("=999999"));
        skipped << QRegularExpression::escape(key);
    }
    QFile file(path("changed.evp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    file.close();

    const Result loaded = ctl({"preset-file", "load", "changed.evp"});
    QCOMPARE(loaded.exitCode, exitCode);
    // One line for each value left out and nothing else. When no value could be set a further line
    // says so, which is why the count is not checked in that case.
    if (changed >= 0) {
        QCOMPARE(loaded.err.size(), skipped.size());
    }
    for (const QString &key : qAsConst(skipped)) {
        QVERIFY2(anyMatches(loaded.err, "^meterdeckctl: .*changed\\.evp: " + key + " .*skipped$"),
                 qPrintable(loaded.err.join(QLatin1Char('\n'))));
    }
    if (changed < 0) {
        QVERIFY2(anyMatches(loaded.err, "Not done: no value of .*changed\\.evp could be set"),
                 qPrintable(loaded.err.join(QLatin1Char('\n'))));
    }
}

// Output that cannot be written (a full disk) fails the run, whatever the command did.
void TestCtl::outputThatCannotBeWritten_data()
{
    // The rows cover commands that talk to the module as well as the help and the version, which
    // print without one. A script that sends output to a file must not take a cut-off result for a
    // complete one.
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("a table") << QStringList{"info"};
    QTest::newRow("JSON") << QStringList{"--json", "get"};
    QTest::newRow("one value") << QStringList{"get", "0:0"};
    QTest::newRow("a message") << QStringList{"preset", "load", "1"};
    QTest::newRow("help") << QStringList{"help", "backup"};
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
}

void TestCtl::outputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    // /dev/full can be opened like any file, but each write to it fails for want of room. It is a
    // device of Linux, so other systems skip the test.
    if (!QFileInfo(QStringLiteral("/dev/full")).exists()) {
        QSKIP("there is no /dev/full");
    }
    const Result result =
        run(QStringList{"--demo", "--fast", "--demo-state", path("state")} + arguments,
            QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/full"));
    QCOMPARE(result.exitCode, 1);
    // Standard error still goes to the pipe, so the reason can be read although stdout is lost.
    QVERIFY2(anyMatches(result.err, "^meterdeckctl: Cannot write standard output: .+$"),
             qPrintable(result.err.join(QLatin1Char('\n'))));
}

// What get prints, set takes back, for every kind of parameter: get NAME, then set NAME to
// it; then every parameter of the kind set to its "text" of --json get. Nothing changes.
void TestCtl::getThenSetChangesNothing_data()
{
    // The numbers are compared with the upper four bits of a parameter's word, which give its
    // kind.
    QTest::addColumn<int>("type");

    QTest::newRow("int") << 0x1000;
    QTest::newRow("enum") << 0x2000;
    QTest::newRow("colour") << 0x3000;
    QTest::newRow("image") << 0x4000;
    QTest::newRow("uint") << 0x5000;
}

void TestCtl::getThenSetChangesNothing()
{
    QFETCH(int, type);
    // The JSON of all parameters serves twice: as the source of the texts to set, and as the
    // picture of the module that has to come out unchanged at the end. The run also writes the
    // state file that kept() reads next.
    const Result before = ctl({"--json", "get"});
    QCOMPARE(before.exitCode, 0);
    const std::unique_ptr<VirtualOrvane> module = kept(path("state"));
    QVERIFY(module);
    const QJsonArray values = QJsonDocument::fromJson(before.out.value(0).toUtf8()).array();
    QStringList places;
    QStringList assignments;
    for (const QJsonValue &value : values) {
        const QString place = value[QStringLiteral("place")].toString();
        const int host = place.section(QLatin1Char(':'), 0, 0).toInt();
        const int index = place.section(QLatin1Char(':'), 1, 1).toInt();
        // The JSON has no such word, so the kind is looked up in the module itself. The place,
        // such as 1:0, is split into host 1 and index 0 for that.
        if ((module->parameterWord(host, index) & 0xF000) == type) {
            places << place;
            assignments << place + QLatin1Char('=') + value[QStringLiteral("text")].toString();
        }
    }
    // If no parameter had this kind, the rest would set nothing and pass without having tested
    // anything.
    QVERIFY(!places.isEmpty());

    // The plain output is tried for one parameter only, as it takes two runs. All others of the
    // kind go through their JSON text in a single run below.
    const Result got = ctl({"get", places[0]});
    QCOMPARE(got.exitCode, 0);
    QCOMPARE(got.out.size(), 1);
    const Result set = ctl({"set", places[0] + QLatin1Char('=') + got.out[0]});
    QCOMPARE(set.err, QStringList());
    QCOMPARE(set.exitCode, 0);

    const Result setAll = ctl(QStringList{"set"} + assignments);
    QCOMPARE(setAll.err, QStringList());
    QCOMPARE(setAll.exitCode, 0);
    // Compares all parameters, not just those of the kind, so a value changed by accident
    // elsewhere is found as well.
    QCOMPARE(ctl({"--json", "get"}).out, before.out);
}

// Every --json command names its keys alike (name, label, value, text, options; min, max
// and step of a number), and one without JSON of its own prints nothing.
void TestCtl::jsonKeys_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The keys each object printed has, sorted and joined with ","; alternatives with "|";
    // empty: nothing is printed.
    QTest::addColumn<QString>("keys");

    QTest::newRow("get a number") << QStringList{"get", "0:6"}
                                  << "label,max,min,name,place,raw,step,text,type,unit,value";
    QTest::newRow("get an option")
        << QStringList{"get", "0:0"} << "label,name,options,place,text,type,value";
    QTest::newRow("get a colour") << QStringList{"get", "1:0"}
                                  << "label,name,place,text,type,value";
    QTest::newRow("get an image") << QStringList{"get", "VU Meter Effect/Background image"}
                                  << "label,name,place,text,type,value";
    // The settings are of two sorts: choices list their options, numbers have their range and
    // step. An object has to match one of the two sets as a whole.
    QTest::newRow("features show")
        << QStringList{"features", "show"}
        << "label,name,options,text,value|label,max,min,name,step,text,value";
    QTest::newRow("list") << QStringList{"list"} << "address,bus,firmware";
    QTest::newRow("preset list") << QStringList{"preset", "list"} << "name,slot,view";
    QTest::newRow("images list") << QStringList{"images", "list"}
                                 << "height,name,size,slot,type,width";
    QTest::newRow("load-info") << QStringList{"load-info"} << "display,fps,process";
    QTest::newRow("help") << QStringList{"help", "preset"} << "name,summary,usage";
    QTest::newRow("set") << QStringList{"set", "0:6=3"} << "";
    QTest::newRow("preset load") << QStringList{"preset", "load", "1"} << "";
    QTest::newRow("preset store") << QStringList{"preset", "store", "2", "Two"} << "";
    QTest::newRow("backup") << QStringList{"backup", "saved"} << "";
    QTest::newRow("images add") << QStringList{"images", "add", "4", "picture.png"} << "";
}

void TestCtl::jsonKeys()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, keys);
    writePicture();
    const Result result = ctl(QStringList{"--json"} + arguments);
    QCOMPARE(result.err, QStringList());
    QCOMPARE(result.exitCode, 0);
    if (keys.isEmpty()) {
        QCOMPARE(result.out, QStringList());
        return;
    }
    QCOMPARE(result.out.size(), 1);
    const QJsonDocument document = QJsonDocument::fromJson(result.out[0].toUtf8());
    // Some commands print an array and some a single object. Putting the object into an array of
    // one lets the loop check both in the same way.
    const QJsonArray objects =
        document.isArray() ? document.array() : QJsonArray{document.object()};
    QVERIFY(!objects.isEmpty());
    const QStringList allowed = keys.split(QLatin1Char('|'));
    for (const QJsonValue &object : objects) {
        // QJsonObject gives its keys in sorted order, so the joined text does not depend on the
        // order in which the program added them. The comparison is for the whole set: a key too
        // many fails just like a missing one.
        const QString found = object.toObject().keys().join(QLatin1Char(','));
        QVERIFY2(allowed.contains(found), qPrintable(found));
    }
}

// Recognises a colour in the table of get by the "(0x" of its word and takes the place from the
// first column. It can return fewer than asked for, so the caller checks the size. Its run also
// creates the state file if there is none yet.
QStringList TestCtl::colourPlaces(int count)
{
    QStringList places;
    for (const QString &line : ctl({"get"}).out) {
        if (places.size() < count && line.contains(QStringLiteral("(0x"))) {
            places << line.section(QLatin1Char(' '), 0, 0);
        }
    }
    return places;
}

// Runs at the same time on one demo module take turns: none loses what another changed.
void TestCtl::parallelRunsKeepEveryChange()
{
    const QStringList places = colourPlaces(20);
    QCOMPARE(places.size(), 20);
    std::vector<std::unique_ptr<QProcess>> runs;
    // All runs are started before any is waited for, so they compete for the module. Without a
    // lock two of them could read the same state, and the one that writes last would drop the
    // change of the other.
    for (int i = 0; i < places.size(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(m_folder->path());
        process->start(QStringLiteral(MD_CTL_PROGRAM_PATH),
                       {"--demo", "--fast", "--demo-state", path("state"), "--wait", "300", "set",
                        QStringLiteral("%1=0x%2").arg(places[i]).arg(0x0841 * (i + 1), 4, 16,
                                                                     QLatin1Char('0'))});
        process->closeWriteChannel();
        runs.push_back(std::move(process));
    }
    for (const auto &process : runs) {
        // The limit matches the --wait of 300 seconds given to the runs, since the last in the
        // queue waits for all the others.
        QVERIFY(process->waitForFinished(300000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
    }
    const Result got = ctl(QStringList{"get"} + places);
    QCOMPARE(got.exitCode, 0);
    QCOMPARE(got.out.size(), 20);
    for (int i = 0; i < places.size(); ++i) {
        QVERIFY2(got.out[i].endsWith(
                     QStringLiteral("(0x%1)").arg(0x0841 * (i + 1), 4, 16, QLatin1Char('0'))),
                 qPrintable(got.out[i]));
    }
}

// While another run holds the demo module, a run waits for it as long as --wait says, then
// says so as for a module that another program holds on the bus, and changes nothing.
void TestCtl::heldStateEndsTheRun()
{
    QCOMPARE(ctl({"set", "0:6=1.5 dB"}).exitCode, 0);
    const QByteArray before = fileBytes(path("state"));
    // The test takes the part of the other run by locking the file next to the state, under the
    // name the program uses. tryLock(0) does not wait, and nobody else can hold it in a fresh
    // folder.
    QLockFile other(path("state.lock"));
    QVERIFY(other.tryLock(0));
    // Once without any wait and once with a wait of a second that runs out. Both have to end with
    // the same message.
    for (const QString &wait : {QStringLiteral("0"), QStringLiteral("1")}) {
        const Result held = ctl({"--wait", wait, "set", "0:6=3 dB"});
        QCOMPARE(held.exitCode, 1);
        QCOMPARE(held.err, QStringList{"meterdeckctl: The Orvane at 1:5 is held by another "
                                       "program (is the Meterdeck window open?)."});
    }
    QCOMPARE(fileBytes(path("state")), before);
    QVERIFY(other.isLocked());
    other.unlock();
    // The value set before the lock was taken is still there, and a run with no wait gets the
    // module now that the lock is released.
    QCOMPARE(ctl({"--wait", "0", "get", "0:6"}).out, QStringList{"1.50 dB"});
    // A wait has to lie within bounds: a negative one and one of 100000 seconds are wrong usage,
    // refused with 2.
    QCOMPARE(ctl({"--wait", "-1", "info"}).exitCode, 2);
    QCOMPARE(ctl({"--wait", "100000", "info"}).exitCode, 2);
}

void TestCtl::stateIsReadWithABound_data()
{
    QTest::addColumn<QString>("kind");
    // This file has no end, so reading the whole of it would go on until memory runs out. The FIFO
    // in the next row would block on opening, as nothing writes to it.
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

// A state that is no regular file is refused at once: nothing is read from it.
void TestCtl::stateIsReadWithABound()
{
    QFETCH(QString, kind);
    // The device is used under its own path; the other two kinds are made in the temporary folder
    // and the name is replaced by the full path.
    QString state = kind;
    if (kind == QLatin1String("fifo")) {
        state = path("fifo");
        QCOMPARE(mkfifo(QFile::encodeName(state).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        state = path("folder");
        QVERIFY(QDir(m_folder->path()).mkdir("folder"));
    }
    const Result result = run({"--demo", "--fast", "--demo-state", state, "info"});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(
        result.err,
        QStringList{
            QStringLiteral("meterdeckctl: The demo state %1 is not a regular file.").arg(state)});
}

// A module made without resource flash is kept as such: the next run finds it again.
void TestCtl::stateOfAModuleWithoutFlashReadsBack()
{
    // Slot 3 holds a factory preset, which is replaced here. Finding "Kept" in it later shows that
    // the presets are kept although the module has no flash that could be used.
    const Result made =
        ctl({"--demo-reset", "--demo-flash", "unknown", "preset", "store", "3", "Kept"});
    QCOMPARE(made.exitCode, 0);
    const Result info = ctl({"info"});
    QCOMPARE(info.err, QStringList());
    QCOMPARE(info.exitCode, 0);
    QVERIFY(anyMatches(info.out, "^Flash         0x123456, unknown chip$"));
    QVERIFY(anyMatches(ctl({"preset", "list"}).out, "^3  Kept "));
}

void TestCtl::failedWriteOfTheState_data()
{
    // Whether a state was there before decides what a failed write means. A get on a kept module
    // has nothing to write and stays silent; on a new one it still succeeds, but says that the
    // module was not kept.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("kept"); // a state is there from an earlier run
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("said");
    QTest::newRow("a change") << QStringList{"set", "0:6=1.5 dB"} << true << 1 << true;
    QTest::newRow("a change to a new state")
        << QStringList{"set", "0:6=1.5 dB"} << false << 1 << true;
    // Nothing changed: nothing to write.
    QTest::newRow("a reading") << QStringList{"get", "0:6"} << true << 0 << false;
    // A new state that could not be kept: the next run starts from the factory again.
    QTest::newRow("a reading of a new state") << QStringList{"get", "0:6"} << false << 0 << true;
}

// No file of the run may grow past a few bytes: the state cannot be written.
void TestCtl::failedWriteOfTheState()
{
    QFETCH(QStringList, arguments);
    // Hides the function kept() in this method; here it is the column of the table.
    QFETCH(bool, kept);
    QFETCH(int, exitCode);
    QFETCH(bool, said);
    if (kept) {
        // Has to come before the limit, so that a complete state lies in the folder.
        QCOMPARE(ctl({"info"}).exitCode, 0);
    }
    const QByteArray before = fileBytes(path("state"));
    Result result;
    {
        // The block bounds the life of the limit. The run inherits it when it starts, and it is
        // lifted again before the test goes on. Output through pipes is not a file and still gets
        // through.
        const FileSizeLimit limit(256); // inherited by the run
        result = ctl(arguments);
    }
    QCOMPARE(result.exitCode, exitCode);
    const QString failure =
        QStringLiteral("meterdeckctl: Cannot write %1: File too large").arg(path("state"));
    QCOMPARE(result.err, said ? QStringList{failure} : QStringList());
    QCOMPARE(fileBytes(path("state")), before);
    // Hidden files are listed as well, so a temporary file that grew up to the limit or a lock
    // left behind would show up next to the state.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             kept ? QStringList{"state"} : QStringList());
}

// A relative XDG_STATE_HOME is not the user's state folder: the state stays in HOME, found
// from any folder.
void TestCtl::relativeStateHomeIsIgnored()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The runs start in m_folder, so if the relative path were used, the state would end up under
    // path("xdg"). The check below looks for exactly that.
    environment.insert("XDG_STATE_HOME", "xdg");
    environment.insert("HOME", path("home"));
    QVERIFY(QDir(m_folder->path()).mkpath("elsewhere"));
    QCOMPARE(run({"--demo", "--fast", "set", "0:6=1.5 dB"}, environment).exitCode, 0);
    QVERIFY(QFile::exists(path("home/.local/state/meterdeck/demo-state")));
    QVERIFY(!QFile::exists(path("xdg")));
    // Started from another folder and still the same module: a state that depended on the working
    // directory would show the factory gain here.
    QCOMPARE(run({"--demo", "--fast", "get", "0:6"}, environment, QString(), path("elsewhere")).out,
             QStringList{"1.50 dB"});
}

void TestCtl::withoutHome_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("runtime folder") << true;
    QTest::newRow("no folder at all") << false;
}

// Without HOME the state goes to the runtime folder, or the run asks for --demo-state.
void TestCtl::withoutHome()
{
    QFETCH(bool, runtimeFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("HOME");
    environment.remove("XDG_STATE_HOME");
    // Removed in both rows, so that the runtime folder of the session running the tests is not
    // used when the row says there is none.
    environment.remove("XDG_RUNTIME_DIR");
    if (runtimeFolder) {
        QVERIFY(QDir(m_folder->path()).mkdir("run"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
    }
    // With no HOME a path put together carelessly would start at the root. The folder might
    // already be there on the machine, so the check is that this does not change, not that it is
    // missing.
    const bool rootStateBefore = QFileInfo::exists("/.local/state/meterdeck");
    const Result set = run({"--demo", "--fast", "set", "0:6=1.5 dB"}, environment);
    QCOMPARE(QFileInfo::exists("/.local/state/meterdeck"), rootStateBefore);
    if (runtimeFolder) {
        QCOMPARE(set.exitCode, 0);
        QVERIFY(QFile::exists(path("run/meterdeck/demo-state")));
        QCOMPARE(run({"--demo", "--fast", "get", "0:6"}, environment).out, QStringList{"1.50 dB"});
    } else {
        QCOMPARE(set.exitCode, 1);
        QCOMPARE(set.err, QStringList{"meterdeckctl: There is no folder for the demo state "
                                      "(HOME is not set): give one with --demo-state FILE."});
    }
}

void TestCtl::nothingLeftBehindOnASignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// A run ended by a signal leaves no lock and no temporary file, and makes no firmware images
// in the temporary folder.
void TestCtl::nothingLeftBehindOnASignal()
{
    QFETCH(int, signalNumber);
    QVERIFY(QDir(m_folder->path()).mkdir("tmp"));
    QVERIFY(QDir(m_folder->path()).mkdir("states"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The temporary folder of the run is one of its own and empty, so anything found in it
    // afterwards comes from this run.
    environment.insert("TMPDIR", path("tmp"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_folder->path());
    process.start(
        QStringLiteral(MD_CTL_PROGRAM_PATH),
        {"--demo", "--fast", "--demo-state", path("states/state"), "load-info", "--follow"});
    QVERIFY(process.waitForReadyRead(30000)); // the first load line: the run holds the module
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    // Entries of all kinds are listed, hidden ones too, since temporary files often have a dotted
    // name.
    QCOMPARE(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    const QStringList kept =
        QDir(path("states")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The signal may come before or after the state was first written, so both outcomes are
    // allowed. A lock or a temporary file beside it is not.
    QVERIFY2(kept.isEmpty() || kept == QStringList{"state"}, qPrintable(kept.join(' ')));
    QCOMPARE(ctl({"--demo-state", path("states/state"), "--wait", "0", "info"}).exitCode, 0);
}

void TestCtl::oldFirmwareUpdatedOnTheDemo_data()
{
    // The second row checks that the old firmware itself is kept between runs, and that the update
    // works without any option that makes the module.
    QTest::addColumn<bool>("keptFirst");
    QTest::newRow("made old in the same run") << false;
    QTest::newRow("kept old from an earlier run") << true;
}

// Old firmware on the demo: the upgrade restarts it into its loader, the image goes in and
// the module comes back with current firmware, once.
void TestCtl::oldFirmwareUpdatedOnTheDemo()
{
    QFETCH(bool, keptFirst);
    QStringList made{"--demo-reset", "--demo-firmware", "old"};
    if (keptFirst) {
        // The info is refused because the firmware is old, hence the 1, but the module is still
        // kept. The options are then cleared: with --demo-reset the update would start on a new
        // module and not on the kept one.
        QCOMPARE(ctl(made + QStringList{"info"}).exitCode, 1);
        made.clear();
    }
    const Result update =
        ctl(made + QStringList{"--yes", "firmware", "update", "--encoder", "left"});
    QCOMPARE(update.exitCode, 0);
    // The module restarts during the update, and the message must not be printed a second time
    // when it comes back. The check also makes sure that the output is not empty, as last() needs
    // at least one line.
    QCOMPARE(update.out.filter("Touch your finger").size(), 1);
    QCOMPARE(update.out.last(), QStringLiteral("Firmware updated: the Orvane runs 0x0112."));
    QVERIFY(anyMatches(ctl({"info"}).out, "^Firmware      0x0112$"));
}

// Gives the test a main() with a QCoreApplication, so it runs without a display; QImage works
// without a GUI application. The .moc file has to be included after it because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
