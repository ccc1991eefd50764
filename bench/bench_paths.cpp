// The program's main paths on a virtual module that keeps the real module's pace, each next
// to its floor, what the protocol needs for the path (see BenchTable::Needs), and the time
// the program's own fixed timers took. Prints one table, then one line per row for scripts.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "bench/benchloop.h"
#include "bench/benchscreen.h"
#include "bench/benchtable.h"
#include "bench/threadwakeups.h"
#include "core/fixedtimers.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "diagnostics/screenframes.h"
#include "firmware/firmwareimages.h"
#include "params/hostentry.h"
#include "presets/presetstore.h"
#include "resources/resourcememory.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace
{

constexpr int ReadRequestMax = 4096; // the most one resource read request asks for
constexpr int ReadPiece = 56;        // the module answers a read in pieces of this
constexpr int FlashRecord = 56;      // the most a flash data message programs
constexpr int FirmwareChunk = 60;    // the most a firmware chunk message carries

int64_t piecesOf(int64_t bytes, int piece)
{
    return (bytes + piece - 1) / piece;
}

// A read of bytes from the resource flash: its requests and the pieces that answer them.
BenchTable::Needs resourceRead(int64_t bytes)
{
    BenchTable::Needs needs;
    needs.outMessages = piecesOf(bytes, ReadRequestMax);
    needs.inMessages = piecesOf(bytes, ReadPiece);
    return needs;
}

// Writing bytes to the resource flash from a sector boundary: the erases and the records,
// each answered, and the module's time for both.
BenchTable::Needs resourceWrite(int64_t bytes)
{
    const int64_t sectors = piecesOf(bytes, SimPace::SectorSize);
    BenchTable::Needs needs;
    needs.exchange(sectors + piecesOf(bytes, FlashRecord));
    needs.workMs = (sectors * SimPace::SectorEraseUs +
                    double(SimPace::PageProgramUs) * bytes / SimPace::PageSize) /
                   1000.0;
    return needs;
}

// The values of a host, each asked for and answered.
int parametersOf(const UsbDock *dock, int host)
{
    const HostEntry *entry = dock->host(host);
    return entry ? entry->size() : 0;
}

// What a start needs, from what the module holds: the version, the configuration count,
// every configuration's info and every parameter's definition, four rounds one after the
// other; beside them the slot table's header and the table, read in requests of the most
// bytes one may ask for, two rounds that need the version first.
BenchTable::Needs startNeeds(UsbDock *dock)
{
    BenchTable::Needs needs;
    needs.exchange(1, 1).exchange(1, 1).exchange(dock->hostCount(), 1);
    int parameters = 0;
    for (int host = 0; host < dock->hostCount(); ++host) {
        parameters += parametersOf(dock, host);
    }
    needs.exchange(parameters, 1);
    needs.exchange(1);
    needs += resourceRead(int64_t(dock->resourceMemory().count()) * ResourceMemory::EntrySize);
    return needs;
}

// Reading the values of the global host and then of the view host it selects.
BenchTable::Needs viewValuesNeeds(const UsbDock *dock)
{
    BenchTable::Needs needs;
    needs.exchange(parametersOf(dock, 0), 1);
    needs.exchange(parametersOf(dock, dock->activeViewHost()), 1);
    return needs;
}

double timersSince(qint64 before)
{
    return double(FixedTimers::spentMs() - before);
}

// The event loop alone, as when nobody does anything.
void idleFor(int ms)
{
    QEventLoop loop;
    // A coarse timer may be off by 5 %, which would shift the interval that the idle figures are
    // measured over.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// CPU time used by all threads of the process together, not wall time. Two readings are subtracted
// and divided by the elapsed time to get the share of one core.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

VirtualOrvane::Setup pacedSetup()
{
    VirtualOrvane::Setup setup;
    setup.paced = true;
    return setup;
}

// A paced module on a bus, and the main window once it is opened.
struct Session {
    // bus is declared before module and therefore built first, which plugIn() needs. The module is
    // thus on the bus before any window exists.
    explicit Session(const VirtualOrvane::Setup &setup = pacedSetup())
        : module(bus.plugIn(setup))
    {
    }
    // The window goes while the other members still live: its connection writes to ready, which is
    // declared last and would otherwise be destroyed before it.
    ~Session() { window.reset(); }

    UsbDock *dock() const { return window->usbDock(); }
    void open()
    {
        window = std::make_unique<MainWindow>(&bus);
        QObject::connect(window->usbDock(), &UsbDock::connectionChanged, window.get(),
                         [this](bool connected) {
                             if (connected) {
                                 ready.start();
                             }
                         });
        window->show();
    }
    // The editor is shown with the module's values, and the module is free again.
    bool editorShown() const
    {
        return window->hostView() && ready.isValid() &&
               !window->usbDock()->operationGate()->isBusy();
    }
    // Shown, and the window's first painting over, so that it does not fall into the path
    // measured next.
    bool openReady()
    {
        open();
        const bool shown = runUntil([this] { return editorShown(); }, 20000);
        idleFor(100);
        return shown;
    }
    SimPace::Counters counters() const { return module->paceCounters(); }

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    std::unique_ptr<MainWindow> window;
    QElapsedTimer ready;
};

void start(BenchTable &table)
{
    {
        // Unmeasured: the first window of the process pays Qt's one-time work (fonts, style).
        Session warmUp;
        warmUp.openReady();
    }
    Session s;
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    s.open();
    if (!runUntil([&] { return s.editorShown(); }, 20000)) {
        std::printf("start: no editor was shown\n");
    }
    const double ms = msSince(clock);
    table.addTimed("start -> editor", ms, startNeeds(s.dock()), timersSince(timers));
}

// Where the bus reports no arrivals, the program looks for the module's return itself.
void firmwareUpdate(BenchTable &table, bool hotplug)
{
    QTemporaryDir folder;
    FirmwareImages::setFolder(folder.path());
    VirtualOrvane::Setup setup = pacedSetup();
    setup.firmwareVersion = 0x0100;
    setup.leftImage = testFirmwareImage(1);
    setup.rightImage = testFirmwareImage(2);
    for (int side : {int(FirmwareImages::EncoderLeft), int(FirmwareImages::EncoderRight)}) {
        QFile file(FirmwareImages::path(side));
        file.open(QIODevice::WriteOnly);
        file.write(side == FirmwareImages::EncoderLeft ? setup.leftImage : setup.rightImage);
    }
    const QString title = QStringLiteral("Firmware");
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), title, Prompts::Yes);
    prompts.expectItem(title, QStringLiteral("Encoder on the Left"));
    prompts.expectButton(QStringLiteral("information"), title, Prompts::Ok);
    Session s(setup);
    s.bus.setHotplugSupported(hotplug);
    s.module->holdDisplay(true);
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    s.open();
    runUntil([&] { return s.module->firmwareVersion() == 0x0112 && s.editorShown(); }, 60000);
    const double ms = msSince(clock);
    FirmwareImages::setFolder(QString());
    // The old firmware's version and the loader's; every chunk is a request the loader
    // answers before the next, every sector write its erase and programming; the module is
    // away twice, into the loader and out of it; then the start on the new firmware.
    const int sectors = FirmwareImages::SectorCount;
    const int chunks = sectors * int(piecesOf(FirmwareImages::SectorSize, FirmwareChunk));
    BenchTable::Needs needs;
    needs.exchange(1, 1).exchange(1, 1).exchange(chunks, chunks).exchange(sectors);
    needs.workMs = sectors *
                   (SimPace::SectorEraseUs + double(SimPace::PageProgramUs) *
                                                 FirmwareImages::SectorSize / SimPace::PageSize) /
                   1000.0;
    needs.awayMs = 2 * setup.restartDelayMs;
    needs += startNeeds(s.dock());
    table.addTimed(hotplug ? "firmware update old -> editor" : "firmware old -> editor, no hotplug",
                   ms, needs, timersSince(timers));
}

