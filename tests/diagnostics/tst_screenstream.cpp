// The module's screen, live: frames collected one request at a time, the stream on the
// virtual module, and the Screen dock of the window.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/screendock.h"
#include "diagnostics/screenframes.h"
#include "diagnostics/screenstream.h"
#include "link/modulelink.h"
#include "tests/support/dockfixture.h"
#include "tests/support/paramvalues.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace
{

constexpr uint16_t SnapshotRequest = 0x000A;
constexpr uint16_t SnapshotData = 0x020A;
constexpr int Chunks = ScreenFrames::Chunks;

// A link that keeps the handler of the screen's chunks, so a test hands them in itself.
class ChunkLink : public ModuleLink
{
public:
    bool isConnected() const override { return true; }
    unsigned connectionSerial() const override { return 1; }
    bool sendPacket(const Packet &packet) override
    {
        requests += packet.code() == SnapshotRequest ? 1 : 0;
        return true;
    }
    void sendFlashData(uint32_t, const uint8_t *, int, int &) override {}
    int sendEepromData(uint32_t, const uint8_t *, int) override { return 0; }
    bool transact(const Packet &, Packet &) override { return false; }
    void registerRoute(uint16_t code, int, Handler handler) override
    {
        if (code == SnapshotData) {
            chunkHandler = std::move(handler);
        }
    }
    OperationGate *operationGate() override { return &gate; }
    QObject *dialogParent() override { return nullptr; }

    // Chunk index as the module sends it, every word of it the same.
    void chunk(int index, uint16_t word)
    {
        Packet message = Packet::withCode(SnapshotData, 64);
        message.put16(2, uint16_t(index));
        for (int i = 0; i < ScreenFrames::ChunkWords; ++i) {
            message.put16(4 + 2 * i, word);
        }
        chunkHandler(message);
    }
    // The chunks of one screen in the module's order (stepping by 7), from..to.
    void screen(int from, int to, uint16_t word)
    {
        for (int i = from; i < to; ++i) {
            chunk(i * 7 % Chunks, word);
        }
    }

    int requests = 0;
    Handler chunkHandler;
    OperationGate gate;
};

// Whether every pixel of the picture is that RGB565 word.
bool allOf(const QImage &image, uint16_t word)
{
    const QVector<uint16_t> words = wordsOf(image);
    return !words.isEmpty() &&
           std::all_of(words.begin(), words.end(), [word](uint16_t w) { return w == word; });
}

ScreenStream *streamOf(UsbDock *dock)
{
    return dock->module()->diagnostics()->screenStream();
}

// Every frame the stream shows from now on, as it shows it.
struct ShownFrames {
    explicit ShownFrames(ScreenStream *stream)
        : shownKey(stream->lastFrame().cacheKey())
    {
        QObject::connect(stream, &ScreenStream::changed, &context, [this, stream] {
            if (stream->lastFrame().cacheKey() != shownKey) {
                shownKey = stream->lastFrame().cacheKey();
                frames.append(stream->lastFrame());
            }
        });
    }
    QObject context;
    qint64 shownKey = 0;
    QVector<QImage> frames;
};

// The module's view host and the place of its first colour.
struct ColourPlace {
    ColourPlace(const VirtualOrvane *module, const UsbDock *dock)
        : host(module->viewMode() + 1)
        , place(firstColourPlace(dock->host(host)))
    {
    }
    // The module's own change of the colour, as its knob would make it.
    void change(VirtualOrvane *module) const
    {
        module->setParameterValue(host, place, module->parameterValue(host, place) ^ 0xF81F);
    }
    int host;
    int place;
};

} // namespace

class TestScreenStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeFramesOnly_data();
    void wholeFramesOnly();
    void givenUpRequestNeverMixes_data();
    void givenUpRequestNeverMixes();
    void streamFollowsColourEdits();
    void frameAskedBeforeAnOperationIsNotCurrent();
    void failedFrameLeavesLastStale();
    void pausedUnderOperation();
    void stopsWhenHidden();
    void stopsWhenModuleLost();
    void snapshotTakesStreamedFrame_data();
    void snapshotTakesStreamedFrame();
    void dockShowsPixelsAtZoom_data();
    void dockShowsPixelsAtZoom();
    void dockTakesRoomForItsZoom_data();
    void dockTakesRoomForItsZoom();
    void lostModulesFrameIsDimmed();
};

