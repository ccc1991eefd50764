// The program's main paths on a virtual module that keeps the real module's pace, each next
// to its floor (see BenchTable::floorMs). Prints one table, then one line per row for
// scripts.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "bench/benchloop.h"
#include "bench/benchscreen.h"
#include "bench/benchtable.h"
#include "bench/threadwakeups.h"
#include "core/operationgate.h"
#include "core/waiter.h"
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
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace
{

// The program's fixed timers on these paths.
constexpr double DeferredReloadMs = 100;    // the reload after the connection is ready
constexpr double ReloadAfterPresetMs = 200; // the reload after a preset was loaded
constexpr double PresetSettleMs = 200;      // a backup's pause after loading each preset
constexpr double RestartMs = 300;           // the module's time away after a restart request
// Requests at start whose answers the next ones depend on: version, configuration count,
// configuration info, parameter definitions, table header, table entries; and the deferred
// reload's two rounds (global host, active host).
constexpr int StartRoundTrips = 6 + 2;

// The event loop alone, as when nobody does anything.
void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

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
    explicit Session(const VirtualOrvane::Setup &setup = pacedSetup())
        : module(bus.plugIn(setup))
    {
    }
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
    // The editor is shown with the module's values: the deferred reload after the
    // connection became ready has run and the module is free again.
    bool editorShown() const
    {
        return window->hostView() && ready.isValid() && ready.elapsed() >= DeferredReloadMs &&
               !window->usbDock()->operationGate()->isBusy();
    }
    bool openReady()
    {
        open();
        return runUntil([this] { return editorShown(); }, 20000);
    }
    SimPace::Counters counters() const { return module->paceCounters(); }

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    std::unique_ptr<MainWindow> window;
    QElapsedTimer ready;
};

void start(BenchTable &table)
{
    Session s;
    QElapsedTimer clock;
    clock.start();
    s.open();
    if (!runUntil([&] { return s.editorShown(); }, 20000)) {
        std::printf("start: no editor was shown\n");
    }
    const double ms = msSince(clock);
    table.addTimed(
        "start -> editor", ms, BenchTable::floorMs(s.counters(), StartRoundTrips, DeferredReloadMs),
        QStringLiteral("link, %1 round trips, DeferredReload 100 ms").arg(StartRoundTrips));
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
    QElapsedTimer clock;
    clock.start();
    s.open();
    runUntil([&] { return s.module->firmwareVersion() == 0x0112 && s.editorShown(); }, 60000);
    const double ms = msSince(clock);
    FirmwareImages::setFolder(QString());
    // Every chunk and sector write is a request the loader answers before the next; the
    // old firmware's start, and the start after the update.
    const int roundTrips =
        s.module->firmwareChunks() + s.module->sectorWrites() + 2 * StartRoundTrips;
    table.addTimed(hotplug ? "firmware update old -> editor" : "firmware old -> editor, no hotplug",
                   ms,
                   BenchTable::floorMs(s.counters(), roundTrips, 2 * RestartMs + DeferredReloadMs),
                   QStringLiteral("link or flash, %1 round trips, 2 x Restart 300 ms, "
                                  "DeferredReload 100 ms")
                       .arg(roundTrips));
}

