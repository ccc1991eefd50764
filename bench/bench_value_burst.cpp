// A burst of parameter value messages from the module, as when it is touched repeatedly:
// how fast the program applies them, with the colour editor shown and with the dispatcher
// alone, whether any is lost on the way, and whether any goes back to the module.
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "editors/hostviewform.h"
#include "editors/parform.h"
#include "params/hostentry.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace
{

constexpr int Burst = 10000;
constexpr double FloorPerSecond = 50000;
constexpr double FloorShareOfDispatcher = 0.1;

// Runs the event loop until done() holds or the limit passes.
bool runUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return done();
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

struct Result {
    double perSecond = 0;
    int lost = 0;
    int sentBack = 0;
};

// Sends the burst to the given colour places of a host and counts what the Module applies.
Result burst(UsbDock *dock, VirtualOrvane *module, int host, const QVector<int> &places)
{
    int applied = 0;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    const auto counter = QObject::connect(dock, &UsbDock::parameterChanged, dock, [&](int h, int) {
        if (h == host) {
            ++applied;
            lastNs = clock.nsecsElapsed();
        }
    });
    module->clearTrace();
    clock.start();
    for (int i = 0; i < Burst; ++i) {
        // Every message changes all three channels, so the editor has the most to do.
        module->queueMessage(
            valueMessage(host, places[i % places.size()], (i & 1) ? 0xFFFF : 0x0000));
    }
    runUntil([&] { return applied >= Burst; }, 30000);
    // Anything still on its way would show up now.
    runUntil([] { return false; }, 200);
    const double seconds = lastNs / 1e9;
    QObject::disconnect(counter);
    const int sentBack = module->sentByProgram(0x0013).size();
    return {applied / seconds, Burst - applied, sentBack};
}

QVector<int> colourPlaces(const HostEntry *entry)
{
    QVector<int> places;
    for (int i = 0; i < entry->size(); ++i) {
        if (entry->parameter(i) && entry->parameter(i)->typeCode() == ParTypeCol) {
            places << i;
        }
    }
    return places;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    SimulatedBus bus;
    VirtualOrvane *module = bus.plugIn();
    MainWindow window(&bus);
    window.show();
    UsbDock *dock = window.usbDock();
    if (!runUntil([&] { return window.hostView() != nullptr; }, 10000)) {
        std::printf("no editor was shown\n");
        return 1;
    }
    const int host = dock->activeViewHost();
    const QVector<int> places = colourPlaces(dock->host(host));
    const Result shown = burst(dock, module, host, places);

    // The same burst for a host nobody shows: the dispatcher and the parameter model only.
    const int other = host == 1 ? 2 : 1;
    const Result alone = burst(dock, module, other, colourPlaces(dock->host(other)));

    std::printf("value burst of %d messages, editor shown: %.0f messages/s (floor %.0f), "
                "%d lost (floor 0), %d sent back (floor 0)\n",
                Burst, shown.perSecond, FloorPerSecond, shown.lost, shown.sentBack);
    std::printf("value burst of %d messages, dispatcher alone: %.0f messages/s, %d lost\n", Burst,
                alone.perSecond, alone.lost);
    std::printf("editor shown / dispatcher alone: %.2f (floor %.2f)\n",
                shown.perSecond / alone.perSecond, FloorShareOfDispatcher);
    const bool met = shown.perSecond >= FloorPerSecond && shown.lost == 0 && alone.lost == 0 &&
                     shown.sentBack == 0 &&
                     shown.perSecond / alone.perSecond >= FloorShareOfDispatcher;
    return met ? 0 : 1;
}
