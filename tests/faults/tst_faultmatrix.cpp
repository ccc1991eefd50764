// Every long operation on the module against every fault the virtual module can inject.
// Whatever the fault, the operation ends within its limit, tells the user when it failed and
// never claims a success it did not have, leaves only whole files behind and the module's
// flash as the save rules allow, and the module can be used again afterwards.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "firmware/firmwareimages.h"
#include "link/usbbus.h"
#include "presets/imagebackupfile.h"
#include "presets/presetsmanager.h"
#include "resources/resourcememory.h"
#include "sim/simsamples.h"
#include "tests/resources/resourcefixture.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace
{

enum Code : uint16_t {
    RestartRequest = 0x0002,
    ReadRequest = 0x0003,
    FlashData = 0x0004,
    SectorErase = 0x0005,
    PresetInfoRequest = 0x0006,
    SnapshotRequest = 0x000A,
    EeRead = 0x000C,
    ConfigCountRequest = 0x0010,
    FirmwareChunk = 0x01F0,
    ReadData = 0x0203,
    FlashAck = 0x0204,
    PresetInfo = 0x0206,
    SnapshotData = 0x020A,
    EeReadData = 0x020C,
    EeWriteAck = 0x020D,
    ChunkAck = 0x03F0,
    UnknownCode = 0x0155, // no message of the catalogue
};

enum class Job {
    Enumeration,
    SlotRead,
    ResourceSave,
    Firmware,
    Backup,
    Restore,
    Snapshot,
    FeaturesRead,
    FeaturesWrite,
    PresetList,
};

enum class Fault {
    None,
    Unplug,
    Stall,
    Drop,
    Delay,
    Duplicate,
    Unknown,
    Malformed,
    FailOut,
    FailIn,
};

constexpr int NeverByCount = 1 << 30; // the job arms the link faults itself

// Where a job's faults land.
struct Aim {
    const char *name;
    uint16_t reply;    // the replies the reply faults are aimed at
    bool replyHasBody; // a cut reply is malformed, not another acknowledgement
    int replyAfter;    // replies of that code that go out before the one dropped
    uint16_t request;  // the link faults are armed once the program sent...
    int requestAfter;  // ...that many of these requests (0: at the start)
    int unplugAfter;   // messages from the program before the module leaves the bus
    int limitMs;       // the longest the job may wait on the module when one fault hits
};

Aim aimOf(Job job)
{
    switch (job) {
    case Job::Enumeration:
        // Aimed at the slot table's header; the whole start-up runs in a few turns of the
        // event loop, so the link faults are armed before it.
        return {"enumeration", ReadData, true, 0, ConfigCountRequest, 0, 20, 5000};
    case Job::SlotRead:
        // The large sample image: its read may wait out its throttle and its end.
        return {"slot read", ReadData, true, 50, ReadRequest, 1, 2, 10000};
    case Job::ResourceSave:
        // A throttle may wait out its limit before the wait for the last acknowledgement.
        return {"resource save", FlashAck, false, 50, FlashData, 20, 100, 10000};
    case Job::Firmware:
        // Each exchange waits 2 s for its reply.
        return {"firmware update", ChunkAck, false, 500, FirmwareChunk, 300, 1000, 2000};
    case Job::Backup:
        // The slot read of the large sample image may wait out its throttle and its end.
        return {"backup", ReadData, true, 100, ReadRequest, 10, 150, 10000};
    case Job::Restore:
        return {"restore", FlashAck, false, 50, FlashData, 20, 60, 5000};
    case Job::Snapshot:
        // The module makes every chunk when asked: the faults are armed before.
        return {"snapshot", SnapshotData, true, 1000, SnapshotRequest, 0, 1, 5000};
    case Job::FeaturesRead:
        return {"features read", EeReadData, true, 0, EeRead, 0, 1, 5000};
    case Job::FeaturesWrite:
        // Armed from the dialog, before its Save is pressed.
        return {"features write", EeWriteAck, false, 0, EeRead, NeverByCount, 2, 5000};
    case Job::PresetList:
        // The list is given the second the backup gives it.
        // The dialog asks for every slot at once: the faults are armed before.
        return {"preset list", PresetInfo, true, 2, PresetInfoRequest, 0, 4, 1000};
    }
    return {};
}

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "no fault";
    case Fault::Unplug:
        return "unplugged";
    case Fault::Stall:
        return "stall";
    case Fault::Drop:
        return "reply dropped";
    case Fault::Delay:
        return "reply late";
    case Fault::Duplicate:
        return "replies twice";
    case Fault::Unknown:
        return "unknown messages";
    case Fault::Malformed:
        return "malformed messages";
    case Fault::FailOut:
        return "OUT transfer fails";
    case Fault::FailIn:
        return "IN transfer fails";
    }
    return "";
}