// A screen is complete once every chunk index came, however often and in whatever order;
// one missing or out of range keeps it from being complete.
void TestScreenStream::wholeFramesOnly_data()
{
    QTest::addColumn<QVector<int>>("order");
    QTest::addColumn<bool>("complete");
    QVector<int> stride;
    for (int i = 0; i < Chunks; ++i) {
        stride << i * 7 % Chunks;
    }
    QVector<int> twice;
    for (int index : stride) {
        twice << index << index;
    }
    QVector<int> lastMissing = stride.mid(0, Chunks - 1);
    QVector<int> strayForLast = lastMissing;
    strayForLast << Chunks;
    QVector<int> doubledForLast = lastMissing;
    doubledForLast << stride.first();
    QTest::newRow("module's order") << stride << true;
    QTest::newRow("every chunk twice") << twice << true;
    QTest::newRow("last chunk missing") << lastMissing << false;
    QTest::newRow("stray index for the last") << strayForLast << false;
    QTest::newRow("a copy for the last") << doubledForLast << false;
}

void TestScreenStream::wholeFramesOnly()
{
    QFETCH(QVector<int>, order);
    QFETCH(bool, complete);
    ChunkLink link;
    ScreenFrames frames(&link, nullptr);
    QSignalSpy completed(&frames, &ScreenFrames::completed);
    QVERIFY(frames.request());
    for (int index : order) {
        link.chunk(index, uint16_t(0x1234));
    }
    QCOMPARE(completed.count(), complete ? 1 : 0);
    QCOMPARE(frames.isCollecting(), !complete);
    if (complete) {
        QVERIFY(allOf(completed.first().first().value<QImage>(), 0x1234));
    } else {
        QCOMPARE(frames.missingChunks(), 1);
    }
}

// A request given up with some of its chunks in: the rest of them still comes before the
// next request's, and none of it goes into the next screen.
void TestScreenStream::givenUpRequestNeverMixes_data()
{
    QTest::addColumn<int>("received");
    QTest::newRow("none in") << 0;
    QTest::newRow("some in") << 1000;
    QTest::newRow("all but one in") << Chunks - 1;
}

void TestScreenStream::givenUpRequestNeverMixes()
{
    QFETCH(int, received);
    ChunkLink link;
    ScreenFrames frames(&link, nullptr);
    QSignalSpy completed(&frames, &ScreenFrames::completed);
    QVERIFY(frames.request());
    link.screen(0, received, 0x1111);
    frames.abandon();
    QVERIFY(frames.request());
    QCOMPARE(link.requests, 2);

    link.screen(received, Chunks, 0x1111); // what the first request still owed
    QCOMPARE(completed.count(), 0);
    link.screen(0, Chunks, 0x2222);

    QCOMPARE(completed.count(), 1);
    QVERIFY(allOf(completed.first().first().value<QImage>(), 0x2222));
}

// A colour edit made while a frame is on its way shows in the frame asked for after it.
void TestScreenStream::streamFollowsColourEdits()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    ScreenStream *stream = streamOf(f.dock);
    ShownFrames shown(stream);
    stream->setWatched(true);
    QTRY_VERIFY(shown.frames.size() >= 2);
    QVERIFY(wordsOf(shown.frames.last()) == f.module->screen());
    const QVector<uint16_t> before = f.module->screen();

    const ColourPlace colour(f.module, f.dock);
    ParBase *parameter = f.dock->host(colour.host)->parameter(colour.place);
    const int edited = f.module->parameterValue(colour.host, colour.place) ^ 0x07E0;
    setValueOf(parameter, edited);
    const int seen = shown.frames.size();
    // Between two frames the next request may still be waiting for its turn.
    const bool onItsWay = stream->isCollectingCurrent();
    f.dock->cmdParSet(colour.host, colour.place);
    QCOMPARE(f.module->parameterValue(colour.host, colour.place), edited);
    QVERIFY(f.module->screen() != before);

    const int next = seen + (onItsWay ? 1 : 0);
    QTRY_VERIFY(shown.frames.size() > next);
    if (onItsWay) {
        QVERIFY(wordsOf(shown.frames[seen]) == before); // asked for before the edit
    }
    QVERIFY(wordsOf(shown.frames[next]) == f.module->screen());
    QCOMPARE(stream->state(), ScreenStream::State::Live);
}