void readAllSlots(BenchTable &table)
{
    Session s;
    s.openReady();
    ResourceMemory &memory = s.dock()->resourceMemory();
    const SimPace::Counters before = s.counters();
    QElapsedTimer clock;
    clock.start();
    int read = 0;
    for (int slot = 1; slot < memory.count(); ++slot) {
        if (memory.entry(slot).type != 0 && memory.readSlot(slot)) {
            ++read;
        }
    }
    const double ms = msSince(clock);
    table.addTimed("read all slots", ms,
                   BenchTable::floorMs(BenchTable::difference(s.counters(), before), 1, 0),
                   QStringLiteral("link (%1 slots), 1 round trip").arg(read));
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
    const SimPace::Counters before = s.counters();
    QElapsedTimer clock;
    clock.start();
    const int result = memory.save();
    const double ms = msSince(clock);
    const SimPace::Counters moved = BenchTable::difference(s.counters(), before);
    table.addTimed(
        "save 20 images of 20 KB", ms, BenchTable::floorMs(moved, 1, 0),
        QStringLiteral("flash %1 ms (erase 45 ms/4 KB, program 0.7 ms/256 B), "
                       "1 round trip%2")
            .arg(moved.workUs / 1000.0, 0, 'f', 0)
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
    restore ? s.dock()->loadAll() : s.dock()->saveAll();
    const double ms = msSince(clock);
    if (!prompts.problems().isEmpty()) {
        std::printf("%s: %s\n", qPrintable(title), qPrintable(prompts.problems().join("; ")));
    }
    return ms;
}

void backupAndRestore(BenchTable &table)
{
    QTemporaryDir folder;
    int presets = 0;
    {
        Session s;
        s.openReady();
        for (int slot = 0; slot < s.module->presetSlotCount(); ++slot) {
            presets += s.module->presetViewType(slot) >= 0 ? 1 : 0;
        }
        const SimPace::Counters before = s.counters();
        const double ms = backupOrRestore(s, false, folder.path());
        // The preset list, the images; each preset's load and the reload of its values (two
        // rounds); the reload once the module's own state is back.
        const int roundTrips = 2 + 3 * presets + 2;
        table.addTimed("backup", ms,
                       BenchTable::floorMs(BenchTable::difference(s.counters(), before), roundTrips,
                                           presets * PresetSettleMs),
                       QStringLiteral("link, %1 round trips, %2 x PresetSettle 200 ms")
                           .arg(roundTrips)
                           .arg(presets));
    }
    Session s;
    s.openReady();
    const SimPace::Counters before = s.counters();
    const double ms = backupOrRestore(s, true, folder.path());
    // Each preset is loaded, stored and answered in turn, and the images are saved.
    table.addTimed(
        "restore", ms,
        BenchTable::floorMs(BenchTable::difference(s.counters(), before), 2 * presets + 2, 0),
        QStringLiteral("link or flash, %1 round trips").arg(2 * presets + 2));
}

void snapshot(BenchTable &table)
{
    QTemporaryDir folder;
    Session s;
    s.openReady();
    ScriptedPrompts prompts;
    prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Image"),
                       folder.filePath(QStringLiteral("snapshot.png")));
    const SimPace::Counters before = s.counters();
    QElapsedTimer clock;
    clock.start();
    s.dock()->snapshot();
    const double ms = msSince(clock);
    table.addTimed("snapshot", ms,
                   BenchTable::floorMs(BenchTable::difference(s.counters(), before), 1, 0),
                   QStringLiteral("link, 1 round trip"));
}

void presetLoad(BenchTable &table)
{
    Session s;
    s.openReady();
    const int requests = s.module->sentByProgram(0x0012).size();
    const int expected =
        s.dock()->host(0)->size() + s.dock()->host(s.dock()->activeViewHost())->size();
    const SimPace::Counters before = s.counters();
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
    table.addTimed(
        "preset load -> editor", ms,
        BenchTable::floorMs(BenchTable::difference(s.counters(), before), 3, ReloadAfterPresetMs),
        QStringLiteral("link, 3 round trips, ReloadAfterLoad 200 ms"));
}

QByteArray valueMessage(int host, int place, uint16_t value)
{
    QByteArray bytes(8, '\0');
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
    table.addTimed("1 s wait, no answer", ms, 1000,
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
    table.addTimed("idle connected", ms, IdleMs,
                   QStringLiteral("3000 ms; %1 wakeups/s, CPU %2 %")
                       .arg(wakeups, 0, 'f', 1)
                       .arg(share * 100, 0, 'f', 2));
}

void liveScreen(BenchTable &table)
{
    Session s;
    s.openReady();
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
