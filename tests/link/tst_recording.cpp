// Recording the USB traffic at the bus seam, the capture as a packet analyser reads it, and
// the replay of a recording on the virtual bus.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "editors/hostviewform.h"
#include "firmware/firmwareimages.h"
#include "link/recordingbus.h"
#include "link/usbcapturereader.h"
#include "link/usbcapturewriter.h"
#include "params/hostentry.h"
#include "resources/resourcememory.h"
#include "sim/replaymodule.h"
#include "sim/simsamples.h"
#include "tests/support/dockfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/paramvalues.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <limits>
#include <sys/resource.h>

#include <pcap/pcap.h>

// Records program sessions on a simulated bus to capture files, checks those captures with tshark
// and libpcap, and replays them into a second program that has to end in the same state. A Program
// bundles the buses, the module and the window; drive() starts it and plays one Session, acting
// for the module only while recording, because in a replay the capture does that. sessions() then
// compares stateOf() of both runs. Other tests damage a capture at offsets found by headerOf(), or
// make the recording itself fail. The firmware images must be in the shared temporary folder
// before a program starts, which initTestCase() sees to.
enum class Session { Startup, PresetLoad, ResourceSave, FirmwareUpdate, Stall, Unplug };
// Lets a Session be held in a QVariant, which addColumn() and QFETCH need.
Q_DECLARE_METATYPE(Session)

// One field of a record of a capture, changed: which record (from 1), where in its USB
// header, how wide, and to what.
struct RecordChange {
    int record = 0;
    int offset = 0;
    // At most 8, because the bytes are taken from the qint64 below.
    int size = 0;
    // Only the low size bytes are written, so -1 in a 4-byte field becomes FF FF FF FF, and an
    // unsigned 0xFFFFFFFF fits here without turning negative.
    qint64 value = 0;
};
Q_DECLARE_METATYPE(QVector<RecordChange>)

namespace
{

const QString Firmware = QStringLiteral("Firmware");
constexpr int PresetSlot = 2; // filled among the samples
// An upper bound, not a delay: the waits that use it end as soon as their condition holds.
constexpr int SessionTimeoutMs = 30000;

// The whole program on a simulated bus, seen through a recording bus.
struct Program {
    Program()
        : bus(&simulated)
    {
    }
    // The window goes first, while both buses are still there for it to close its connection on.
    // The members follow in reverse order, so the replay goes before the simulated bus it was
    // plugged into.
    ~Program()
    {
        changes.reset();
        delete window;
    }
    // Kept apart from the constructor so that a module can be plugged in and a recording started
    // first; the capture then holds the traffic from the first transfer on. Call it before
    // settled(), which reads the spy created here.
    void start()
    {
        window = new MainWindow(&bus);
        changes = std::make_unique<QSignalSpy>(window->usbDock(), &UsbDock::connectionChanged);
    }
    UsbDock *dock() const { return window->usbDock(); }