void readAllSlots(BenchTable &table)
{
    Session s;
    s.openReady();
    ResourceMemory &memory = s.dock()->resourceMemory();
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    int read = 0;
    BenchTable::Needs needs;
    needs.rounds = 1;
    for (int slot = 1; slot < memory.count(); ++slot) {
        if (memory.entry(slot).type != 0 && memory.readSlot(slot)) {
            ++read;
            needs += resourceRead(memory.entry(slot).size);
        }
    }
    const double ms = msSince(clock);
    table.addTimed("read all slots", ms, needs, timersSince(timers),
                   QStringLiteral("%1 slots").arg(read));
}

void saveImages(BenchTable &table)
{
    Session s;
    s.openReady();
    ResourceMemory &memory = s.dock()->resourceMemory();
    constexpr int Images = 20;
    constexpr int ImageBytes = 20 * 1024;
    for (int i = 0; i < Images; ++i) {
        QByteArray image(ImageBytes, char(i));
        memory.setSlot(10 + i, 1, 1, ImageBytes / 2, 0, QByteArray("Bench"),
                       reinterpret_cast<const uint8_t *>(image.constData()), image.size());
    }
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    const int result = memory.save();
    const double ms = msSince(clock);
    // The images and the table, each from a sector boundary, and the last answer awaited.
    BenchTable::Needs needs = resourceWrite(int64_t(memory.count()) * ResourceMemory::EntrySize);
    for (int i = 0; i < Images; ++i) {
        needs += resourceWrite(ImageBytes);
    }
    needs.rounds = 1;
    table.addTimed(
        "save 20 images of 20 KB", ms, needs, timersSince(timers),
        QStringLiteral("erase 45 ms/4 KB, program 0.7 ms/256 B%1")
            .arg(result == ResourceMemory::Saved ? QString() : QStringLiteral(", FAILED")));
}

