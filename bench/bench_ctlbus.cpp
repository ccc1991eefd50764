// meterdeckctl through the program that owns the module, on a session bus of its own (run it
// under dbus-run-session): a get of one value as a whole process next to the process that
// only prints its version, and a set from the call to its arrival at the paced virtual module.
#include "bench/benchtable.h"
#include "bus/busnames.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "device/module.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include "moduleproxy.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{

constexpr int Runs = 15;
// The reload the module does once the connection is ready.
constexpr int DeferredReloadMs = 100;
constexpr int Sets = 50;

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The window's side: the paced virtual module, the Module on it and the service, under the
// demo's name.
struct Owner {
    Owner()
        : virtualModule(bus.plugIn(paced()))
        , module(&bus)
        , service(&module)
    {
    }
    static VirtualOrvane::Setup paced()
    {
        VirtualOrvane::Setup setup;
        setup.paced = true;
        return setup;
    }
    bool start()
    {
        if (!service.start(BusNames::demoServiceName())) {
            return false;
        }
        QElapsedTimer connected;
        QObject::connect(&module, &Module::connectionChanged, &module, [&connected](bool on) {
            if (on) {
                connected.start();
            }
        });
        module.startListing();
        module.openUsb(0);
        // Measured once the reload that follows the connection has run and the module is
        // free, as a window left open is.
        return waitUntil(
            [&] {
                return module.isReady() && module.activeViewHost() > 0 && connected.isValid() &&
                       connected.elapsed() >= DeferredReloadMs && !module.operationGate()->isBusy();
            },
            20000, 100);
    }

    SimulatedBus bus;
    VirtualOrvane *virtualModule = nullptr;
    Module module;
    ModuleService service;
};

// One run of meterdeckctl, the event loop serving meanwhile; its wall time in ms, or -1 when
// it did not end with status 0.
double timedRun(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(MD_CTL_PROGRAM_PATH), arguments);
    loop.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (out) {
        *out = process.readAllStandardOutput();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::printf("meterdeckctl %s: status %d: %s\n", qPrintable(arguments.join(' ')),
                    process.exitCode(), process.readAllStandardError().constData());
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

void getOne(BenchTable &table, Owner &owner)
{
    const QStringList get = {QStringLiteral("--demo"), QStringLiteral("get"),
                             QStringLiteral("0:6")};
    const QStringList version = {QStringLiteral("--version")};
    QByteArray printed;
    timedRun(version);
    timedRun(get, &printed); // the first of each warms the caches
    const SimPace::Counters before = owner.virtualModule->paceCounters();
    QVector<double> gets;
    QVector<double> versions;
    QVector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        const double a = timedRun(get);
        const double b = timedRun(version);
        if (a < 0 || b < 0) {
            std::printf("get through the owner: a run failed\n");
            return;
        }
        gets << a;
        versions << b;
        ratios << a / b;
    }
    const SimPace::Counters moved =
        BenchTable::difference(owner.virtualModule->paceCounters(), before);
    table.add({QStringLiteral("ctl get ONE through the owner"),
               QString::asprintf("%.1f ms", median(gets)),
               QString::asprintf("%.1f ms", median(versions)), median(ratios),
               QStringLiteral("meterdeckctl --version as a whole process, median of %1 pairs; "
                              "goal 2x; %2 packets to the module; printed \"%3\"")
                   .arg(Runs)
                   .arg(moved.outPackets)
                   .arg(QString::fromLocal8Bit(printed).trimmed())});
}

void setReaches(BenchTable &table, Owner &owner)
{
    QDBusConnection client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    ModuleProxy proxy(BusNames::demoServiceName(), BusNames::objectPath(), client);
    QVector<double> times;
    const SimPace::Counters before = owner.virtualModule->paceCounters();
    bool reached = true;
    for (int i = 0; i < Sets; ++i) {
        // Ch. A gain in its steps of 0.75 dB, a new value each time.
        const QString value = QString::number((i % 8) * 0.75, 'f', 2);
        QEventLoop loop;
        QElapsedTimer clock;
        clock.start();
        QDBusPendingCallWatcher watcher(proxy.Set({QStringLiteral("0:6=") + value}));
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // The paced link hands a packet over only once it has reached the module, and the
        // service answers once it was sent: at the reply the module has it.
        times << clock.nsecsElapsed() / 1e6;
        reached =
            reached && !watcher.isError() && owner.virtualModule->parameterValue(0, 6) == (i % 8);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    const SimPace::Counters moved =
        BenchTable::difference(owner.virtualModule->paceCounters(), before);
    constexpr double GoalMs = 2;
    BenchTable::Needs link; // the packets the sets moved, in and out together
    link.outMessages = moved.outPackets;
    link.inMessages = moved.inPackets;
    table.add({QStringLiteral("ctl set through the owner"),
               QString::asprintf("%.2f ms", median(times)), QString::asprintf("%.0f ms", GoalMs),
               median(times) / GoalMs,
               QStringLiteral("the goal from the call to the module; median of %1; link floor "
                              "%2 ms a set; %3")
                   .arg(Sets)
                   .arg(BenchTable::floorMs(link) / Sets, 0, 'f', 2)
                   .arg(reached ? QStringLiteral("every value reached the module")
                                : QStringLiteral("a value did NOT reach the module"))});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::printf("bench_ctlbus needs a session bus: run it under dbus-run-session\n");
        return 1;
    }
    Owner owner;
    if (!owner.start()) {
        std::printf("bench_ctlbus: the owner did not start\n");
        return 1;
    }
    BenchTable table;
    getOne(table, owner);
    setReaches(table, owner);
    table.print();
    return 0;
}