    SimulatedBus simulated;
    RecordingBus bus;
    std::unique_ptr<ReplayModule> replay;
    // Not deleted here. It comes from plugIn() or from the replay, and the tests set it
    // themselves; inSync() and the recording branches of drive() use it without checking for null.
    VirtualOrvane *module = nullptr;
    MainWindow *window = nullptr;
    std::unique_ptr<QSignalSpy> changes;
};

// Without a console the list is empty, so a wait for some line simply goes on instead of reading
// through a null pointer.
QStringList lines()
{
    return console ? console->lines() : QStringList();
}

// Ready, enumerated and showing its editor: the start-up has ended.
bool settled(const Program &program, int connections)
{
    // The count has to match exactly, so a connection too many fails as well. The spy's count is
    // tested before last(), which must not be called on an empty list. The last signal must have
    // carried true, so a module that has just left again does not pass.
    return lines().count(QStringLiteral("Device connected")) == connections &&
           program.dock()->isConnected() && program.changes->count() > 0 &&
           program.changes->last().at(0).toBool() && waitEnumerated(program.dock(), 0) &&
           program.window->hostView() != nullptr;
}

// What the program holds and shows: hosts and values, the slot table, the editor.
QStringList stateOf(const Program &program)
{
    const UsbDock *dock = program.dock();
    // The device connected to, by its bus and address: a module that restarted is another.
    const auto *devices = dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    // The state is kept as lines of text, so that a failed comparison of two states names the
    // first line that differs.
    QStringList state{QStringLiteral("connected %1 to %2")
                          .arg(dock->isConnected())
                          .arg(devices ? devices->currentText() : QStringLiteral("?"))};
    for (int h = 0; h < dock->hostCount(); ++h) {
        const HostEntry *host = dock->host(h);
        QStringList values;
        for (int i = 0; i < host->size(); ++i) {
            const ParBase *parameter = host->parameter(i);
            // A missing parameter still takes a place: a host with a gap in the middle gives "1=5
            // - 3=7", and a gap that moves shows up as a difference.
            values << (parameter
                           ? QStringLiteral("%1=%2").arg(parameter->word).arg(valueOf(parameter))
                           : QStringLiteral("-"));
        }
        state << QStringLiteral("host %1 effect %2: %3")
                     .arg(h)
                     .arg(host->effect)
                     .arg(values.join(' '));
    }
    ResourceMemory &memory = program.window->usbDock()->resourceMemory();
    state << QStringLiteral("slots %1").arg(memory.count());
    // Slot 0 and the empty slots are left out; the line with the count still tells tables of
    // different sizes apart.
    for (int slot = 1; slot < memory.count(); ++slot) {
        const ResourceSlotEntry entry = memory.entry(slot);
        if (!entry.isEmpty()) {
            state << QStringLiteral("slot %1: %2 %3x%4 at %5 size %6 %7")
                         .arg(slot)
                         .arg(entry.type)
                         .arg(entry.width)
                         .arg(entry.height)
                         .arg(entry.address)
                         .arg(entry.size)
                         .arg(QString::fromLatin1(entry.name));
        }
    }
    const HostViewForm *view = program.window->hostView();
    state << (view ? QStringLiteral("editor of host %1 with %2 places")
                         .arg(view->hostIndex())
                         .arg(view->editors().size())
                   : QStringLiteral("no editor"));
    return state;
}

// Whether every value the program holds is the module's.
bool inSync(const Program &program)
{
    const UsbDock *dock = program.dock();
    for (int h = 0; h < dock->hostCount(); ++h) {
        for (int i = 0; i < dock->host(h)->size(); ++i) {
            const ParBase *parameter = dock->host(h)->parameter(i);
            if (parameter && valueOf(parameter) != program.module->parameterValue(h, i)) {
                return false;
            }
        }
    }
    return true;
}

// Looks through the module's trace for a message it sent with this code. The code word is low byte
// first with length bits above bit 9: bytes 07 52 give 0x5207, and masking with 0x3FF leaves
// 0x0207. The casts to uchar keep a byte such as 0x87 from being sign-extended, and entries too
// short for a code word are passed over.
bool answered(const VirtualOrvane *module, uint16_t code)
{
    for (const VirtualOrvane::TraceEntry &entry : module->trace()) {
        if (!entry.toModule && entry.bytes.size() >= 2 &&
            ((uchar(entry.bytes[0]) | (uchar(entry.bytes[1]) << 8)) & 0x3FF) == code) {
            return true;
        }
    }
    return false;
}

// The bulk records of the capture as tshark decodes them: endpoint, event, data.
QVector<QStringList> tsharkBulk(const QString &path)
{
    QProcess tshark;
    // The three fields come out separated by tabs. A field without a value leaves an empty string
    // between them, so a record without data still splits into three parts, which sessions()
    // checks.
    tshark.start(
        QStringLiteral("tshark"),
        {QStringLiteral("-r"), path, QStringLiteral("-Y"),
         QStringLiteral("usb.transfer_type==0x03"), QStringLiteral("-T"), QStringLiteral("fields"),
         QStringLiteral("-e"), QStringLiteral("usb.endpoint_address"), QStringLiteral("-e"),
         QStringLiteral("usb.urb_type"), QStringLiteral("-e"), QStringLiteral("usb.capdata")});
    tshark.waitForFinished(120000);
    // If tshark printed nothing the list stays empty, and the comparison of endpoints in
    // sessions() then fails.
    QVector<QStringList> records;
    const QStringList output = QString::fromLatin1(tshark.readAllStandardOutput()).split('\n');
    for (const QString &line : output) {
        if (!line.isEmpty()) {
            records.append(line.split('\t'));
        }
    }
    return records;
}

// Counts the lines of tshark's plain listing, which has one line for each record. A transfer has
// two records, its submission and its completion.
int tsharkFrames(const QString &path)
{
    QProcess tshark;
    tshark.start(QStringLiteral("tshark"), {QStringLiteral("-r"), path});
    tshark.waitForFinished(120000);
    return QString::fromLatin1(tshark.readAllStandardOutput()).count('\n');
}

// Fields of the USB header of a record, as usbmon lays them out.
constexpr int SecondsField = 16;
// The seconds before it take 8 bytes, from 16 to 23. This field and the two lengths below are 4
// bytes wide.
constexpr int MicrosecondsField = 24;
constexpr int TransferLengthField = 32;
constexpr int DataLengthField = 36;
constexpr int FileHeaderSize = 24;
constexpr int RecordHeaderSize = 16;
constexpr qint64 SecondsOfADay = 24 * 3600;

RecordChange secondsOf(int record, qint64 value)
{
    return {record, SecondsField, 8, value};
}

// A good capture: an OUT transfer (records 1 and 2) and the read that answers it (records 3
// and 4), 100 us and 1 ms after it was sent.
QByteArray goodCapture(const QString &path)
{
    // Returns an empty array on failure, which the caller has to check. The submission is written
    // by the inner call and the completion by the outer one, so the two records of a transfer
    // stand next to each other.
    UsbCaptureWriter writer;
    QString error;
    if (!writer.open(path, &error)) {
        return {};
    }
    // Multiplied in 64 bits, since 1.7e15 is beyond 32. The seconds field of the records then
    // holds 1700000000, the base from which the rows with long pauses count.
    const int64_t start = int64_t(1700000000) * 1000000;
    UsbCaptureTransfer out;
    out.endpoint = 0x01;
    // The length is given because the data holds zero bytes; without it the array would end after
    // the first byte.
    out.data = QByteArray("\x12\x00\x00\x00", 4);
    out.requested = out.transferred = int(out.data.size());
    out.submittedUs = start;
    out.completedUs = start + 100;
    writer.complete(writer.submit(out), out);
    UsbCaptureTransfer in;
    in.endpoint = 0x81;
    in.requested = 64;
    // The first two bytes are the word 0x1813: code 0x0013 with the length 6 in the upper bits (6
    // << 10 is 0x1800), which matches the six bytes here.
    in.data = QByteArray("\x13\x18\x00\x00\x05\x00", 6);
    in.transferred = int(in.data.size());
    in.submittedUs = start + 50;
    in.completedUs = start + 1000;
    writer.complete(writer.submit(in), in);
    // The file appears under its name only when the writer is closed, so it cannot be read back
    // before this.
    writer.close();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where record's USB header starts in a capture.
int headerOf(const QByteArray &capture, int record)
{
    // Steps over whole records, each a 16-byte record header plus the number of bytes it holds,
    // stored at offset 8. Record 1 gives 24 + 16 = 40; if it holds 68 bytes, record 2 gives 24 +
    // 16 + 68 + 16 = 124. The loop stops when no further record header fits, and the caller then
    // finds the offset beyond the end.
    int at = FileHeaderSize;
    for (int number = 1; number < record && at + RecordHeaderSize <= capture.size(); ++number) {
        at += RecordHeaderSize + qFromLittleEndian<qint32>(capture.constData() + at + 8);
    }
    return at + RecordHeaderSize;
}

// Gives the bytes back on success and an empty array on failure, so that a caller can write, keep
// and check them in one step.
QByteArray writeImage(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? bytes
                                                                                : QByteArray();
}

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sessions_data();
    void sessions();
    void divergingReplayIsReportedAndTheProgramGoesOn();
    void damagedRecordingIsRefused_data();
    void damagedRecordingIsRefused();
    void damagedRecordsAreRefused_data();
    void damagedRecordsAreRefused();
    void outcomesReachTheCapture_data();
    void outcomesReachTheCapture();
    void helpEntryStartsAndStopsARecording();
    void failingWriteStopsTheRecording();
    void captureIsWhatLibpcapWrites();
    void recordingThatCannotBeKeptSaysSo();

private:
    VirtualOrvane::Setup setupFor(Session session) const;
    // Opens the program on the recording (or the module), waits for its start-up and runs
    // the session; recording, the test plays the user and the module, replaying the user only.
    void drive(Program &program, Session session, bool recording);
    QString record(Session session, QStringList *state, QString name);

    // Holds the firmware images and the captures. Most captures are written anew by each row that
    // uses them; whole.pcap is made once and then shared by the rows of
    // damagedRecordingIsRefused().
    QTemporaryDir m_folder;
    QByteArray m_left;
    QByteArray m_right;
};

void TestRecording::initTestCase()
{
    // A failure here keeps the other tests from running at all, instead of letting them fail one
    // by one on empty output.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("tshark")).isEmpty(),
             "tshark is missing: scripts/install-deps.sh installs it");
    // Must come before path(), which builds the names of the two images from this folder.
    FirmwareImages::setFolder(m_folder.path());
    m_left = writeImage(FirmwareImages::path(FirmwareImages::EncoderLeft), testFirmwareImage(1));
    m_right = writeImage(FirmwareImages::path(FirmwareImages::EncoderRight), testFirmwareImage(2));
    QVERIFY(!m_left.isEmpty() && !m_right.isEmpty());
}

