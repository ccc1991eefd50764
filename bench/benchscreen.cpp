#include "bench/benchscreen.h"

#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "bench/benchloop.h"
#include "bench/benchtable.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/screendock.h"
#include "diagnostics/screenframes.h"
#include "diagnostics/screenstream.h"
#include "editors/hostviewform.h"
#include "editors/parcolform.h"
#include "sim/virtualorvane.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSlider>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{

constexpr int MeasuredFrames = 20;
constexpr int SliderMoves = 300;
constexpr uint16_t ParameterValue = 0x0013;

// One screen on the link: its chunks at FramePackets a frame, and its request's round trip.
double screenFloorMs()
{
    BenchTable::Needs screen;
    screen.outMessages = 1;
    screen.inMessages = ScreenFrames::Chunks;
    screen.rounds = 1;
    return BenchTable::floorMs(screen);
}

void framesPerSecond(BenchTable &table, ScreenStream *stream, VirtualOrvane *module)
{
    const int first = stream->framesReceived();
    const SimPace::Counters before = module->paceCounters();
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return stream->framesReceived() >= first + MeasuredFrames; }, 30000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const int frames = stream->framesReceived() - first;
    const double fps = frames / seconds;
    const double floorFps = 1000.0 / screenFloorMs();
    const SimPace::Counters moved = BenchTable::difference(module->paceCounters(), before);
    table.add({"live screen", QString::asprintf("%.2f fps", fps),
               QString::asprintf("%.2f fps", floorFps), fps > 0 ? floorFps / fps : 0,
               QStringLiteral("link, %1 chunks and 1 round trip a frame; %2 frames, %3 packets in")
                   .arg(int(ScreenFrames::Chunks))
                   .arg(frames)
                   .arg(moved.inPackets),
               QString::asprintf("screen fps %.2f floor %.2f", fps, floorFps)});
}

// Key presses come from another thread at moments of their own, as the window system's
// input does; each moves the slider one step and so sends one parameter value message.
std::vector<int64_t> pressKeys(QSlider *slider, VirtualOrvane *module)
{
    std::vector<int64_t> pressed;
    std::mutex lock;
    std::thread presser([&] {
        std::mt19937 random(18);
        std::uniform_int_distribution<int> pauseUs(5000, 25000);
        for (int i = 0; i < SliderMoves; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
            const std::lock_guard<std::mutex> guard(lock);
            pressed.push_back(module->clockUs());
            QCoreApplication::postEvent(
                slider,
                new QKeyEvent(QEvent::KeyPress, i % 2 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier));
        }
    });
    runUntil(
        [&] {
            const std::lock_guard<std::mutex> guard(lock);
            return int(pressed.size()) == SliderMoves;
        },
        60000);
    presser.join();
    runUntil([] { return false; }, 100); // the last press is handled
    return pressed;
}

// How soon the slider's moves reached the bus, in milliseconds, in the order they came.
struct Latencies {
    std::vector<double> sorted;
    int frames = 0; // frames that came meanwhile
    double at(double share) const
    {
        return sorted.empty() ? 0
                              : sorted[std::min(sorted.size() - 1, size_t(share * sorted.size()))];
    }
    double worst() const { return sorted.empty() ? 0 : sorted.back(); }
};

Latencies moveSlider(QSlider *slider, ScreenStream *stream, VirtualOrvane *module)
{
    slider->setValue(32); // away from both ends, so that every step moves it
    const int framesBefore = stream->framesReceived();
    const int64_t start = module->clockUs();
    const std::vector<int64_t> pressed = pressKeys(slider, module);
    Latencies latencies;
    for (const VirtualOrvane::TraceEntry &entry : module->trace()) {
        if (entry.toModule && entry.timeUs >= start && entry.bytes.size() >= 2 &&
            uint8_t(entry.bytes[0]) == ParameterValue && latencies.sorted.size() < pressed.size()) {
            latencies.sorted.push_back((entry.timeUs - pressed[latencies.sorted.size()]) / 1000.0);
        }
    }
    if (latencies.sorted.size() != pressed.size()) {
        std::printf("slider: %zu moves, %zu messages\n", pressed.size(), latencies.sorted.size());
    }
    std::sort(latencies.sorted.begin(), latencies.sorted.end());
    latencies.frames = stream->framesReceived() - framesBefore;
    return latencies;
}

// The moves while the screen streams, and the same with the dock closed to compare: what the
// machine's own load adds to both.
void sliderLatency(BenchTable &table, MainWindow *window, ScreenStream *stream,
                   VirtualOrvane *module)
{
    auto *editor = window->hostView() ? window->hostView()->findChild<ParColForm *>() : nullptr;
    auto *slider = editor ? editor->findChild<QSlider *>(QStringLiteral("greenSlider")) : nullptr;
    if (!slider) {
        std::printf("slider: no colour editor was shown\n");
        return;
    }
    const Latencies live = moveSlider(slider, stream, module);
    window->screenDock()->hide();
    const Latencies alone = moveSlider(slider, stream, module);
    // A packet waits for its frame on the bus: at most one, the least the link can promise.
    const double floorMs = SimPace::FrameUs / 1000.0;
    table.add({"slider move -> bus, screen live", QString::asprintf("%.2f ms p99", live.at(0.99)),
               QString::asprintf("%.0f ms", floorMs), live.at(0.99) / floorMs,
               QStringLiteral("one link frame; goal 2 ms; %1 moves, %2 frames meanwhile: median "
                              "%3 ms, worst %4 ms; dock closed: p99 %5 ms, worst %6 ms")
                   .arg(live.sorted.size())
                   .arg(live.frames)
                   .arg(live.at(0.5), 0, 'f', 2)
                   .arg(live.worst(), 0, 'f', 2)
                   .arg(alone.at(0.99), 0, 'f', 2)
                   .arg(alone.worst(), 0, 'f', 2)});
}

} // namespace

void addLiveScreenRows(BenchTable &table, MainWindow *window, VirtualOrvane *module)
{
    ScreenStream *stream = window->usbDock()->module()->diagnostics()->screenStream();
    window->screenDock()->show();
    if (!runUntil([&] { return stream->framesReceived() >= 1; }, 5000)) {
        std::printf("live screen: no frame came\n");
        return;
    }
    framesPerSecond(table, stream, module);
    sliderLatency(table, window, stream, module);
}