// These faults always take something from the job: it cannot end in success.
bool alwaysFails(Fault fault)
{
    return fault == Fault::Unplug || fault == Fault::Drop || fault == Fault::Delay ||
           fault == Fault::FailOut || fault == Fault::FailIn;
}

constexpr int MarginMs = 5000;
constexpr int TableLimitMs = 5000; // the slot table load ends 5 s after the last entry came
constexpr int LateByMs = 1000;     // a late reply comes this long after the job's limit
constexpr int FeatureRecord = 0x1F88;

using ResourceTest::AboveSamples;
using ResourceTest::le16;
using ResourceTest::le32;
using ResourceTest::pattern;
using ResourceTest::Sector;
using ResourceTest::TableBytes;

// What a job did, as the user and the disk saw it.
struct Outcome {
    bool succeeded = false; // it did what it was asked, by its own account
    bool reported = false;  // a box or a console line told the user it did not
    QStringList problems;   // what must never be: a false success, a damaged file or flash
    QStringList shown;      // the boxes and console lines of the job
};

// A dock on a virtual module, one job run against it and the fault that hits it.
class FaultRig
{
public:
    FaultRig(Job job, const QString &firmwareFolder);
    ~FaultRig();

    bool prepare();
    // The fault for the next run; it goes in once the job begins.
    void arm(Fault fault);
    void disarm();
    Outcome run();
    // Brings the module back and connects again where the job lost it.
    bool reconnect();

private:
    Outcome enumerate();
    Outcome readSlot();
    Outcome saveResources();
    Outcome updateFirmware();
    Outcome backup();
    Outcome restore();
    Outcome snapshot();
    Outcome features();
    Outcome presetList();

    // Puts the armed fault in, on the connection the job works on: a fault set before
    // would strike whatever the module still had in flight, and the job would miss it.
    void startFaults();
    void armLink();
    void injectGarbage();
    void onTick();
    // Lines and boxes since the job began.
    QStringList newLines() const;
    bool hasLine(const QString &part) const;
    // A box of that kind and title; given a text, one whose first line is that text (the end
    // boxes give counts on a second line).
    bool hasRecord(const QString &kind, const QString &title, const QString &text = {}) const;
    void collect(Outcome &outcome) const;
    bool waitFor(const std::function<bool()> &done, int limitMs);
    void checkUntouchedFlash(Outcome &outcome) const;
    // The module's flash where a save placed (table) or must not touch (samples).
    void checkSavedFlash(Outcome &outcome, const QByteArray &tableBefore,
                         const QVector<QPair<int, QByteArray>> &expected, bool saved) const;

    Job m_job;
    Aim m_aim;
    QString m_firmwareFolder;
    std::unique_ptr<DockFixture> m_fixture;
    VirtualOrvane *m_module = nullptr;
    UsbDock *m_dock = nullptr;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    QTemporaryDir m_disk;
    Fault m_fault = Fault::None;
    bool m_faultPending = false;
    bool m_linkArmed = false;
    int m_injected = 0;
    QTimer m_ticker;
    QElapsedTimer m_sinceInjected;
    int m_lineMark = 0;
    int m_recordMark = 0;
    int m_runs = 0;
    QByteArray m_flashBefore;
    // What the dialog scripts saw; members, since the scripts outlive a run.
    bool m_dialogShown = false;
    int m_newValue = 0;
    bool m_listComplete = false;
    QStringList m_listProblems;
};

FaultRig::FaultRig(Job job, const QString &firmwareFolder)
    : m_job(job)
    , m_aim(aimOf(job))
    , m_firmwareFolder(firmwareFolder)
{
    // At every turn of the event loop: the faults land inside the job's first wait.
    m_ticker.setInterval(0);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { onTick(); });
}

FaultRig::~FaultRig()
{
    m_ticker.stop();
    m_prompts.reset();
    m_fixture.reset();
}

bool FaultRig::prepare()
{
    VirtualOrvane::Setup setup;
    if (m_job == Job::Backup || m_job == Job::Restore) {
        setup.presetsWord = 3u << 16 | 0x20; // slots 0 and 2 hold presets, slot 1 is empty
    }
    if (m_job == Job::Firmware) {
        setup.firmwareVersion = 0xFF00; // in its loader
        setup.leftImage = testFirmwareImage(1);
        setup.rightImage = testFirmwareImage(2);
        setup.restartDelayMs = 100;
        // The rig drives every connection itself: the bus reports no arrivals on its own.
        m_fixture = std::make_unique<DockFixture>(setup, DockFixture::Plug::Nothing,
                                                  DockFixture::Hotplug::Missing);
        m_module = m_fixture->bus.plugIn(setup);
    } else {
        m_fixture = std::make_unique<DockFixture>(setup, DockFixture::Plug::Module,
                                                  DockFixture::Hotplug::Missing);
        m_module = m_fixture->module;
    }
    m_dock = m_fixture->dock;
    // Installed after the fixture's guard: this script answers while it lives.
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_prompts->allowValue(QStringLiteral("item"), QStringLiteral("Firmware"),
                          QStringLiteral("Encoder on the Left"));
    m_flashBefore = m_module->flashBytes(0, AboveSamples);
    // The start-up is over, its replies included: none of them is left to meet the fault.
    return m_job == Job::Firmware || (m_fixture->waitReady() && m_fixture->waitEnumerated());
}