void TestRecording::cleanupTestCase()
{
    // The setting is static and would otherwise go on naming a folder that is deleted together
    // with this object.
    FirmwareImages::setFolder(QString());
}

VirtualOrvane::Setup TestRecording::setupFor(Session session) const
{
    // The simulated module gets the same images that lie in the firmware folder. A firmware update
    // differs from the other sessions in the version alone, and drive() expects the update prompts
    // for it.
    VirtualOrvane::Setup setup;
    setup.leftImage = m_left;
    setup.rightImage = m_right;
    setup.restartDelayMs = 100;
    if (session == Session::FirmwareUpdate) {
        setup.firmwareVersion = 0x0100;
    }
    return setup;
}

// A failed check in here returns only from this method, so a caller that must not go on has to ask
// QTest::currentTestFailed(), as sessions() does.
void TestRecording::drive(Program &program, Session session, bool recording)
{
    ScriptedPrompts prompts;
    // The answers are laid down before start(), because the questions come up while the program
    // starts: agree to the update, choose the encoder, then acknowledge the end.
    if (session == Session::FirmwareUpdate) {
        prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Yes);
        prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
        prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Ok);
        program.module->holdDisplay(true);
    }
    program.start();
    // The old firmware is replaced before the module comes back ready, the third time. A fast
    // replay of an unplug may pull the cable before the editor is up: it waits for the end.
    const int connections = session == Session::FirmwareUpdate ? 3 : 1;
    if (recording || session != Session::Unplug) {
        QTRY_VERIFY_WITH_TIMEOUT(settled(program, connections), SessionTimeoutMs);
    }

    switch (session) {
    case Session::Startup:
    case Session::FirmwareUpdate:
        break;
    case Session::PresetLoad:
        program.dock()->module()->sendPresetLoadRequest(PresetSlot);
        // Recording, the exchange has to be complete before the state is taken and the capture
        // ends. A replay needs no wait here, since sessions() waits for the recorded state itself.
        if (recording) {
            QTRY_VERIFY(answered(program.module, 0x0207) && inSync(program));
        }
        break;
    case Session::ResourceSave: {
        ResourceMemory &memory = program.dock()->resourceMemory();
        // 2 * 8 * 8 = 128 bytes, two for each point of the 8 by 8 image.
        const QByteArray image(2 * 8 * 8, '\x5A');
        QVERIFY(memory.setSlot(40, 1, 8, 8, 0, "Recorded",
                               reinterpret_cast<const uint8_t *>(image.constData()), image.size()));
        // save() reports its outcome when it returns, so neither a recording nor a replay has to
        // wait here.
        QCOMPARE(memory.save(), int(ResourceMemory::Saved));
        break;
    }
    case Session::Stall:
        if (recording) {
            // Read before the stall is armed, so that the rise waited for below can only come
            // after it. In a replay the stall comes out of the recording, and sessions() compares
            // the number of cleared halts afterwards.
            const int cleared = program.module->clearHaltCount();
            program.module->stallInOnce();
            QTRY_VERIFY(program.module->clearHaltCount() > cleared);
        }
        break;
    case Session::Unplug:
        // Only a recording pulls the cable; in a replay the recorded departure does it. Both then
        // wait for the same three signs: no connection, the console line and an empty list of
        // devices.
        if (recording) {
            program.simulated.unplug(program.module);
        }
        // The list of modules follows the departure too. A paced replay leaves the bus at the
        // recorded time after a start that a loaded machine may have made slow.
        QTRY_VERIFY_WITH_TIMEOUT(
            !program.dock()->isConnected() &&
                lines().contains(QStringLiteral("Device disconnected")) &&
                program.dock()->findChild<QComboBox *>(QStringLiteral("devicesBox"))->count() == 0,
            SessionTimeoutMs);
        break;
    }
    // Checked last, so that it covers the prompts of the start-up as well as those of the session.
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestRecording::sessions_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<bool>("fast"); // replayed without the recorded pauses
    QTest::newRow("start-up and enumeration") << Session::Startup << true;
    // The same session as the row above, so that a failure of this row alone points to the pacing.
    QTest::newRow("start-up, timing kept") << Session::Startup << false;
    QTest::newRow("preset load") << Session::PresetLoad << true;
    QTest::newRow("resource save") << Session::ResourceSave << true;
    QTest::newRow("firmware update") << Session::FirmwareUpdate << true;
    QTest::newRow("stalled IN endpoint") << Session::Stall << true;
    QTest::newRow("unplug") << Session::Unplug << true;
}

