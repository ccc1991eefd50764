// What the program costs connected and idle, and during a wait with no answer, on the real
// libusb with an emulated module (umockdev): wakeups a second and the share of a core of
// the program's own threads, and how long the receive thread takes to stop.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "bench/benchtable.h"
#include "bench/threadwakeups.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "link/libusbbus.h"
#include "tests/support/scriptedprompts.h"
#include "tests/usb/usbtestbed.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace
{

constexpr int IdleMs = 10000;
constexpr int WaitMs = 1000;
// The goals: at most 2 wakeups a second and under 0.1 % of a core idle, under 0.5 % of a
// core for a 1 s wait, and the receive thread stopped within 50 ms.
constexpr double IdleWakeupsGoal = 2;
constexpr double IdleShareGoal = 0.1;
constexpr double WaitShareGoal = 0.5;
constexpr double StopGoalMs = 50;

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        idleFor(10);
    }
    return done();
}

QString costLine(const ThreadCost &cost, double ms)
{
    return QStringLiteral("%1 wakeups/s, CPU %2 %")
        .arg(cost.wakeups * 1000.0 / ms, 0, 'f', 1)
        .arg(cost.cpuSeconds * 1e5 / ms, 0, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ScriptedPrompts unscripted;

    UsbTestbed testbed;
    if (!testbed.isMocked() || !testbed.error().isEmpty()) {
        std::printf("bench_idle_libusb: needs umockdev's preload (make bench sets it): %s\n",
                    qPrintable(testbed.error()));
        return 1;
    }
    // The test bed's threads stand for the kernel and the module: they are not counted.
    QSet<int> testbedThreads = threadIds();
    testbedThreads.remove(int(QCoreApplication::applicationPid()));

    LibusbBus bus;
    auto window = std::make_unique<MainWindow>(&bus);
    window->show();
    UsbDock *dock = window->usbDock();
    QElapsedTimer ready;
    QObject::connect(dock, &UsbDock::connectionChanged, window.get(), [&](bool connected) {
        if (connected) {
            ready.start();
        }
    });
    // The editor shows the module's values: the deferred reload after the connection became
    // ready has run, and the module is free again.
    const auto editorShown = [&] {
        return window->hostView() && ready.isValid() && ready.elapsed() >= 500 &&
               !dock->operationGate()->isBusy();
    };
    if (!runUntil(editorShown, 20000)) {
        std::printf("bench_idle_libusb: the editor was not shown\n");
        return 1;
    }
    idleFor(1000);

    BenchTable table;
    ThreadCost before = ThreadCost::now(testbedThreads);
    QElapsedTimer clock;
    clock.start();
    idleFor(IdleMs);
    double ms = clock.nsecsElapsed() / 1e6;
    ThreadCost cost = ThreadCost::now(testbedThreads) - before;
    table.add({QStringLiteral("idle connected, libusb"), costLine(cost, ms),
               QStringLiteral("%1 wakeups/s, CPU %2 %").arg(IdleWakeupsGoal).arg(IdleShareGoal),
               cost.wakeups * 1000.0 / ms / IdleWakeupsGoal,
               QStringLiteral("over %1 s").arg(IdleMs / 1000)});

    before = ThreadCost::now(testbedThreads);
    clock.start();
    waitUntil([] { return false; }, WaitMs, 1);
    ms = clock.nsecsElapsed() / 1e6;
    cost = ThreadCost::now(testbedThreads) - before;
    table.add({QStringLiteral("1 s wait, no answer, libusb"), costLine(cost, ms),
               QStringLiteral("CPU %1 %").arg(WaitShareGoal),
               cost.cpuSeconds * 1e5 / ms / WaitShareGoal,
               QStringLiteral("%1 ms").arg(ms, 0, 'f', 0)});

    clock.start();
    dock->closeUsb();
    ms = clock.nsecsElapsed() / 1e6;
    table.addTimed(QStringLiteral("receive thread stop, libusb"), ms, StopGoalMs, 0,
                   QStringLiteral("the goal: within %1 ms").arg(StopGoalMs));
    table.print();
    return 0;
}