void FaultRig::arm(Fault fault)
{
    m_fault = fault;
    m_faultPending = true;
}

void FaultRig::startFaults()
{
    if (!m_faultPending) {
        return;
    }
    m_faultPending = false;
    m_linkArmed = false;
    m_injected = 0;
    m_module->clearTrace();
    switch (m_fault) {
    case Fault::Unplug:
        m_module->unplugAfterMessages(m_aim.unplugAfter);
        break;
    case Fault::Drop:
        m_module->dropReplies(m_aim.reply, m_aim.replyAfter, 1);
        break;
    case Fault::Duplicate:
        m_module->duplicateReplies(m_aim.reply);
        break;
    default:
        break;
    }
    if (m_aim.requestAfter == 0) {
        armLink();
    }
    m_ticker.start();
}

void FaultRig::disarm()
{
    m_ticker.stop();
    m_module->dropReplies(m_aim.reply, 0, 0);
    m_module->duplicateReplies(m_aim.reply, false);
    m_module->delayReplies(m_aim.reply, 0);
    m_module->failNextTransfer(UsbLink::EndpointOut, 0);
    m_module->failNextTransfer(UsbLink::EndpointIn, 0);
    m_module->unplugAfterMessages(-1);
    m_fault = Fault::None;
    m_faultPending = false;
}

// The faults of the link and the late reply, once the job is under way.
void FaultRig::armLink()
{
    m_linkArmed = true;
    switch (m_fault) {
    case Fault::Stall:
        m_module->stallInOnce();
        break;
    case Fault::Delay:
        m_module->delayReplies(m_aim.reply, m_aim.limitMs + LateByMs, 1);
        break;
    case Fault::FailOut:
        m_module->failNextTransfer(UsbLink::EndpointOut, UsbError::Io);
        break;
    case Fault::FailIn:
        m_module->failNextTransfer(UsbLink::EndpointIn, UsbError::Io);
        break;
    default:
        break;
    }
}

void FaultRig::onTick()
{
    if (!m_linkArmed && m_module->sentByProgram(m_aim.request).size() >= m_aim.requestAfter) {
        armLink();
        m_sinceInjected.start();
    }
    // Spread over the job rather than all at once.
    constexpr int InjectEveryMs = 2;
    if (m_linkArmed && (m_fault == Fault::Unknown || m_fault == Fault::Malformed) &&
        m_sinceInjected.elapsed() >= InjectEveryMs) {
        injectGarbage();
        m_sinceInjected.start();
    }
}

void FaultRig::injectGarbage()
{
    constexpr int MostInjected = 60;
    if (m_injected >= MostInjected) {
        return;
    }
    const int turn = m_injected++;
    if (m_fault == Fault::Unknown) {
        QByteArray message = QByteArray::fromHex("5501") + pattern(2 + turn % 40, turn);
        message[0] = char(UnknownCode & 0xFF);
        message[1] = char(UnknownCode >> 8);
        m_module->queueMessage(message);
        return;
    }
    const char code[] = {char(m_aim.reply & 0xFF), char(m_aim.reply >> 8)};
    switch (turn % 3) {
    case 0: {
        // Its length bits promise 64 bytes; 8 come.
        QByteArray read(code, 2);
        read[1] = char(read[1] & 0x03);
        m_module->queueRawRead(read + QByteArray(6, '\x11'));
        break;
    }
    case 1:
        m_module->queueRawRead(QByteArray(1, '\x03')); // no room for a length field
        break;
    default:
        if (m_aim.replyHasBody) {
            // The job's own reply, cut after its first field: it announces 56 bytes.
            m_module->queueMessage(QByteArray(code, 2) + QByteArray::fromHex("3800"));
        } else {
            m_module->queueRawRead(QByteArray(code, 2) + QByteArray(2, '\0')); // length 0: 64
        }
        break;
    }
}

QStringList FaultRig::newLines() const
{
    return m_fixture->lines().mid(m_lineMark);
}