void TestRecording::sessions()
{
    QFETCH(Session, session);
    QFETCH(bool, fast);
    const QString path = m_folder.filePath(QStringLiteral("session.pcap"));
    QStringList recordedState;
    int outTransfers = 0;
    int clearedHalts = 0;
    QByteArray firstReply;
    {
        // The end of this block destroys the program and its recording bus, and that ends the
        // recording. The capture can be read only after it, and whatever the checks below need
        // from the module is copied out before.
        Program program;
        program.module = program.simulated.plugIn(setupFor(session));
        QString error;
        QVERIFY2(program.bus.startRecording(path, &error), qPrintable(error));
        drive(program, session, true);
        if (QTest::currentTestFailed()) {
            return;
        }
        recordedState = stateOf(program);
        outTransfers = program.module->outTransfers().size();
        clearedHalts = program.module->clearHaltCount();
        // The first message the module sent, whatever it is; the first data on the IN endpoint of
        // the capture is compared with it.
        for (const VirtualOrvane::TraceEntry &entry : program.module->trace()) {
            if (!entry.toModule) {
                firstReply = entry.bytes;
                break;
            }
        }
    }

    // tshark lists every record and decodes the bulk ones: what the module received and
    // sent, on the two endpoints.
    QVector<UsbCaptureTransfer> transfers;
    QString error;
    QVERIFY2(UsbCaptureReader::read(path, &transfers, &error), qPrintable(error));
    // Each transfer counts twice, once submitted and once completed: 50 transfers make 100 lines.
    QCOMPARE(tsharkFrames(path), 2 * transfers.size());
    const QVector<QStringList> bulk = tsharkBulk(path);
    QSet<QString> endpoints;
    QStringList sent;
    QStringList received;
    for (const QStringList &record : bulk) {
        QCOMPARE(record.size(), 3);
        endpoints.insert(record[0]);
        // An OUT transfer carries its data in the submission, so counting only the 'S' records
        // counts each one once. A read has its data in the completion, so the records of endpoint
        // 0x81 with data are the answers. contains() accepts the event letter with or without
        // quotes around it.
        if (record[0] == QLatin1String("0x01") && record[1].contains('S')) {
            sent << record[2];
        } else if (record[0] == QLatin1String("0x81") && !record[2].isEmpty()) {
            received << record[2];
        }
    }
    QCOMPARE(endpoints, QSet<QString>({QStringLiteral("0x01"), QStringLiteral("0x81")}));
    QCOMPARE(sent.size(), outTransfers);
    // The bytes are printed in the order they were sent, so 0100 is the word 0x0001, low byte
    // first.
    QCOMPARE(sent.first(), QStringLiteral("0100")); // the version request
    QVERIFY(!received.isEmpty());
    QCOMPARE(received.first(), QString::fromLatin1(firstReply.toHex()));

    // The replay brings the program to the same state, and every recorded transfer is made.
    Program program;
    // The recorded module is on the bus before the program starts, just as the real one was while
    // recording.
    program.replay = ReplayModule::plugIn(&program.simulated, path, fast, &error);
    QVERIFY2(program.replay, qPrintable(error));
    program.module = program.replay->module();
    drive(program, session, false);
    if (QTest::currentTestFailed()) {
        return;
    }
    // In a replay drive() may return while answers are still coming in, so the state is polled
    // until it matches instead of being compared once.
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(program), recordedState, SessionTimeoutMs);
    // Equal counts mean that the program left none of the recorded transfers out; diverged() below
    // rules out that it sent something else.
    QTRY_COMPARE(program.replay->matchedTransfers(), program.replay->recordedTransfers());
    // A stall the recorded module made is made again, and cleared again.
    QTRY_COMPARE(program.module->clearHaltCount(), clearedHalts);
    QVERIFY(!program.replay->diverged());
    QVERIFY(lines().filter(QStringLiteral("Replay")).filter(QStringLiteral("stopped")).isEmpty());
}

