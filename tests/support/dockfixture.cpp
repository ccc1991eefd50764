/*
 * Builds a dock or a whole main window on a simulated bus and gives tests ways to wait for it. A
 * signal spy and a StartupWatch are attached right after construction; the waits poll them while
 * the event loop runs, so simulated replies get handled meanwhile. Waits report a timeout as false
 * instead of failing the test themselves. The remaining helpers read hosts, request traces and
 * pictures, or make test data.
 */
#include "dockfixture.h"

#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "editors/parametersdock.h"
#include "params/hostentry.h"
#include "tests/support/scriptedprompts.h"
#include "tests/support/startupwatch.h"

#include <QElapsedTimer>
#include <QTest>

namespace
{
// Searches the whole recorded history, so a ready signal that came before the wait counts, and a
// later false does not cancel it.
bool hasReady(const QSignalSpy &spy)
{
    for (const QList<QVariant> &arguments : spy) {
        if (arguments.value(0).toBool()) {
            return true;
        }
    }
    return false;
}

// Ready, and the start-up reload that follows is over: what a user waits for before
// choosing an entry of the module.
bool waitForReady(const UsbDock *dock, QSignalSpy &spy, int timeoutMs)
{
    // The watch must already exist for this dock; both fixtures create it in their constructors.
    const StartupWatch *watch = StartupWatch::of(dock);
    const auto ready = [&] { return hasReady(spy) && watch->isOver(); };
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < timeoutMs) {
        QTest::qWait(5);
    }
    return ready();
}
} // namespace

PromptGuard::PromptGuard()
{
    // The cast also yields null when no prompts are installed, so the guard steps in then too; a
    // test's own script is left in place.
    if (!dynamic_cast<ScriptedPrompts *>(Prompts::instance())) {
        m_prompts = std::make_unique<ScriptedPrompts>();
    }
}

PromptGuard::~PromptGuard() = default;

DockFixture::DockFixture(const VirtualOrvane::Setup &setup, Plug plug, Hotplug hotplug)
{
    bus.setHotplugSupported(hotplug == Hotplug::Reported);
    if (plug == Plug::Module) {
        module = bus.plugIn(setup);
    }
    consoleDock = new ConsoleDock;
    console = consoleDock;
    dock = new UsbDock(&bus);
    new StartupWatch(dock);
    changes = std::make_unique<QSignalSpy>(dock, &UsbDock::connectionChanged);
}

DockFixture::~DockFixture()
{
    // The spy goes before the dock it observes. The dock goes before the console it logs to, and
    // the global pointer is cleared before that console is freed.
    changes.reset();
    delete dock;
    console = nullptr;
    delete consoleDock;
}

QStringList DockFixture::lines() const
{
    return consoleDock->lines();
}

bool DockFixture::waitReady(int timeoutMs)
{
    return waitForReady(dock, *changes, timeoutMs);
}

bool DockFixture::deliverHotplug(int count)
{
    // Waiting for at least count but returning true only on equality makes surplus reports fail:
    // with count 2 and 3 reports, the wait ends and the result is false.
    if (!QTest::qWaitFor([this, count] { return bus.hotplugReports() >= count; })) {
        return false;
    }
    // Each report was posted to the dock's module before it was counted.
    QCoreApplication::sendPostedEvents(dock->module());
    return bus.hotplugReports() == count;
}

WindowFixture::WindowFixture(const VirtualOrvane::Setup &setup, DockFixture::Plug plug)
{
    if (plug == DockFixture::Plug::Module) {
        module = bus.plugIn(setup);
    }
    window = new MainWindow(&bus);
    new StartupWatch(window->usbDock());
    changes = std::make_unique<QSignalSpy>(window->usbDock(), &UsbDock::connectionChanged);
}

WindowFixture::~WindowFixture()
{
    changes.reset();
    delete window;
}

QStringList WindowFixture::lines() const
{
    return console ? console->lines() : QStringList();
}

UsbDock *WindowFixture::dock() const
{
    return window->usbDock();
}

bool WindowFixture::waitReady(int timeoutMs)
{
    return waitForReady(dock(), *changes, timeoutMs);
}