void FaultRig::collect(Outcome &outcome) const
{
    outcome.shown = newLines() + outcome.shown;
    for (int i = m_recordMark; i < m_prompts->records.size(); ++i) {
        const ScriptedPrompts::Record &record = m_prompts->records[i];
        if (record.kind != QLatin1String("dialog")) {
            outcome.shown
                << QStringLiteral("[%1 %2] %3").arg(record.kind, record.title, record.text);
        }
    }
}

bool FaultRig::waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QTest::qWait(5);
    }
    return done();
}

Outcome FaultRig::run()
{
    // As a user would: the entries that start a job are greyed out while the start-up
    // reload (or anything else) holds the module.
    waitFor([this] { return !m_dock->operationGate()->isBusy(); }, 5000);
    if ((m_job == Job::Backup || m_job == Job::Restore) && m_dock->isConnected()) {
        // Presets are values of every host: a user starts these once the hosts are in.
        waitEnumerated(m_dock, 5000);
    }
    m_lineMark = m_fixture->lines().size();
    m_recordMark = m_prompts->records.size();
    ++m_runs;
    if (m_job != Job::Enumeration) {
        startFaults();
    }
    Outcome outcome;
    switch (m_job) {
    case Job::Enumeration:
        outcome = enumerate();
        break;
    case Job::SlotRead:
        outcome = readSlot();
        break;
    case Job::ResourceSave:
        outcome = saveResources();
        break;
    case Job::Firmware:
        outcome = updateFirmware();
        break;
    case Job::Backup:
        outcome = backup();
        break;
    case Job::Restore:
        outcome = restore();
        break;
    case Job::Snapshot:
        outcome = snapshot();
        break;
    case Job::FeaturesRead:
    case Job::FeaturesWrite:
        outcome = features();
        break;
    case Job::PresetList:
        outcome = presetList();
        break;
    }
    collect(outcome);
    return outcome;
}

bool FaultRig::reconnect()
{
    // As a user would: the close a failed transfer queued has happened before Scan is hit.
    QTest::qWait(50);
    if (!m_module->isOnBus()) {
        m_fixture->bus.replug(m_module);
    }
    // A module in its loader never becomes ready: connecting to it is the update again.
    if (m_job == Job::Firmware || m_job == Job::Enumeration || m_dock->isConnected()) {
        return true;
    }
    m_fixture->changes->clear();
    m_dock->scan();
    return m_fixture->waitReady(TableLimitMs + MarginMs);
}

// Jobs that do not write the flash leave it as it was.
void FaultRig::checkUntouchedFlash(Outcome &outcome) const
{
    if (m_module->flashBytes(0, AboveSamples) != m_flashBefore) {
        outcome.problems << QStringLiteral("the flash changed");
    }
}

void FaultRig::checkSavedFlash(Outcome &outcome, const QByteArray &tableBefore,
                               const QVector<QPair<int, QByteArray>> &expected, bool saved) const
{
    const QByteArray table = m_module->flashBytes(0, TableBytes);
    bool tableErased = false;
    for (const QByteArray &erase : m_module->sentByProgram(SectorErase)) {
        tableErased = tableErased || le32(erase, 4) == 0;
    }
    if (!saved) {
        // The table goes last: until its erase is sent, the old one holds.
        if (!tableErased && table != tableBefore) {
            outcome.problems << QStringLiteral("the slot table changed before it was written");
        }
        return;
    }
    for (const auto &[slot, bytes] : expected) {
        const QByteArray entry = table.mid(slot * 32, 32);
        const uint32_t size = le32(entry, 12);
        if (bytes.isNull()) {
            if (le16(entry, 0) != 0xFFFF) {
                outcome.problems << QStringLiteral("slot %1 should be empty").arg(slot);
            }
        } else if (size != uint32_t(bytes.size()) ||
                   m_module->flashBytes(le32(entry, 8), bytes.size()) != bytes) {
            outcome.problems << QStringLiteral("slot %1 does not hold its image").arg(slot);
        }
    }
}

bool FaultRig::hasLine(const QString &part) const
{
    return !newLines().filter(part).isEmpty();
}

bool FaultRig::hasRecord(const QString &kind, const QString &title, const QString &text) const
{
    for (int i = m_recordMark; i < m_prompts->records.size(); ++i) {
        const ScriptedPrompts::Record &record = m_prompts->records[i];
        if (record.kind == kind && record.title == title &&
            (text.isNull() || record.text.section(QLatin1Char('\n'), 0, 0) == text)) {
            return true;
        }
    }
    return false;
}