// What an operation does may change the screen: a frame asked for before it and coming in
// after it is shown, but not taken for the screen as it is; the next one asked for is.
void TestScreenStream::frameAskedBeforeAnOperationIsNotCurrent()
{
    ChunkLink link;
    ScreenFrames frames(&link, nullptr);
    ScreenStream stream(&link, &frames, nullptr);
    stream.setLinkReady(true);
    stream.setWatched(true);
    QCOMPARE(link.requests, 1);
    {
        const OperationGuard operation(&link.gate);
        QVERIFY(operation);
    }
    link.screen(0, Chunks, 0x1111);
    QCOMPARE(stream.framesReceived(), 1);
    QVERIFY(allOf(stream.lastFrame(), 0x1111));
    QVERIFY(stream.currentFrame().isNull());
    QVERIFY(!stream.isCollectingCurrent());

    QTRY_COMPARE(link.requests, 2);
    QVERIFY(stream.isCollectingCurrent());
    link.screen(0, Chunks, 0x2222);
    QVERIFY(allOf(stream.currentFrame(), 0x2222));
}

// A frame that loses chunks on the way is never shown: the last whole one stays, marked
// stale, until the next one comes whole.
void TestScreenStream::failedFrameLeavesLastStale()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    ScreenStream *stream = streamOf(f.dock);
    ShownFrames shown(stream);
    const ColourPlace colour(f.module, f.dock);
    const QVector<uint16_t> first = f.module->screen();
    // The second screen, of another colour, loses five of its chunks.
    f.module->dropReplies(SnapshotData, Chunks, 5);
    QVector<ScreenStream::State> states;
    connect(stream, &ScreenStream::changed, &shown.context, [&] {
        states.append(stream->state());
        if (stream->framesReceived() == 1 && f.module->screen() == first) {
            colour.change(f.module); // before the second request goes out
        }
    });
    stream->setWatched(true);

    QTRY_VERIFY_WITH_TIMEOUT(shown.frames.size() >= 2, 10000);
    QVERIFY(states.contains(ScreenStream::State::Stale));
    QCOMPARE(stream->state(), ScreenStream::State::Live);
    QVERIFY(wordsOf(shown.frames[0]) == first);
    QVERIFY(f.module->screen() != first);
    for (int i = 1; i < shown.frames.size(); ++i) {
        QVERIFY(wordsOf(shown.frames[i]) == f.module->screen());
    }
}

// An operation from a menu sends no frame request while it runs; the stream resumes after.
void TestScreenStream::pausedUnderOperation()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScreenStream *stream = streamOf(f.dock());
    QAction *reload = f.window->menuEntry("Device", "Load Current Fnctn");
    QVERIFY(reload);
    f.window->screenDock()->show();
    QTRY_VERIFY(stream->framesReceived() >= 1);

    OperationGate *gate = f.dock()->operationGate();
    int requestsAtStart = -1;
    int requestsAtEnd = -1;
    ScreenStream::State stateMeanwhile = ScreenStream::State::Off;
    QString textMeanwhile;
    QObject context;
    connect(gate, &OperationGate::busyChanged, &context, [&](bool busy) {
        const int requests = f.module->sentByProgram(SnapshotRequest).size();
        if (busy) {
            requestsAtStart = requests;
            stateMeanwhile = stream->state();
            textMeanwhile = f.window->screenDock()->stateText();
        } else {
            requestsAtEnd = requests;
        }
    });
    reload->trigger();

    QVERIFY(requestsAtStart >= 1);
    QCOMPARE(requestsAtEnd, requestsAtStart);
    QCOMPARE(stateMeanwhile, ScreenStream::State::Paused);
    QCOMPARE(textMeanwhile, QString("Paused while an operation runs"));
    const int framesAfter = stream->framesReceived();
    QTRY_VERIFY(f.module->sentByProgram(SnapshotRequest).size() > requestsAtEnd);
    QTRY_VERIFY(stream->framesReceived() > framesAfter + 1);
    QCOMPARE(f.window->screenDock()->stateText(), QString("Live"));
}