void TestRecording::divergingReplayIsReportedAndTheProgramGoesOn()
{
    const QString path = m_folder.filePath(QStringLiteral("diverging.pcap"));
    {
        Program program;
        program.module = program.simulated.plugIn(setupFor(Session::PresetLoad));
        QString error;
        QVERIFY(program.bus.startRecording(path, &error));
        drive(program, Session::PresetLoad, true);
    }
    Program program;
    QString error;
    program.replay = ReplayModule::plugIn(&program.simulated, path, true, &error);
    QVERIFY2(program.replay, qPrintable(error));
    // Started by hand and not through drive(), which would send the request for the recorded slot.
    program.start();
    QTRY_VERIFY(settled(program, 1));
    // Transfers are numbered from 1: after 40 matches the next one is transfer 41. It has to be
    // read before the request goes out.
    const int number = program.replay->matchedTransfers() + 1;
    // Another slot than the recorded one.
    program.dock()->module()->sendPresetLoadRequest(PresetSlot + 1);
    QTRY_VERIFY(program.replay->diverged());
    QTRY_VERIFY(lines().contains(QStringLiteral("Sent: 07 00 03 00")));
    // The request is the code word 0x0007 followed by the slot, low byte first: 02 00 was
    // recorded, 03 00 is sent now.
    const QStringList expected = {
        QStringLiteral("Replay: transfer %1 differs from the recording.").arg(number),
        QStringLiteral("Recorded: 07 00 02 00"), QStringLiteral("Sent: 07 00 03 00"),
        QStringLiteral("Replay stopped at transfer %1 of %2; the module answers no more.")
            .arg(number)
            .arg(program.replay->recordedTransfers())};
    // The four lines must stand together and in this order, not just appear somewhere in the
    // console.
    QCOMPARE(lines().mid(lines().indexOf(expected.first()), 4), expected);
    // The program goes on, with a module that no longer answers.
    program.dock()->reloadParams();
    QVERIFY(program.dock()->isConnected());
    // Neither the differing transfer nor the requests sent after it count as matched.
    QCOMPARE(program.replay->matchedTransfers(), number - 1);
}

void TestRecording::damagedRecordingIsRefused_data()
{
    QTest::addColumn<int>("keep"); // bytes kept of the recording; -1: not a capture at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut in the file header") << 10 << QStringLiteral("is not a USB capture");
    // The last record has 16 bytes of record header and at least 40 of USB header, so a cut of 30
    // bytes always ends inside it.
    QTest::newRow("cut in a record") << -30 << QStringLiteral("is cut short or damaged at record");
    QTest::newRow("not a capture") << -1 << QStringLiteral("is not a USB capture");
}

void TestRecording::damagedRecordingIsRefused()
{
    QFETCH(int, keep);
    QFETCH(QString, reason);
    const QString whole = m_folder.filePath(QStringLiteral("whole.pcap"));
    // Only the first row records; the others damage the same capture. The block ends before the
    // file is opened, because that is what finishes the recording.
    if (!QFile::exists(whole)) {
        Program program;
        program.module = program.simulated.plugIn(setupFor(Session::Startup));
        QString error;
        QVERIFY(program.bus.startRecording(whole, &error));
        drive(program, Session::Startup, true);
    }
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    if (keep == -1) {
        bytes = "[preset]\nname=not a capture\n";
    } else {
        // A positive number is the length kept and a negative one the bytes taken off the end: 10
        // leaves less than the 24-byte file header, and -30 turns 5000 bytes into 4970.
        bytes.truncate(keep >= 0 ? keep : bytes.size() + keep);
    }
    const QString path = m_folder.filePath(QStringLiteral("damaged.pcap"));
    QCOMPARE(writeImage(path, bytes), bytes);

    SimulatedBus simulated;
    QString error;
    QVERIFY(!ReplayModule::plugIn(&simulated, path, true, &error));
    // A fault of the file as a whole follows the path after a space; faults of a single record,
    // tested further down, follow it after a colon.
    QVERIFY2(error.startsWith(path + QLatin1Char(' ')) && error.contains(reason),
             qPrintable(error));
    // Nothing was plugged in.
    UsbDevice **list = nullptr;
    QCOMPARE(simulated.getDeviceList(&list), 0L);
    simulated.freeDeviceList(list, true);
}