Outcome FaultRig::enumerate()
{
    Outcome outcome;
    if (m_dock->isConnected()) {
        m_dock->closeUsb();
    }
    // The fault is for the connection the job makes, not the one just closed.
    startFaults();
    m_lineMark = m_fixture->lines().size();
    m_fixture->changes->clear();
    m_dock->scan();
    const auto ready = [this] { return m_fixture->waitReady(0); };
    const auto lost = [this] {
        return hasLine(QStringLiteral("Device disconnected")) ||
               hasLine(QStringLiteral("Failed to"));
    };
    waitFor([&] { return ready() || lost(); }, TableLimitMs + MarginMs);
    const bool missing = hasLine(QStringLiteral("did not arrive"));
    outcome.reported = lost() || missing;
    outcome.succeeded = ready() && !lost() && !missing;
    if (outcome.succeeded) {
        // Ready means the hosts and the slot table are the module's.
        const auto defined = [this] {
            for (int host = 0; host < m_dock->hostCount(); ++host) {
                for (int place = 0; place < m_dock->host(host)->size(); ++place) {
                    if (!m_dock->host(host)->parameter(place)) {
                        return false;
                    }
                }
            }
            return m_dock->hostCount() == m_module->hostCount();
        };
        if (!waitFor(defined, 1000)) {
            outcome.problems << QStringLiteral("ready without every host and parameter");
        }
        const QByteArray &table = m_dock->resourceMemory().table();
        if (table.size() != TableBytes || m_module->flashBytes(0, TableBytes) != table) {
            outcome.problems << QStringLiteral("ready with a slot table unlike the module's");
        }
    }
    checkUntouchedFlash(outcome);
    return outcome;
}

Outcome FaultRig::readSlot()
{
    Outcome outcome;
    ResourceMemory &memory = m_dock->resourceMemory();
    int slot = -1;
    for (int candidate :
         {SimSamples::Background.slot, SimSamples::Bar.slot, SimSamples::Peak.slot}) {
        if (!memory.imageData(candidate)) {
            slot = candidate;
            break;
        }
    }
    if (slot < 0) {
        outcome.problems << QStringLiteral("every sample is read already");
        return outcome;
    }
    const ResourceSlotEntry entry = memory.entry(slot);
    outcome.succeeded = memory.readSlot(slot);
    outcome.reported = !outcome.succeeded;
    const uint8_t *bytes = memory.imageData(slot);
    if (outcome.succeeded &&
        (!bytes || QByteArray(reinterpret_cast<const char *>(bytes), int(entry.size)) !=
                       m_module->flashBytes(entry.address, int(entry.size)))) {
        outcome.problems << QStringLiteral("slot %1 read, but not as the flash holds it").arg(slot);
    }
    if (!outcome.succeeded && bytes) {
        outcome.problems << QStringLiteral("a failed read left slot %1 in the cache").arg(slot);
    }
    checkUntouchedFlash(outcome);
    return outcome;
}

Outcome FaultRig::saveResources()
{
    Outcome outcome;
    ResourceMemory &memory = m_dock->resourceMemory();
    const QByteArray tableBefore = m_module->flashBytes(0, TableBytes);
    int slot = 4;
    while (memory.isSlot(slot) && !memory.entry(slot).isEmpty()) {
        ++slot;
    }
    const QByteArray image = pattern(15 * Sector, m_runs);
    if (!memory.setSlot(slot, 1, 1, image.size() / 2, 0, "Fault",
                        reinterpret_cast<const uint8_t *>(image.constData()), image.size())) {
        outcome.problems << QStringLiteral("no free slot for the new image");
        return outcome;
    }
    const int result = memory.save();
    outcome.succeeded = result == ResourceMemory::Saved;
    outcome.reported = !outcome.succeeded;
    outcome.shown << QStringLiteral("save result %1").arg(result);
    QVector<QPair<int, QByteArray>> expected = {{slot, image}};
    for (const SimSamples::Image &sample : SimSamples::All) {
        expected.append({sample.slot, SimSamples::pixels(sample)});
    }
    checkSavedFlash(outcome, tableBefore, expected, outcome.succeeded);
    // The new image goes above the samples: their bytes stay where the old table has them.
    for (const SimSamples::Image &sample : SimSamples::All) {
        const QByteArray entry = tableBefore.mid(sample.slot * 32, 32);
        if (m_module->flashBytes(le32(entry, 8), int(le32(entry, 12))) !=
            SimSamples::pixels(sample)) {
            outcome.problems
                << QStringLiteral("the sample of slot %1 was overwritten").arg(sample.slot);
        }
    }
    return outcome;
}