// A backup into folder or a restore from it, its question answered Yes.
double backupOrRestore(Session &s, bool restore, const QString &folder)
{
    ScriptedPrompts prompts;
    const QString title = restore ? QStringLiteral("Restore") : QStringLiteral("Backup");
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder);
    prompts.allowButton(QStringLiteral("question"), title, Prompts::Yes);
    prompts.expectButton(QStringLiteral("information"), title, Prompts::Ok);
    QElapsedTimer clock;
    clock.start();
    // The clock is read as soon as the call returns, so the time includes the scripted prompts as
    // well as the work itself.
    restore ? s.dock()->loadAll() : s.dock()->saveAll();
    const double ms = msSince(clock);
    // A prompt that did not go as scripted is only printed; the time is still returned and the row
    // still added.
    if (!prompts.problems().isEmpty()) {
        std::printf("%s: %s\n", qPrintable(title), qPrintable(prompts.problems().join("; ")));
    }
    return ms;
}

// What a backup needs: the preset list, and every value the user has, read beside it, so
// that they can be put back; for each used preset its load and then the values of the
// global host and of the view host it selects; the images read; at the end every value
// the user had sent back, unanswered.
BenchTable::Needs backupNeeds(const Session &s)
{
    BenchTable::Needs needs;
    const int slotCount = s.module->presetSlotCount();
    int values = 0;
    for (int host = 0; host < s.dock()->hostCount(); ++host) {
        values += parametersOf(s.dock(), host);
    }
    needs.exchange(slotCount + values, 1);
    needs.outMessages += values;
    for (int slot = 0; slot < slotCount; ++slot) {
        const int view = s.module->presetViewType(slot);
        if (view >= 0) {
            needs.exchange(1, 1);
            needs.exchange(parametersOf(s.dock(), 0), 1);
            needs.exchange(parametersOf(s.dock(), view + 1), 1);
        }
    }
    const ResourceMemory &memory = s.dock()->resourceMemory();
    for (int slot = 1; slot < memory.count(); ++slot) {
        if (!memory.entry(slot).isEmpty()) {
            needs += resourceRead(memory.entry(slot).size);
        }
    }
    ++needs.rounds;
    return needs;
}

// What a restore needs: each preset's values sent and its store answered, or its slot erased;
// the module takes them one after the other, so they need not wait for each other's answer;
// the images and the table written, the last answer awaited. The stores go beside the flash
// work.
BenchTable::Needs restoreNeeds(const Session &s, const QString &folder)
{
    BenchTable::Needs needs;
    const int slotCount = s.module->presetSlotCount();
    for (int slot = 0; slot < slotCount; ++slot) {
        const int view = s.module->presetViewType(slot);
        if (view >= 0 &&
            QFileInfo::exists(QStringLiteral("%1/preset%2.evp").arg(folder).arg(slot + 1))) {
            needs.outMessages += parametersOf(s.dock(), 0) + parametersOf(s.dock(), view + 1);
        }
        needs.exchange(1);
    }
    const ResourceMemory &memory = s.dock()->resourceMemory();
    needs += resourceWrite(int64_t(memory.count()) * ResourceMemory::EntrySize);
    for (int slot = 1; slot < memory.count(); ++slot) {
        if (!memory.entry(slot).isEmpty()) {
            needs += resourceWrite(memory.entry(slot).size);
        }
    }
    needs.rounds = 2;
    return needs;
}

void backupAndRestore(BenchTable &table)
{
    QTemporaryDir folder;
    {
        Session s;
        s.openReady();
        const qint64 timers = FixedTimers::spentMs();
        const double ms = backupOrRestore(s, false, folder.path());
        table.addTimed("backup", ms, backupNeeds(s), timersSince(timers));
    }
    Session s;
    s.openReady();
    const qint64 timers = FixedTimers::spentMs();
    const double ms = backupOrRestore(s, true, folder.path());
    table.addTimed("restore", ms, restoreNeeds(s, folder.path()), timersSince(timers));
}

void snapshot(BenchTable &table)
{
    QTemporaryDir folder;
    Session s;
    s.openReady();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Image"),
                       folder.filePath(QStringLiteral("snapshot.png")));
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    s.dock()->snapshot();
    const double ms = msSince(clock);
    BenchTable::Needs needs;
    needs.outMessages = 1;
    needs.inMessages = ScreenFrames::Chunks;
    needs.rounds = 1;
    table.addTimed("snapshot", ms, needs, timersSince(timers));
}