void TestRecording::damagedRecordsAreRefused_data()
{
    QTest::addColumn<QVector<RecordChange>>("changes");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QString>("reason"); // empty: the capture is replayed
    const QString beyondItsData = QStringLiteral("record 4 does not hold what its header says");
    const QString timeOfRecord = QStringLiteral("record %1 holds a time out of range");
    // The most whole seconds whose microseconds fit into 64 bits, 9223372036854. One second more
    // would overflow when multiplied by 1000000.
    const qint64 maxSeconds = std::numeric_limits<qint64>::max() / 1000000;
    QTest::newRow("good") << QVector<RecordChange>{} << false << QString();
    // Record 4 holds the 6 bytes of the answer, while its header now claims 14.
    QTest::newRow("data beyond the record")
        << QVector<RecordChange>{{4, DataLengthField, 4, 6 + 8}} << false << beyondItsData;
    // Read as a signed 32-bit number this would be -1, so it also shows that a huge length does
    // not pass for a small one.
    QTest::newRow("data far beyond the record")
        << QVector<RecordChange>{{4, DataLengthField, 4, 0xFFFFFFFF}} << false << beyondItsData;
    // 2147483648, one more than an int can hold.
    QTest::newRow("a transfer longer than a count holds")
        << QVector<RecordChange>{{3, TransferLengthField, 4, 0x80000000}} << false
        << QStringLiteral("record 3 does not hold what its header says");
    QTest::newRow("seconds beyond microseconds")
        << QVector<RecordChange>{secondsOf(3, maxSeconds + 1)} << false << timeOfRecord.arg(3);
    // Replayed fast, to show that the range of a time is checked even when no pause is kept.
    QTest::newRow("the largest seconds")
        << QVector<RecordChange>{secondsOf(3, std::numeric_limits<qint64>::max())} << true
        << timeOfRecord.arg(3);
    QTest::newRow("seconds before 1970")
        << QVector<RecordChange>{secondsOf(2, -1)} << false << timeOfRecord.arg(2);
    // The field holds the part below a second, so 999999 is its largest value and 1000000 the
    // first one refused.
    QTest::newRow("microseconds of a whole second")
        << QVector<RecordChange>{{1, MicrosecondsField, 4, 1000000}} << false
        << timeOfRecord.arg(1);
    QTest::newRow("negative microseconds")
        << QVector<RecordChange>{{4, MicrosecondsField, 4, -1}} << false << timeOfRecord.arg(4);
    // Times a microsecond count holds, whose difference it does not.
    QTest::newRow("an answer too long after its OUT")
        << QVector<RecordChange>{secondsOf(1, -(maxSeconds - 1)), secondsOf(4, maxSeconds - 1)}
        << false << timeOfRecord.arg(1);
    // A pause longer than a paced replay waits; a fast one does not wait.
    QTest::newRow("an answer a year and a day after, paced")
        << QVector<RecordChange>{secondsOf(4, 1700000000 + 366 * SecondsOfADay)} << false
        << QStringLiteral("record 4 comes more than a year after the transfer it follows");
    QTest::newRow("an answer a year and a day after, fast")
        << QVector<RecordChange>{secondsOf(4, 1700000000 + 366 * SecondsOfADay)} << true
        << QString();
    // One second short of 365 days, so that the 1000 microseconds record 4 also holds do not carry
    // the pause past them.
    QTest::newRow("an answer a year after, paced")
        << QVector<RecordChange>{secondsOf(4, 1700000000 + 365 * SecondsOfADay - 1)} << false
        << QString();
}

// A good capture with fields of its records changed: a damaged one is refused with a line
// naming the record before anything is plugged in.
void TestRecording::damagedRecordsAreRefused()
{
    QFETCH(QVector<RecordChange>, changes);
    QFETCH(bool, fast);
    QFETCH(QString, reason);
    const QString path = m_folder.filePath(QStringLiteral("records.pcap"));
    // Written anew for each row, so that no change from an earlier row remains.
    QByteArray bytes = goodCapture(path);
    QVERIFY(!bytes.isEmpty());
    for (const RecordChange &change : changes) {
        // Only USB headers are changed, never the length in a record header, so the records after
        // a change are still found.
        const int at = headerOf(bytes, change.record) + change.offset;
        // Without this check a replacement at the very end could lengthen the file instead of
        // changing a field.
        QVERIFY(at + change.size <= bytes.size());
        // In little-endian order the low bytes come first, so the first size bytes are the value
        // in the narrower field: 0x80000000 in 4 bytes is 00 00 00 80.
        const qint64 value = qToLittleEndian(change.value);
        bytes.replace(at, change.size, reinterpret_cast<const char *>(&value), change.size);
    }
    QCOMPARE(writeImage(path, bytes), bytes);

    SimulatedBus simulated;
    QString error;
    std::unique_ptr<ReplayModule> replay = ReplayModule::plugIn(&simulated, path, fast, &error);
    UsbDevice **list = nullptr;
    // Taken before the outcome is looked at, because both outcomes check it: one device after a
    // replay was accepted, none after a refusal.
    const long plugged = simulated.getDeviceList(&list);
    simulated.freeDeviceList(list, true);
    if (reason.isEmpty()) {
        QVERIFY2(replay, qPrintable(error));
        // One, although the capture holds an OUT transfer and a read: this is not the number of
        // transfers in the file.
        QCOMPARE(replay->recordedTransfers(), 1);
        QCOMPARE(plugged, 1L);
        return;
    }
    QVERIFY(!replay);
    QVERIFY2(error.startsWith(path + QLatin1String(": ")) && error.contains(reason),
             qPrintable(error));
    QCOMPARE(plugged, 0L);
}

void TestRecording::outcomesReachTheCapture_data()
{
    QTest::addColumn<int>("fault"); // armed on the IN endpoint once the program is ready
    // The statuses in the filters are negated Linux error numbers: 4 is EINTR, 32 EPIPE and 5 EIO.
    QTest::addColumn<QString>("filter");
    // The read waiting when the program stops reading ends cancelled.
    QTest::newRow("cancelled") << 0
                               << QStringLiteral(
                                      "usb.endpoint_address==0x81 && usb.urb_status==-4");
    QTest::newRow("stalled, and the halt cleared")
        << int(UsbError::Pipe)
        << QStringLiteral("usb.endpoint_address==0x81 && usb.urb_status==-32");
    QTest::newRow("error") << int(UsbError::Io)
                           << QStringLiteral("usb.endpoint_address==0x81 && usb.urb_status==-5");
}