// Hiding the dock sends no further request; showing it again asks at once, and what the
// request given up still brings never mixes into the next frame.
void TestScreenStream::stopsWhenHidden()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScreenStream *stream = streamOf(f.dock());
    ScreenDock *dock = f.window->screenDock();
    QAction *entry = f.window->menuEntry("View", "Screen");
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(dock->isVisible());
    QTRY_VERIFY(stream->framesReceived() >= 2);
    ShownFrames shown(stream);

    // Hidden while a frame is on its way, the module's screen changes, and it is shown
    // again before the rest of that frame came.
    entry->trigger();
    QVERIFY(!dock->isVisible());
    QCOMPARE(stream->state(), ScreenStream::State::Off);
    const int requests = f.module->sentByProgram(SnapshotRequest).size();
    ColourPlace(f.module, f.dock()).change(f.module);
    entry->trigger();
    QCOMPARE(f.module->sentByProgram(SnapshotRequest).size(), requests + 1);
    QVERIFY(dock->stateText().startsWith("Stale"));
    QTRY_VERIFY(!shown.frames.isEmpty());
    QVERIFY(wordsOf(shown.frames.first()) == f.module->screen());
    QCOMPARE(dock->stateText(), QString("Live"));

    entry->trigger();
    const int hiddenAt = f.module->sentByProgram(SnapshotRequest).size();
    QVERIFY(f.settle());
    QCOMPARE(f.module->sentByProgram(SnapshotRequest).size(), hiddenAt);
}

// Losing the module stops the requests; a module that comes back is streamed again.
void TestScreenStream::stopsWhenModuleLost()
{
    DockFixture f;
    QVERIFY(f.waitReady());
    ScreenStream *stream = streamOf(f.dock);
    stream->setWatched(true);
    QTRY_VERIFY(stream->framesReceived() >= 1);
    QSignalSpy closed(f.dock, &UsbDock::connectionClosed);

    f.bus.unplug(f.module);
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(stream->state(), ScreenStream::State::Off);
    QVERIFY(!stream->lastFrame().isNull());
    QVERIFY(stream->currentFrame().isNull());
    const int frames = stream->framesReceived();
    f.module->clearTrace();

    f.bus.replug(f.module);
    QVERIFY(f.waitReady());
    QTRY_VERIFY(stream->framesReceived() > frames);
    QCOMPARE(stream->state(), ScreenStream::State::Live);
    // The first request of the new connection comes after its version request.
    const QVector<VirtualOrvane::TraceEntry> trace = f.module->trace();
    QVERIFY(!trace.isEmpty());
    QCOMPARE(uint8_t(trace.first().bytes[0]), uint8_t(0x01));
}

// Save Screen Snapshot while the dock streams asks the module for nothing: it takes the
// frame the stream has, or the one on its way.
void TestScreenStream::snapshotTakesStreamedFrame_data()
{
    QTest::addColumn<bool>("frameIn");
    QTest::newRow("last frame") << true;
    QTest::newRow("first frame on its way") << false;
}

void TestScreenStream::snapshotTakesStreamedFrame()
{
    QFETCH(bool, frameIn);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScreenStream *stream = streamOf(f.dock());
    QAction *save = f.window->menuEntry("File", "Save Screen Snapshot...");
    QVERIFY(save);
    f.window->screenDock()->show();
    if (frameIn) {
        QTRY_VERIFY(!stream->currentFrame().isNull());
    } else {
        QCOMPARE(stream->framesReceived(), 0);
    }
    int requestsAtStart = -1;
    int requestsAtEnd = -1;
    int framesAtStart = -1;
    int framesAtEnd = -1;
    QObject context;
    connect(f.dock()->operationGate(), &OperationGate::busyChanged, &context, [&](bool busy) {
        (busy ? requestsAtStart : requestsAtEnd) = f.module->sentByProgram(SnapshotRequest).size();
        (busy ? framesAtStart : framesAtEnd) = stream->framesReceived();
    });
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    prompts.expectFile("save", "Save Image", folder.filePath("screen.png"));

    save->trigger();

    QVERIFY(requestsAtStart >= 1);
    QCOMPARE(requestsAtEnd, requestsAtStart);
    // The last frame is taken as it is; otherwise the snapshot waits for the one on its way.
    QCOMPARE(framesAtEnd - framesAtStart, frameIn ? 0 : 1);
    const QImage saved(folder.filePath("screen.png"));
    QVERIFY(wordsOf(saved) == f.module->screen());
    QVERIFY(stream->framesReceived() >= 1);
}

// Each pixel of the module's screen is one or two by two pixels of the dock, unsmoothed.
void TestScreenStream::dockShowsPixelsAtZoom_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void TestScreenStream::dockShowsPixelsAtZoom()
{
    QFETCH(int, zoom);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScreenDock *dock = f.window->screenDock();
    auto *box = dock->findChild<QComboBox *>("zoomBox");
    auto *picture = dock->findChild<QLabel *>("screenLabel");
    QVERIFY(box && picture);
    QCOMPARE(box->itemText(zoom - 1), QString("%1x").arg(zoom));
    dock->show();
    QTRY_VERIFY(!dock->shownFrame().isNull());

    box->setCurrentIndex(zoom - 1);

    QCOMPARE(dock->zoom(), zoom);
    const QImage frame = dock->shownFrame().convertToFormat(QImage::Format_RGB32);
    QVERIFY(wordsOf(frame) == f.module->screen());
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QImage shown =
        picture->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32);