// Needs a plugged-in module, since the marker is queued through it.
bool WindowFixture::settle(int timeoutMs)
{
    // An unknown message queues behind what the module sent and logs a line on its turn;
    // each call's has a length of its own.
    static int calls = 0;
    // The first call gives 4, the 30th 62, the 31st 2 and the 32nd 4 again. The length is never
    // below 2, so both marker bytes fit.
    const int length = 2 + 2 * (++calls % 31);
    QByteArray marker(length, '\0');
    marker[0] = 0x02;
    marker[1] = 0x02;
    if (!module->queueMessage(marker)) {
        return false;
    }
    const QString line = QStringLiteral("Received unknown usb data 514 (%1)").arg(length);
    // Lengths repeat after 31 calls, so an older identical line may exist; only an additional one
    // counts.
    const int before = lines().count(line);
    return QTest::qWaitFor(
        [&] { return lines().count(line) > before && !dock()->operationGate()->isBusy(); },
        timeoutMs);
}

bool waitEnumerated(const UsbDock *dock, int timeoutMs)
{
    const auto complete = [dock] {
        for (int host = 0; host < dock->hostCount(); ++host) {
            for (int place = 0; place < dock->host(host)->size(); ++place) {
                if (!dock->host(host)->parameter(place)) {
                    return false;
                }
            }
        }
        // A dock a fixture built is also past its start-up reload.
        const StartupWatch *watch = StartupWatch::of(dock);
        // Without the host count check, a dock with no hosts would pass, as the loops find nothing
        // undefined.
        return dock->hostCount() > 0 && (!watch || watch->isOver());
    };
    QElapsedTimer clock;
    clock.start();
    while (!complete() && clock.elapsed() < timeoutMs) {
        QTest::qWait(5);
    }
    return complete();
}

bool DockFixture::waitEnumerated(int timeoutMs)
{
    // The qualifier reaches the free function, which the member of the same name hides.
    return ::waitEnumerated(dock, timeoutMs);
}

bool WindowFixture::waitEnumerated(int timeoutMs)
{
    return ::waitEnumerated(dock(), timeoutMs);
}

QVector<uint16_t> wordsOf(const QImage &image)
{
    QVector<uint16_t> words;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            // Keeps the top 5, 6 and 5 bits: red 255, green 128, blue 8 give 63488 + 1024 + 1 =
            // 64513.
            words << uint16_t((qRed(pixel) >> 3) << 11 | (qGreen(pixel) >> 2) << 5 |
                              qBlue(pixel) >> 3);
        }
    }
    return words;
}

int parameterRequests(const VirtualOrvane *module, int host)
{
    int requests = 0;
    for (const QByteArray &request : module->sentByProgram(0x0012)) {
        // The host is matched low byte first: host 258 needs byte 2 to be 2 and byte 3 to be 1.
        // The size test comes first, so shorter requests are skipped without being indexed.
        requests += request.size() >= 4 && uint8_t(request.at(2)) == (host & 0xFF) &&
                    uint8_t(request.at(3)) == (host >> 8);
    }
    return requests;
}

int firstColourPlace(const HostEntry *host)
{
    for (int i = 0; i < host->size(); ++i) {
        // Places not yet defined hold null and are passed over, so the answer can change while
        // enumeration is still running.
        if (host->parameter(i) && host->parameter(i)->typeCode() == ParTypeCol) {
            return i;
        }
    }
    return -1;
}

int placeOf(const HostEntry *host, int id)
{
    for (int place = 0; place < host->size(); ++place) {
        if (host->parameter(place) && host->parameter(place)->id() == id) {
            return place;
        }
    }
    return -1;
}

QString shownTitle(const QWidget *window)
{
    QString title = window->windowTitle();
    return title.replace(QLatin1String("[*]"),
                         window->isWindowModified() ? QStringLiteral("*") : QString());
}

bool showReadyWindow(WindowFixture &f)
{
    f.window->resize(1000, 700);
    f.window->show();
    if (!QTest::qWaitForWindowActive(f.window) || !f.waitReady()) {
        return false;
    }
    // Host 0 comes first, then the view host: view mode 2 expects {0, 3}, in that order.
    const QVector<int> expected{0, f.module->viewMode() + 1};
    return QTest::qWaitFor(
        [&] {
            return f.window->hostView() && !f.dock()->operationGate()->isBusy() &&
                   f.window->parametersDock()->shownHosts() == expected;
        },
        5000);
}

QByteArray testFirmwareImage(int seed)
{
    QByteArray image(204800, Qt::Uninitialized);
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined and repeatable
    // for a seed.
    uint32_t state = 0x9E3779B9u * uint32_t(seed + 1);
    for (char &byte : image) {
        state = state * 1664525u + 1013904223u; // a plain LCG: the same bytes every run
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        byte = char(state >> 24);
    }
    return image;
}