Outcome FaultRig::updateFirmware()
{
    Outcome outcome;
    constexpr uint16_t Updated = 0x0112;
    if (m_dock->isConnected()) {
        m_dock->closeUsb();
    }
    m_lineMark = m_fixture->lines().size();
    m_prompts->allowButton(QStringLiteral("critical"), QStringLiteral("Firmware"), Prompts::Ok);
    if (m_module->firmwareVersion() == Updated) {
        // Updated already: what is left is to connect to the new firmware.
        m_fixture->changes->clear();
        m_dock->scan();
        outcome.succeeded = m_fixture->waitReady(TableLimitMs + MarginMs);
        outcome.reported = !outcome.succeeded;
        return outcome;
    }
    // Only this update's connections count: the loader's never becomes ready.
    m_fixture->changes->clear();
    m_dock->scan();
    const auto failed = [this] {
        return hasRecord(QStringLiteral("critical"), QStringLiteral("Firmware"));
    };
    const auto restarted = [this] { return m_module->firmwareVersion() == Updated; };
    // The whole image goes over the link before the last exchange can wait its limit.
    waitFor([&] { return failed() || restarted(); }, 4 * (m_aim.limitMs + MarginMs));
    outcome.reported = failed();
    outcome.succeeded = restarted() && m_module->receivedImage() == testFirmwareImage(1);
    if (outcome.reported && !m_module->sentByProgram(RestartRequest).isEmpty()) {
        outcome.problems << QStringLiteral("the loader was restarted after a failed update");
    }
    if (restarted() && !outcome.succeeded) {
        outcome.problems << QStringLiteral("the module runs an image that is not the one sent");
    }
    if (outcome.succeeded) {
        // The module comes back with the new firmware and is connected again as soon as the
        // bus lists it, as usual.
        if (!m_fixture->waitReady(TableLimitMs + MarginMs)) {
            outcome.problems << QStringLiteral("the updated module does not connect");
        }
    }
    return outcome;
}

Outcome FaultRig::backup()
{
    Outcome outcome;
    const QString folder = m_disk.filePath(QStringLiteral("backup"));
    QDir().mkpath(folder);
    m_prompts->allowValue(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    // The second run replaces the files of the first.
    m_prompts->allowButton(QStringLiteral("question"), QStringLiteral("Backup"), Prompts::Yes);
    m_prompts->allowButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    m_prompts->allowButton(QStringLiteral("warning"), QStringLiteral("Backup"), Prompts::Ok);
    m_prompts->allowButton(QStringLiteral("warning"), QStringLiteral("Save"), Prompts::Ok);
    m_dock->saveAll();
    outcome.succeeded = hasRecord(QStringLiteral("information"), QStringLiteral("Backup"),
                                  QStringLiteral("Backup complete"));
    outcome.reported = hasRecord(QStringLiteral("warning"), QStringLiteral("Backup"));
    if (outcome.succeeded && hasLine(QStringLiteral("Resource read timeout"))) {
        outcome.problems << QStringLiteral("\"Backup complete\" after a slot failed");
    }
    // Every file there is whole and holds what the module holds.
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QString path = dir.filePath(name);
        const QRegularExpression file(QStringLiteral("^(preset|image)(\\d+)\\.(evp|evi)$"));
        const QRegularExpressionMatch match = file.match(name);
        if (!match.hasMatch()) {
            outcome.problems << QStringLiteral("a stray file %1").arg(name);
            continue;
        }
        const int number = match.captured(2).toInt();
        if (match.captured(1) == QLatin1String("preset")) {
            QByteArray stored = m_module->presetName(number - 1);
            stored = stored.left(stored.indexOf('\0') < 0 ? stored.size() : stored.indexOf('\0'));
            QSettings preset(path, QSettings::IniFormat);
            preset.beginGroup(QStringLiteral("view"));
            const bool hasView = !preset.childKeys().isEmpty();
            preset.endGroup();
            if (preset.status() != QSettings::NoError || stored.isEmpty() ||
                preset.value(QStringLiteral("global/name")).toString() !=
                    QString::fromLatin1(stored) ||
                !hasView) {
                outcome.problems << QStringLiteral("%1 is not whole").arg(name);
            }
            continue;
        }
        const QByteArray entry = m_module->flashBytes(uint32_t(number * 32), 32);
        ImageBackupFile image;
        if (image.read(path) != ImageBackupFile::ReadResult::Read || image.type != le16(entry, 0) ||
            image.data != m_module->flashBytes(le32(entry, 8), int(le32(entry, 12))) ||
            QFileInfo(path).size() != 4 + 2 * image.name.size() + 8 + 4 + image.data.size()) {
            outcome.problems << QStringLiteral("%1 is not whole").arg(name);
        }
    }
    if (outcome.succeeded) {
        for (const char *name :
             {"preset1.evp", "preset3.evp", "image1.evi", "image2.evi", "image3.evi"}) {
            if (!dir.exists(QLatin1String(name))) {
                outcome.problems << QStringLiteral("\"Backup complete\" without %1").arg(name);
            }
        }
    }
    checkUntouchedFlash(outcome);
    return outcome;
}

