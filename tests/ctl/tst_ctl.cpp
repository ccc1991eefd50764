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
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

namespace
{

struct Result {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

uint16_t wordAt(const QByteArray &bytes, int offset)
{
    return uint16_t(uint8_t(bytes[offset]) | uint8_t(bytes[offset + 1]) << 8);
}

// What the program sent to the module in a recording: every OUT message, in order.
QVector<QByteArray> sentMessages(const QString &recording)
{
    QVector<UsbCaptureTransfer> transfers;
    QString error;
    if (!UsbCaptureReader::read(recording, &transfers, &error)) {
        return {};
    }
    QVector<QByteArray> messages;
    for (const UsbCaptureTransfer &transfer : qAsConst(transfers)) {
        if (transfer.step != UsbCaptureTransfer::Step::Bulk || transfer.isIn()) {
            continue;
        }
        for (int offset = 0; offset + 2 <= transfer.data.size(); offset += UsbLink::PacketSize) {
            messages << transfer.data.mid(offset, UsbLink::PacketSize);
        }
    }
    return messages;
}

QVector<uint16_t> sentCodes(const QString &recording)
{
    QVector<uint16_t> codes;
    for (const QByteArray &message : sentMessages(recording)) {
        codes << (wordAt(message, 0) & Msg::CodeMask);
    }
    return codes;
}

QStringList lines(const QByteArray &bytes)
{
    QStringList split = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    if (!split.isEmpty() && split.last().isEmpty()) {
        split.removeLast();
    }
    return split;
}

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

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The module a state file keeps, for a look at what it holds.
std::unique_ptr<VirtualOrvane> kept(const QString &state)
{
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
    QStringList slotTexts;
    for (int slot = 0; slot < module.presetSlotCount(); ++slot) {
        const int view = module.presetViewType(slot);
        QString text = QString::fromLatin1(module.presetName(slot).toHex()) + QLatin1Char(' ') +
                       QString::number(view);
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

class TestCtl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void getEnumeratesOnce();
    void replayAnswersAsRecorded();
    void stateLivesInTheUsersStateFolder();

private:
    // meterdeckctl --demo --fast --demo-state STATE arguments...
    Result ctl(const QStringList &arguments);
    Result run(const QStringList &arguments);
    QString path(const QString &name) const { return m_folder->filePath(name); }
    Result run(const QStringList &arguments, const QProcessEnvironment &environment);
    // picture.png: colours the module keeps exactly (RGB565), each pixel its own.
    QImage writePicture() const;

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestCtl::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

Result TestCtl::run(const QStringList &arguments)
{
    return run(arguments, QProcessEnvironment::systemEnvironment());
}

Result TestCtl::run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_folder->path());
    process.start(QStringLiteral(MD_CTL_PROGRAM_PATH), arguments);
    process.closeWriteChannel(); // no terminal, and nothing to read
    Result result;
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

Result TestCtl::ctl(const QStringList &arguments)
{
    return run(QStringList{QStringLiteral("--demo"), QStringLiteral("--fast"),
                           QStringLiteral("--demo-state"), path(QStringLiteral("state"))} +
               arguments);
}

// Every command on the factory module: its exit code and a line of what it prints.
void TestCtl::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // a pattern one line of stdout matches; empty: no output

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
    QTest::newRow("get all") << QStringList{"get"}
                             << R"(^0:0  +View & Input Signal/View Mode +Vu$)";
    QTest::newRow("get all colours")
        << QStringList{"get"} << R"(^1:0  +VU Meter Effect/Ch\. A bar color +#28d040 \(0x2e88\)$)";
    QTest::newRow("get by name") << QStringList{"get", "vu meter effect/CH. A BAR COLOR"}
                                 << "^#28d040 \\(0x2e88\\)$";
    QTest::newRow("get by place") << QStringList{"get", "0:6"} << "^0\\.00 dB$";
    QTest::newRow("get --json")
        << QStringList{"--json", "get", "0:6"}
        << R"(^\[\{"max":24,"min":-24,"name":"View & Input Signal/Ch\. A gain","place":"0:6","raw":0,"text":"0\.00 dB","type":"number","unit":"dB","value":0\}\]$)";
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
    QTest::newRow("--quiet") << QStringList{"--quiet", "preset", "load", "1"} << "";
    QTest::newRow("images add") << QStringList{"images", "add", "4", "picture.png"} << "";
    QTest::newRow("images delete") << QStringList{"--yes", "images", "delete", "3"} << "";
    QTest::newRow("images format") << QStringList{"--yes", "images", "format"} << "";
    QTest::newRow("images export") << QStringList{"images", "export", "1", "one.png"} << "";
    QTest::newRow("features show")
        << QStringList{"features", "show"} << "^startup-preset +Last used$";
    QTest::newRow("features show --json")
        << QStringList{"--json", "features", "show"}
        << R"(^\[\{"choices":\["Last used","First preset"\],"key":"startup-preset",)";
    QTest::newRow("features set") << QStringList{"features", "set", "startup-preset=first preset",
                                                 "touch-interface=Disabled"}
                                  << "";
}

void TestCtl::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    writePicture();
    const Result result = ctl(arguments);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QStringList());
    if (line.isEmpty()) {
        QCOMPARE(result.out, QStringList());
    } else {
        QVERIFY2(anyMatches(result.out, line), qPrintable(result.out.join(QLatin1Char('\n'))));
    }
}