void TestRecording::outcomesReachTheCapture()
{
    QFETCH(int, fault);
    QFETCH(QString, filter);
    const QString path = m_folder.filePath(QStringLiteral("outcomes.pcap"));
    {
        // Without a fault it is the end of this block that brings about the outcome: closing the
        // program cancels the read still waiting.
        Program program;
        program.module = program.simulated.plugIn(setupFor(Session::Startup));
        QString error;
        QVERIFY(program.bus.startRecording(path, &error));
        program.start();
        QTRY_VERIFY(settled(program, 1));
        // A stall is cleared and the program reads on, whereas an I/O error costs it the
        // connection. Each wait is for the sign that the fault has been dealt with.
        if (fault == UsbError::Pipe) {
            program.module->stallInOnce();
            QTRY_VERIFY(program.module->clearHaltCount() > 0);
        } else if (fault != 0) {
            program.module->failNextTransfer(0x81, fault);
            QTRY_VERIFY(!program.dock()->isConnected());
        }
    }
    QProcess tshark;
    tshark.start(QStringLiteral("tshark"),
                 {QStringLiteral("-r"), path, QStringLiteral("-Y"), filter});
    QVERIFY(tshark.waitForFinished(120000));
    QVERIFY2(tshark.readAllStandardOutput().count('\n') >= 1, qPrintable(filter));
    if (fault == UsbError::Pipe) {
        // CLEAR_FEATURE(ENDPOINT_HALT) on endpoint 0x81, as usbmon shows it.
        tshark.start(QStringLiteral("tshark"),
                     {QStringLiteral("-r"), path, QStringLiteral("-Y"),
                      QStringLiteral("usb.setup.bRequest==1 && usb.setup.wEndpoint==0x81")});
        QVERIFY(tshark.waitForFinished(120000));
        QCOMPARE(tshark.readAllStandardOutput().count('\n'), 1);
    }
}

void TestRecording::helpEntryStartsAndStopsARecording()
{
    const QString path = m_folder.filePath(QStringLiteral("help.pcap"));
    QFile::remove(path);
    ScriptedPrompts prompts;
    const QString caption = QStringLiteral(
        "Record USB Traffic (the file holds preset names and images; send it only to whom "
        "you trust)");
    prompts.expectFile(QStringLiteral("save"), caption, path);
    Program program;
    program.module = program.simulated.plugIn(setupFor(Session::Startup));
    program.start();
    QTRY_VERIFY(settled(program, 1));
    QAction *entry =
        program.window->menuEntry(QStringLiteral("Help"), QStringLiteral("Record USB Traffic..."));
    QVERIFY(entry);
    QLabel *label = nullptr;
    // The label is found by its text among all those in the status bar, the hidden ones included.
    for (QLabel *candidate : program.window->statusBar()->findChildren<QLabel *>()) {
        if (candidate->text() == QLatin1String("Recording")) {
            label = candidate;
        }
    }
    QVERIFY(label);
    // isHidden() tells the state of the label itself; isVisible() would also be false as long as
    // the window is not shown.
    QVERIFY(label->isHidden());

    // Requests sent before the recording are not in the capture, so they are taken off at the end:
    // 8 sent before and 20 in all leave 12 to be found.
    const int requestsBefore = program.module->sentByProgram(0x0012).size();
    entry->trigger();
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QVERIFY(program.bus.isRecording());
    QVERIFY(!label->isHidden());
    QVERIFY(entry->isChecked());
    program.dock()->reloadParams(); // traffic while it records
    QTRY_VERIFY(program.module->sentByProgram(0x0012).size() > requestsBefore);

    entry->trigger(); // chosen again: stops, without asking
    QVERIFY(!program.bus.isRecording());
    QVERIFY(label->isHidden());
    QVERIFY(!entry->isChecked());
    QVERIFY(lines().contains(QStringLiteral("Recording stopped: %1").arg(path)));
    QVector<UsbCaptureTransfer> transfers;
    QString error;
    QVERIFY2(UsbCaptureReader::read(path, &transfers, &error), qPrintable(error));
    int parameterRequests = 0;
    for (const UsbCaptureTransfer &transfer : transfers) {
        // The length 2 is needed because the code word ends in a zero byte. The reader gives one
        // entry for each transfer, so a request is not counted twice.
        parameterRequests += transfer.data.startsWith(QByteArray("\x12\x00", 2)) ? 1 : 0;
    }
    QCOMPARE(parameterRequests, program.module->sentByProgram(0x0012).size() - requestsBefore);
}

void TestRecording::failingWriteStopsTheRecording()
{
    // A file size limit stands in for a full disk: writes past it fail.
    const QString path = m_folder.filePath(QStringLiteral("full.pcap"));
    QFile::remove(path);
    Program program;
    program.module = program.simulated.plugIn(setupFor(Session::Startup));
    // Set up before the recording starts, so that it sees both changes, the start and the end;
    // hence the count of 2 further down.
    QSignalSpy changed(&program.bus, &RecordingBus::recordingChanged);
    QString error;
    QVERIFY(program.bus.startRecording(path, &error));
    {
        // A record takes at least 16 + 64 bytes, so at most 25 fit under the limit after the file
        // header, and the start-up soon goes past it. The limit ends with the block, before the
        // rest of the program is checked.
        const FileSizeLimit limit(2048);
        program.start();
        QTRY_VERIFY(!program.bus.isRecording());
    }
    // "File too large" is the system's own text for EFBIG, the error of a write beyond the limit.
    const QString line =
        QStringLiteral("Recording stopped: Cannot write %1: File too large").arg(path);
    QTRY_VERIFY(lines().contains(line));
    QCOMPARE(lines().count(line), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toBool(), false);
    // Nothing half written is left as the recording, and the end says it was not written.
    QVERIFY(!QFile::exists(path));
    // Stopping a recording that has already failed returns false, keeps the reason and must not
    // print the line a second time.
    QVERIFY(!program.bus.stopRecording());
    QCOMPARE(program.bus.stoppedBecause(), line);
    QCOMPARE(lines().count(line), 1);
    // The program itself goes on.
    QTRY_VERIFY(settled(program, 1));
}