Outcome FaultRig::restore()
{
    Outcome outcome;
    const QString folder = m_disk.filePath(QStringLiteral("restore"));
    // Images unlike the module's, and no presets: restore empties every preset slot.
    const QByteArray first = pattern(50 * 60 * 2, 1);
    const QByteArray second = pattern(20 * 50 * 2, 2);
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        ImageBackupFile image;
        image.type = 1;
        image.name = QStringLiteral("First");
        image.width = 50;
        image.height = 60;
        image.data = first;
        image.write(folder + QStringLiteral("/image1.evi"));
        image.name = QStringLiteral("Second");
        image.width = 20;
        image.height = 50;
        image.data = second;
        image.write(folder + QStringLiteral("/image2.evi"));
    }
    m_prompts->allowValue(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    m_prompts->allowButton(QStringLiteral("question"), QStringLiteral("Restore"), Prompts::Yes);
    for (const char *kind : {"information", "warning", "critical"}) {
        m_prompts->allowButton(QLatin1String(kind), QStringLiteral("Restore"), Prompts::Ok);
    }
    // A restore whose save failed left its images in the model unsaved: the next one drops
    // them and reads the module's table again before it starts.
    m_prompts->allowButton(QStringLiteral("question"), QStringLiteral("Resources"),
                           Prompts::Discard);
    const QByteArray tableBefore = m_module->flashBytes(0, TableBytes);
    m_dock->loadAll();
    outcome.succeeded = hasRecord(QStringLiteral("information"), QStringLiteral("Restore"),
                                  QStringLiteral("Restore complete"));
    outcome.reported = hasRecord(QStringLiteral("critical"), QStringLiteral("Restore")) ||
                       hasRecord(QStringLiteral("warning"), QStringLiteral("Restore"));
    checkSavedFlash(outcome, tableBefore, {{1, first}, {2, second}, {3, QByteArray()}},
                    outcome.succeeded);
    if (outcome.succeeded) {
        for (int slot = 0; slot < m_module->presetSlotCount(); ++slot) {
            if (!m_module->presetName(slot).isNull()) {
                outcome.problems << QStringLiteral("preset slot %1 was not emptied").arg(slot);
            }
        }
    }
    return outcome;
}

Outcome FaultRig::snapshot()
{
    Outcome outcome;
    const QString path = m_disk.filePath(QStringLiteral("screen.png"));
    QFile::remove(path);
    m_prompts->allowValue(QStringLiteral("save"), QStringLiteral("Save Image"), path);
    m_prompts->allowButton(QStringLiteral("critical"), QStringLiteral("Snapshot"), Prompts::Ok);
    m_dock->snapshot();
    outcome.reported = hasRecord(QStringLiteral("critical"), QStringLiteral("Snapshot"));
    outcome.succeeded = QFile::exists(path);
    if (outcome.succeeded) {
        const QImage picture(path);
        if (picture.size() != QSize(320, 240) || wordsOf(picture) != m_module->screen()) {
            outcome.problems << QStringLiteral("the saved picture is not the module's screen");
        }
    }
    checkUntouchedFlash(outcome);
    return outcome;
}

Outcome FaultRig::features()
{
    Outcome outcome;
    const QByteArray before = m_module->eepromBytes(FeatureRecord, 16);
    m_dialogShown = false;
    m_prompts->allowDialog(QStringLiteral("Features"), [this](QDialog *dialog) {
        m_dialogShown = true;
        if (m_job == Job::FeaturesWrite && m_fault != Fault::None && !m_linkArmed) {
            armLink();
            m_sinceInjected.start();
            QTest::qWait(20); // long enough for the receive thread's next read
        }
        auto *box = dialog->findChild<QSpinBox *>(QStringLiteral("nameTimeBox"));
        m_newValue = (box->value() + 1) % 250;
        box->setValue(m_newValue);
        dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        return dialog->result();
    });
    m_prompts->allowButton(QStringLiteral("critical"), QStringLiteral("Features"), Prompts::Ok);
    m_dock->openFeatures();
    outcome.reported = hasRecord(QStringLiteral("critical"), QStringLiteral("Features"));
    outcome.succeeded = m_dialogShown && !outcome.reported;
    // One record of 16 bytes is one message: the EEPROM holds the old or the written one.
    const QByteArray after = m_module->eepromBytes(FeatureRecord, 16);
    const QVector<QByteArray> writes = m_module->sentByProgram(0x000D);
    const QByteArray written = writes.isEmpty() ? QByteArray() : writes.last().mid(8, 16);
    if (after != before && after != written) {
        outcome.problems << QStringLiteral("the feature record is neither old nor new");
    }
    if (outcome.succeeded && (after != written || uchar(after[9]) != m_newValue)) {
        outcome.problems << QStringLiteral("written without the change");
    }
    checkUntouchedFlash(outcome);
    return outcome;
}