// Each error says what is wrong, in a line of stderr, and ends with its code.
void TestCtl::errors_data()
{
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
    QTest::newRow("colour word too long")
        << QStringList{"set", "1:0=0x10000"} << 2 << "is no colour";
    QTest::newRow("image slot beyond the table")
        << QStringList{"set", "VU Meter Effect/Background image=128"} << 2
        << "Slot 128 is beyond the slot table: give 0 for none or 1 to 127";
    QTest::newRow("preset slot beyond the table")
        << QStringList{"preset", "load", "9"} << 2 << "Preset 9 is beyond the preset slots";
    QTest::newRow("preset slot 0") << QStringList{"preset", "store", "0", "Zero"} << 2
                                   << "Preset 0 is beyond the preset slots";
    QTest::newRow("empty preset slot")
        << QStringList{"preset", "load", "2"} << 1 << "Preset 2 is empty.";
    QTest::newRow("preset name too long")
        << QStringList{"preset", "store", "2", "seventeen letters"} << 2
        << "A preset name is 1 to 16 Latin-1 characters.";
    QTest::newRow("preset name read as empty")
        << QStringList{"preset", "store", "2", QStringLiteral("\u00ffx")} << 2
        << "would read as an empty slot";
    QTest::newRow("damaged preset file") << QStringList{"preset-file", "load", "damaged.evp"} << 1
                                         << "damaged.evp is not a preset file";
    QTest::newRow("missing preset file") << QStringList{"preset-file", "load", "missing.evp"} << 1
                                         << "missing.evp is not a preset file";
    QTest::newRow("restore from no backup")
        << QStringList{"--yes", "restore", "."} << 1 << "No backup in";
    QTest::newRow("restore from no folder")
        << QStringList{"--yes", "restore", "nowhere"} << 1 << "There is no folder";
    QTest::newRow("damaged image backup") << QStringList{"--yes", "restore", "damaged"} << 5
                                          << "image1.evi is damaged and was not restored";
    QTest::newRow("backup over an earlier one without a terminal")
        << QStringList{"backup", "earlier"} << 2 << "give --yes to answer yes";
    QTest::newRow("no module at that address") << QStringList{"--device", "9:9", "info"} << 3
                                               << "^meterdeckctl: No Orvane found at 9:9\\.$";
    QTest::newRow("bad address") << QStringList{"--device", "1-5", "info"} << 2
                                 << "--device takes BUS:ADDR";
    QTest::newRow("old firmware") << QStringList{"--demo-reset", "--demo-firmware", "old", "info"}
                                  << 1 << "runs old firmware \\(0x010e\\)";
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
    QFile damaged(path("damaged.evp"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x00\x01not an ini file\xff\xfe", 19);
    damaged.close();
    // An earlier backup, and one whose image file is cut short, for the rows that use them.
    if (arguments.contains("earlier") || arguments.contains("damaged")) {
        QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    }
    QDir().mkpath(path("damaged"));
    QFile::copy(path("earlier/preset1.evp"), path("damaged/preset1.evp"));
    QFile image(path("damaged/image1.evi"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write(fileBytes(path("earlier/image1.evi")).left(40));
    image.close();

    const Result result = ctl(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(anyMatches(result.err, line), qPrintable(result.err.join(QLatin1Char('\n'))));
}

// A change that cannot be confirmed or checked is refused before anything reaches the
// module: a recording of the run holds no message of it.
void TestCtl::refusedChangesSendNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("code"); // a message that must not have gone out; -1: nothing at all

    QTest::newRow("restore without --yes") << QStringList{"restore", "earlier"} << 2 << -1;
    QTest::newRow("preset delete without --yes") << QStringList{"preset", "delete", "1"} << 2 << -1;
    QTest::newRow("firmware update without --yes")
        << QStringList{"firmware", "update", "--encoder", "left"} << 2 << -1;
    QTest::newRow("value out of range")
        << QStringList{"set", "0:7=30"} << 2 << int(Msg::ParameterValue);
    QTest::newRow("one bad value of two")
        << QStringList{"set", "0:6=3", "0:7=30"} << 2 << int(Msg::ParameterValue);
    QTest::newRow("view not known")
        << QStringList{"view", "Radar"} << 2 << int(Msg::ParameterValue);
    QTest::newRow("preset slot beyond the table")
        << QStringList{"preset", "store", "9", "Nine"} << 2 << int(Msg::PresetStore);
    QTest::newRow("images delete without --yes") << QStringList{"images", "delete", "1"} << 2 << -1;
    QTest::newRow("images format without --yes") << QStringList{"images", "format"} << 2 << -1;
    QTest::newRow("image slot beyond the table")
        << QStringList{"images", "add", "128", "picture.png"} << 2 << int(Msg::SectorErase);
    QTest::newRow("feature value out of range")
        << QStringList{"features", "set", "logo-extra-timeout=9999"} << 2 << -1;
}

void TestCtl::refusedChangesSendNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, code);
    writePicture();
    QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    const QString recording = path("run.pcapng");
    const Result result = ctl(QStringList{"--record", recording} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (code < 0) {
        QVERIFY(!QFile::exists(recording)); // the module was not even opened
    } else {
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
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    QTest::newRow("--fast") << QStringList{"--fast", "info"} << 2 << "need --demo";
    QTest::newRow("--demo-reset") << QStringList{"--demo-reset", "info"} << 2 << "need --demo";
    QTest::newRow("--replay") << QStringList{"--replay", "x.pcapng", "info"} << 2 << "need --demo";
    QTest::newRow("no module") << QStringList{"--device", "255:255", "info"} << 3
                               << "^meterdeckctl: No Orvane found at 255:255\\.$";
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
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number in its unit") << "View & Input Signal/Ch. A gain"
                                        << "3"
                                        << "3.00 dB";
    QTest::newRow("number with its unit") << "0:7"
                                          << "-1.5 dB"
                                          << "-1.50 dB";
    QTest::newRow("top of the range") << "0:7"
                                      << "24"
                                      << "24.00 dB";
    QTest::newRow("option by text") << "View & Input Signal/Ch. A input"
                                    << "l2"
                                    << "L2";
    QTest::newRow("option by index") << "0:2"
                                     << "2"
                                     << "Differential";
    QTest::newRow("colour as the module keeps it") << "VU Meter Effect/Ch. A bar color"
                                                   << "#ff0000"
                                                   << "#f80000 (0xf800)";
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
    QCOMPARE(ctl({"preset", "store", "2", "Mine"}).exitCode, 0);
    QCOMPARE(ctl({"--yes", "preset", "delete", "3"}).exitCode, 0);
    const std::unique_ptr<VirtualOrvane> original = kept(path("state"));
    QVERIFY(original);
    const QStringList presets = ctl({"--json", "preset", "list"}).out;
    const QStringList images = ctl({"--json", "images", "list"}).out;
    const Result backup = ctl({"backup", "saved"});
    QCOMPARE(backup.exitCode, 0);
    QCOMPARE(backup.out, QStringList{"Backup complete"});

    QCOMPARE(ctl({"--demo-reset", "--demo-flash", "unformatted", "info"}).exitCode, 0);
    for (const char *slot : {"1", "3", "6"}) {
        QCOMPARE(ctl({"--yes", "preset", "delete", slot}).exitCode, 0);
    }
    QVERIFY(ctl({"--json", "preset", "list"}).out != presets);
    QVERIFY(anyMatches(ctl({"info"}).out, "^Slot table    none"));

    const Result restore = ctl({"--yes", "restore", "saved"});
    QCOMPARE(restore.err, QStringList());
    QCOMPARE(restore.exitCode, 0);
    QCOMPARE(restore.out, QStringList{"Restore complete"});
    QCOMPARE(ctl({"--json", "preset", "list"}).out, presets);
    QCOMPARE(ctl({"--json", "images", "list"}).out, images);
    const std::unique_ptr<VirtualOrvane> restored = kept(path("state"));
    QVERIFY(restored);
    QCOMPARE(presetSlots(*restored), presetSlots(*original));
    QCOMPARE(restored->flashBytes(0, restored->flashSize()),
             original->flashBytes(0, original->flashSize()));

    QCOMPARE(ctl({"backup", "again"}).exitCode, 0);
    const QStringList files = QDir(path("saved")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(QDir(path("again")).entryList(QDir::Files, QDir::Name), files);
    QVERIFY(files.contains("image1.evi") && files.contains("preset2.evp"));
    for (const QString &file : files) {
        QVERIFY2(fileBytes(path("saved/" + file)) == fileBytes(path("again/" + file)),
                 qPrintable(file));
    }
}

// A preset file saved on one view puts that view and its values back from another.
void TestCtl::presetFileOnAnotherView()
{
    QCOMPARE(ctl({"set", "VU Meter Effect/Ch. A bar color=#102030", "0:6=-3"}).exitCode, 0);
    const Result saved = ctl({"preset-file", "save", "vu"});
    QCOMPARE(saved.exitCode, 0);
    QVERIFY(QFile::exists(path("vu.evp")));
    QCOMPARE(ctl({"view", "Osc"}).exitCode, 0);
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
    QCOMPARE(picture.size(), QSize(320, 240));
}

void TestCtl::writesWithoutRoom_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the file written
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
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
    if (!target.skipReason().isEmpty()) {
        QSKIP(qPrintable(target.skipReason()));
    }
    arguments.replaceInStrings(QRegularExpression("^FILE$"), target.path());

    const Result result = ctl(QStringList{"--yes"} + arguments);

    QCOMPARE(result.exitCode, 1);
    const QString reason = QString("Cannot write %1: No space left on device").arg(target.path());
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
    state.write(bytes.left(bytes.size() / 2));
    state.close();

    const Result result = ctl({"info"});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(anyMatches(result.err, "is damaged .*: start again with --demo-reset"),
             qPrintable(result.err.join(QLatin1Char('\n'))));
    QCOMPARE(fileBytes(path("state")), bytes.left(bytes.size() / 2)); // left for a look
    QCOMPARE(ctl({"--demo-reset", "preset", "load", "2"}).exitCode, 1);
}

// The loader gets the image of the orientation asked for and the module comes back with
// current firmware, which the next run finds.
void TestCtl::firmwareUpdateOfTheLoader()
{
    const Result update = ctl({"--yes", "--demo-reset", "--demo-firmware", "loader", "firmware",
                               "update", "--encoder", "right"});
    QCOMPARE(update.err, QStringList());
    QCOMPARE(update.exitCode, 0);
    QCOMPARE(update.out, QStringList{"Firmware updated: the Orvane runs 0x0112."});
    QVERIFY(anyMatches(ctl({"info"}).out, "^Firmware      0x0112$"));
}

QImage TestCtl::writePicture() const
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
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
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");

    QTest::newRow("yes") << QStringList{"preset", "delete", "1"} << "y\n"
                         << 0 << R"(^Delete preset 1 "Classic VU"\? \[y/N\] Preset 1 deleted\.$)";
    QTest::newRow("no") << QStringList{"preset", "delete", "1"} << "n\n"
                        << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("nothing typed")
        << QStringList{"images", "format"} << "" << 1 << "Not done: the answer was no\\.$";
    QTest::newRow("backup bar") << QStringList{"backup", "saved"} << "" << 0
                                << R"(^Backup \[#{30}\] 100%$)";
    QTest::newRow("restore bar") << QStringList{"--yes", "restore", "earlier"} << "" << 0
                                 << R"(^Restore \[#{30}\] 100%$)";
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
    QVERIFY(ctl({"backup", "earlier"}).exitCode == 0);
    QStringList command{QStringLiteral(MD_CTL_PROGRAM_PATH), "--demo", "--fast", "--demo-state",
                        path("state")};
    QString shell;
    for (const QString &argument : command + arguments) {
        shell += QLatin1Char('\'') + argument + QStringLiteral("' ");
    }
    QProcess process;
    process.setWorkingDirectory(m_folder->path());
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
    QProcess process;
    process.setWorkingDirectory(m_folder->path());
    process.start(QStringLiteral(MD_CTL_PROGRAM_PATH),
                  {"--demo", "--fast", "--demo-state", path("state"), "--json", "load-info",
                   "--follow"});
    QByteArray out;
    while (out.count('\n') < 2 && process.waitForReadyRead(10000)) {
        out += process.readAllStandardOutput();
    }
    QVERIFY(out.count('\n') >= 2);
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

// get of one value reads every parameter's definition once, at the enumeration, and then
// nothing more: no reload follows the connection.
void TestCtl::getEnumeratesOnce()
{
    const QString recording = path("get.pcapng");
    const Result get = ctl({"--record", recording, "get", "0:6"});
    QCOMPARE(get.exitCode, 0);
    QSet<QPair<int, int>> asked;
    int requests = 0;
    for (const QByteArray &message : sentMessages(recording)) {
        if ((wordAt(message, 0) & Msg::CodeMask) == Msg::ParameterRequest) {
            ++requests;
            asked.insert({wordAt(message, 2), wordAt(message, 4)});
        }
    }
    QVERIFY(requests > 100); // every host's parameters
    QCOMPARE(asked.size(), requests);
}

// A module replayed from a recording answers as the recorded one did.
void TestCtl::replayAnswersAsRecorded()
{
    const QString recording = path("info.pcapng");
    const Result recorded = ctl({"--record", recording, "info"});
    QCOMPARE(recorded.exitCode, 0);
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
    environment.insert("XDG_STATE_HOME", path("xdg"));
    QCOMPARE(run({"--demo", "--fast", "preset", "store", "2", "Kept"}, environment).exitCode, 0);
    QVERIFY(QFile::exists(path("xdg/meterdeck/demo-state")));
    const Result list = run({"--demo", "--fast", "preset", "list"}, environment);
    QVERIFY(anyMatches(list.out, "^2  Kept +Vu$"));
}

QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