void presetLoad(BenchTable &table)
{
    Session s;
    s.openReady();
    const int requests = s.module->sentByProgram(0x0012).size();
    const int expected =
        s.dock()->host(0)->size() + s.dock()->host(s.dock()->activeViewHost())->size();
    const qint64 timers = FixedTimers::spentMs();
    QElapsedTimer clock;
    clock.start();
    s.dock()->module()->sendPresetLoadRequest(0);
    runUntil(
        [&] {
            return s.module->sentByProgram(0x0012).size() >= requests + expected &&
                   !s.dock()->operationGate()->isBusy();
        },
        10000);
    const double ms = msSince(clock);
    // The load answered, then the values of the global host and of the view it selects.
    BenchTable::Needs needs;
    needs.exchange(1, 1);
    needs += viewValuesNeeds(s.dock());
    table.addTimed("preset load -> editor", ms, needs, timersSince(timers));
}

QByteArray valueMessage(int host, int place, uint16_t value)
{
    QByteArray bytes(8, '\0');
    // Four 16-bit words, each sent low byte first: host 5, place 2 and value 0xFFFF become 13 00
    // 05 00 02 00 FF FF.
    const uint16_t words[] = {0x0013, uint16_t(host), uint16_t(place), value};
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = char(words[i] & 0xFF);
        bytes[2 * i + 1] = char(words[i] >> 8);
    }
    return bytes;
}

void valueBurst(BenchTable &table)
{
    constexpr int Burst = 10000;
    Session s;
    s.openReady();
    UsbDock *dock = s.dock();
    const int host = dock->activeViewHost();
    const int place = firstColourPlace(dock->host(host));
    int applied = 0;
    QObject::connect(dock, &UsbDock::parameterChanged, dock,
                     [&](int h, int) { applied += h == host ? 1 : 0; });
    const int sentBefore = s.module->sentByProgram(0x0013).size();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Burst; ++i) {
        s.module->queueMessage(valueMessage(host, place, (i & 1) ? 0xFFFF : 0x0000));
    }
    runUntil([&] { return applied >= Burst; }, 30000);
    const double seconds = msSince(clock) / 1000;
    idleFor(200); // anything still on its way shows up now
    const int sentBack = s.module->sentByProgram(0x0013).size() - sentBefore;
    const double rate = applied / seconds;
    const double floorRate = 1000.0 * SimPace::FramePackets; // one value a packet
    table.add({"10,000 module values, editor shown", QString::asprintf("%.0f values/s", rate),
               QString::asprintf("%.0f values/s", floorRate), floorRate / rate,
               QStringLiteral("link; %1 lost, %2 sent back").arg(Burst - applied).arg(sentBack)});
}

void waitWithoutAnswer(BenchTable &table)
{
    Session s;
    s.openReady();
    const double cpu = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    waitUntil([] { return false; }, 1000, 30);
    const double ms = msSince(clock);
    const double share = (cpuSeconds() - cpu) * 1000 / ms;
    table.addTimed("1 s wait, no answer", ms, 1000, 0,
                   QStringLiteral("its limit 1000 ms; CPU %1 %").arg(share * 100, 0, 'f', 2));
}

void idleConnected(BenchTable &table)
{
    Session s;
    s.openReady();
    idleFor(200);
    constexpr int IdleMs = 3000;
    const ThreadCost before = ThreadCost::now();
    QElapsedTimer clock;
    clock.start();
    idleFor(IdleMs);
    const double ms = msSince(clock);
    const ThreadCost cost = ThreadCost::now() - before;
    const double wakeups = cost.wakeups * 1000.0 / ms;
    const double share = cost.cpuSeconds * 1000 / ms;
    table.addTimed("idle connected", ms, IdleMs, 0,
                   QStringLiteral("3000 ms; %1 wakeups/s, CPU %2 %")
                       .arg(wakeups, 0, 'f', 1)
                       .arg(share * 100, 0, 'f', 2));
}

void liveScreen(BenchTable &table)
{
    Session s;
    s.openReady();
    // The window and the module still belong to s, which has to outlive this call.
    addLiveScreenRows(table, s.window.get(), s.module);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    // Anything the paths do not script is answered No, never by a real box.
    ScriptedPrompts unscripted;
    BenchTable table;
    start(table);
    firmwareUpdate(table, true);
    firmwareUpdate(table, false);
    readAllSlots(table);
    saveImages(table);
    backupAndRestore(table);
    snapshot(table);
    presetLoad(table);
    valueBurst(table);
    waitWithoutAnswer(table);
    idleConnected(table);
    liveScreen(table);
    table.print();
    return 0;
}