#else
    const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
#endif
    QCOMPARE(shown.size(), frame.size() * zoom);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != frame.pixel(x / zoom, y / zoom)) {
                QFAIL(qPrintable(QString("pixel %1, %2 differs").arg(x).arg(y)));
            }
        }
    }
}

QTEST_MAIN(TestScreenStream)
void TestScreenStream::dockTakesRoomForItsZoom_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("docked") << false;
    QTest::newRow("floating") << true;
}

// At 2x the picture needs 640 x 480: the dock grows to it, docked or floated, and a floated
// dock stays off the toolbar and on the screen.
void TestScreenStream::dockTakesRoomForItsZoom()
{
    QFETCH(bool, floating);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    f.window->resize(f.window->screen()->availableGeometry().size());
    ScreenDock *dock = f.window->screenDock();
    f.window->menuEntry("View", "Screen")->trigger();
    QTRY_VERIFY(!dock->shownFrame().isNull());
    if (floating) {
        dock->setFloating(true);
        QTRY_VERIFY(dock->width() >= dock->roomForFrame().width());
    }
    const QSize before = dock->size();
    dock->findChild<QComboBox *>("zoomBox")->setCurrentIndex(1);
    const QSize wanted = dock->roomForFrame();
    QVERIFY(wanted.width() >= 640 && wanted.height() >= 480);
    // Docked, the window gives what the screen leaves it (800 x 600 here); floated, the
    // dock takes the picture's room up to the screen's free area.
    const QRect available = dock->screen()->availableGeometry();
    const auto grown = [&] {
        if (!floating) {
            return dock->width() > before.width() && dock->height() > before.height();
        }
        // The whole picture in view, without scrolling, where the room below the toolbar
        // allows; else all of that room.
        const QWidget *viewport = dock->findChild<QScrollArea *>()->viewport();
        const QToolBar *toolBar = f.window->findChild<QToolBar *>();
        const int below =
            available.bottom() - toolBar->mapToGlobal(QPoint(0, toolBar->height())).y();
        return viewport->width() >= 640 &&
               (viewport->height() >= 480 || dock->frameGeometry().height() >= below);
    };
    QTRY_VERIFY2(grown(), qPrintable(QString("%1x%2 for %3x%4")
                                         .arg(dock->width())
                                         .arg(dock->height())
                                         .arg(wanted.width())
                                         .arg(wanted.height())));
    if (floating) {
        QVERIFY(available.contains(dock->frameGeometry()));
        const QToolBar *toolBar = f.window->findChild<QToolBar *>();
        const QRect bar(toolBar->mapToGlobal(QPoint()), toolBar->size());
        QVERIFY(!dock->frameGeometry().intersects(bar));
    }
}

// Unplugged, the last frame stays, dimmed, with the stale line.
void TestScreenStream::lostModulesFrameIsDimmed()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ScreenDock *dock = f.window->screenDock();
    dock->show();
    QTRY_VERIFY(!dock->shownFrame().isNull());
    QTRY_COMPARE(dock->shownPixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 dock->shownFrame().convertToFormat(QImage::Format_RGB32));
    const QImage frame = dock->shownFrame().convertToFormat(QImage::Format_RGB32);

    f.bus.unplug(f.module);
    QTRY_VERIFY(dock->stateText().startsWith("Stale"));
    QTRY_VERIFY(dock->shownPixmap().toImage().convertToFormat(QImage::Format_RGB32) != frame);
    const QImage dimmed = dock->shownPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(dimmed.size(), frame.size());
    // Every pixel moves towards grey: a black one gets lighter, a white one darker.
    for (const QPoint place : {QPoint(0, 0), QPoint(160, 120), QPoint(319, 239)}) {
        const int before = qGray(frame.pixel(place));
        const int after = qGray(dimmed.pixel(place));
        QVERIFY(std::abs(after - 128) <= std::abs(before - 128));
    }
    QCOMPARE(dock->shownFrame().convertToFormat(QImage::Format_RGB32), frame);
}

#include "tst_screenstream.moc"