// The program writes the capture file itself: libpcap reads it, and the copy libpcap makes of
// it, record by record, has the very same bytes (so tshark and the replay read it as before).
void TestRecording::captureIsWhatLibpcapWrites()
{
    const QString path = m_folder.filePath(QStringLiteral("own.pcap"));
    const QString copy = m_folder.filePath(QStringLiteral("copy.pcap"));
    UsbCaptureWriter writer;
    QString error;
    QVERIFY2(writer.open(path, &error), qPrintable(error));
    UsbCaptureTransfer out;
    out.bus = 3;
    out.address = 7;
    out.endpoint = 0x01;
    out.requested = out.transferred = 4;
    out.data = QByteArray("\x12\x00\x01\x02", 4);
    // Not a whole second, so that both time fields are put to use: 1700000000 seconds and 123456
    // microseconds.
    out.submittedUs = 1700000000123456;
    out.completedUs = out.submittedUs + 250;
    QVERIFY(writer.complete(writer.submit(out), out));
    UsbCaptureTransfer in = out;
    in.endpoint = 0x81;
    in.requested = 64;
    in.transferred = 2;
    in.data = QByteArray("\x02\x02", 2);
    // A failed read that still brought two bytes: the capture has to hold both the status and the
    // data.
    in.result = -7;
    QVERIFY(writer.complete(writer.submit(in), in));
    UsbCaptureTransfer step = out;
    // A step that is not a bulk transfer and has no data, so that this kind of record is compared
    // as well.
    step.step = UsbCaptureTransfer::Step::Claim;
    step.data.clear();
    QVERIFY(writer.complete(writer.submit(step), step));
    QVERIFY(!QFile::exists(path)); // not before the recording ends
    QVERIFY(writer.close());

    char errorBuffer[PCAP_ERRBUF_SIZE] = {};
    pcap_t *reading = pcap_open_offline(QFile::encodeName(path).constData(), errorBuffer);
    QVERIFY2(reading, errorBuffer);
    // As libpcap was set up to write the recordings: the mmapped Linux USB link type, records
    // of up to 256 KiB.
    pcap_t *dead = pcap_open_dead(DLT_USB_LINUX_MMAPPED, 262144);
    // The dead handle has no device behind it; it supplies the link type and the record limit for
    // the copy's file header, which is part of the comparison.
    pcap_dumper_t *dumper = pcap_dump_open(dead, QFile::encodeName(copy).constData());
    QVERIFY(dumper);
    int records = 0;
    pcap_pkthdr *header = nullptr;
    const u_char *bytes = nullptr;
    // The call returns 1 for each record and something else at the end or on an error, so a
    // damaged file shows as fewer than six records. The header and the bytes belong to libpcap and
    // hold only until the next call, so each record is written at once.
    while (pcap_next_ex(reading, &header, &bytes) == 1) {
        pcap_dump(reinterpret_cast<u_char *>(dumper), header, bytes);
        ++records;
    }
    // Closing the dumper flushes the copy, which is read back below.
    pcap_dump_close(dumper);
    pcap_close(dead);
    pcap_close(reading);
    // Three transfers with two records each.
    QCOMPARE(records, 6);
    QFile own(path);
    QFile copied(copy);
    QVERIFY(own.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), copied.readAll());
}

// The folder of a recording vanished while it ran: stopping it from the Help menu cannot make
// it the file, and the box says so with the file and the reason instead of "stopped".
void TestRecording::recordingThatCannotBeKeptSaysSo()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/help.pcap");
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("save"),
                       QStringLiteral("Record USB Traffic (the file holds preset names and "
                                      "images; send it only to whom you trust)"),
                       path);
    Program program;
    program.module = program.simulated.plugIn(setupFor(Session::Startup));
    program.start();
    QTRY_VERIFY(settled(program, 1));
    QAction *entry =
        program.window->menuEntry(QStringLiteral("Help"), QStringLiteral("Record USB Traffic..."));
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(program.bus.isRecording());
    // The folder goes while the recording runs, so the failure shows only when the finished
    // capture is to take its place there.
    QVERIFY(QDir(folder).removeRecursively());
    // The warning is announced only now, after the recording has started, since it belongs to the
    // second trigger.
    prompts.expectButton(QStringLiteral("warning"), QStringLiteral("Record"), Prompts::Ok);

    entry->trigger();

    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QVERIFY(!program.bus.isRecording());
    QVERIFY(!entry->isChecked());
    const QString text = prompts.records.last().text;
    // Only the beginning is compared, because the reason after the colon comes from the system.
    QVERIFY2(text.startsWith(QStringLiteral("Recording stopped: Cannot write %1: ").arg(path)),
             qPrintable(text));
    QVERIFY(lines().contains(text));
    // contains() compares whole lines, so the failure line, which begins the same way, does not
    // count as this one.
    QVERIFY(!lines().contains(QStringLiteral("Recording stopped: %1").arg(path)));
}

// The tests open windows and dialogs, so they need a full application object and not just an event
// loop.
QTEST_MAIN(TestRecording)
#include "tst_recording.moc"