Outcome FaultRig::presetList()
{
    Outcome outcome;
    m_dialogShown = false;
    m_listComplete = false;
    m_listProblems.clear();
    m_prompts->allowDialog(QStringLiteral("Presets"), [this](QDialog *dialog) {
        m_dialogShown = true;
        auto *list = qobject_cast<PresetsManager *>(dialog);
        [[maybe_unused]] const bool done = QTest::qWaitFor(
            [&] { return list->listComplete() || !m_dock->isConnected(); }, m_aim.limitMs);
        m_listComplete = list->listComplete() && m_dock->isConnected();
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("slotsTree"));
        auto *load = dialog->findChild<QPushButton *>(QStringLiteral("loadButton"));
        for (int row = 0; row < list->slotCount(); ++row) {
            QByteArray stored = m_module->presetName(row);
            stored = stored.left(stored.indexOf('\0') < 0 ? stored.size() : stored.indexOf('\0'));
            if (list->slotKnown(row) && list->slotName(row) != QString::fromLatin1(stored)) {
                m_listProblems << QStringLiteral("row %1 shows another slot's name").arg(row);
            }
            tree->setCurrentItem(tree->topLevelItem(row));
            if (!list->slotKnown(row) && load->isEnabled()) {
                m_listProblems << QStringLiteral("row %1 offers a preset it never saw").arg(row);
            }
        }
        return int(QDialog::Rejected);
    });
    m_dock->openPresets();
    outcome.problems = m_listProblems;
    outcome.succeeded = m_dialogShown && m_listComplete;
    outcome.reported = !outcome.succeeded; // rows left blank, or the connection's end
    checkUntouchedFlash(outcome);
    return outcome;
}

} // namespace

class TestFaultMatrix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void matrix_data();
    void matrix();

private:
    std::unique_ptr<QTemporaryDir> m_firmware;
};

void TestFaultMatrix::initTestCase()
{
    m_firmware = std::make_unique<QTemporaryDir>();
    FirmwareImages::setFolder(m_firmware->path());
    for (int orientation : {FirmwareImages::EncoderLeft, FirmwareImages::EncoderRight}) {
        QFile file(FirmwareImages::path(orientation));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(testFirmwareImage(orientation + 1)) == FirmwareImages::ImageSize);
    }
}

void TestFaultMatrix::cleanupTestCase()
{
    FirmwareImages::setFolder(QString());
}

// Every fault reaches every job, so no row is left out: the update's replies come on the
// exchange that asked for them, but a reply later than that exchange's 2 s is a fault the
// update must survive like any other, and a stall or stray message meets its exchange too.
void TestFaultMatrix::matrix_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("fault");
    for (int job = int(Job::Enumeration); job <= int(Job::PresetList); ++job) {
        for (int fault = int(Fault::None); fault <= int(Fault::FailIn); ++fault) {
            QTest::addRow("%s: %s", aimOf(Job(job)).name, faultName(Fault(fault))) << job << fault;
        }
    }
}

void TestFaultMatrix::matrix()
{
    QFETCH(int, job);
    QFETCH(int, fault);
    const Aim aim = aimOf(Job(job));
    FaultRig rig(Job(job), m_firmware->path());
    QVERIFY(rig.prepare());

    rig.arm(Fault(fault));
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = rig.run();
    const qint64 took = clock.elapsed();
    rig.disarm();

    const QByteArray seen = outcome.shown.join(QLatin1Char('\n')).toUtf8();
    QVERIFY2(took <= aim.limitMs + MarginMs,
             qPrintable(QStringLiteral("took %1 ms\n").arg(took) + seen));
    QVERIFY2(outcome.problems.isEmpty(),
             qPrintable(outcome.problems.join(QLatin1Char('\n')) + QLatin1Char('\n') + seen));
    // Told of a failure exactly when it failed: never a success box after a failure.
    QVERIFY2(outcome.succeeded != outcome.reported,
             qPrintable(QStringLiteral("succeeded %1, failure told %2\n")
                            .arg(outcome.succeeded)
                            .arg(outcome.reported) +
                        seen));
    if (Fault(fault) == Fault::None) {
        QVERIFY2(outcome.succeeded, seen.constData());
    }
    if (alwaysFails(Fault(fault))) {
        QVERIFY2(!outcome.succeeded, "the fault never reached the job\n" + seen);
    }

    // The module is usable again: connected anew where the fault cost the connection.
    QVERIFY(rig.reconnect());
    const Outcome again = rig.run();
    const QByteArray seenAgain = again.shown.join(QLatin1Char('\n')).toUtf8();
    QVERIFY2(again.problems.isEmpty(),
             qPrintable(again.problems.join(QLatin1Char('\n')) + QLatin1Char('\n') + seenAgain));
    QVERIFY2(again.succeeded, seenAgain.constData());
}

QTEST_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
