/*
 * Measures the module's load and takes pictures of its screen. Load answers arrive through a route
 * registered on the link and are turned into signals, but only while the load is being watched.
 * The live stream and the snapshot share one frame collector, so a snapshot uses the stream's
 * current frame or joins a collection already under way before it asks for a new one. The
 * operation gate is held while the screen is fetched, not while the user picks a file.
 */
#include "diagnostics/diagnostics.h"

#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/pngfile.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "diagnostics/screenframes.h"
#include "diagnostics/screenstream.h"
#include "link/modulelink.h"

#include <QFileInfo>

namespace
{

// The longest collectScreen() waits for a whole frame.
constexpr int SnapshotLimitMs = 5000;
constexpr int WaitSliceMs = 30;

} // namespace

// Members are initialised in the order of their declaration, so m_frames must stay declared before
// m_stream, which receives it.
Diagnostics::Diagnostics(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_frames(new ScreenFrames(link, this))
    , m_stream(new ScreenStream(link, m_frames, this))
{
    m_link->registerRoute(Msg::LoadInfo, 16, [this](Packet &m) { onLoadInfo(m); });
}

void Diagnostics::setLinkReady(bool ready)
{
    m_stream->setLinkReady(ready);
}

void Diagnostics::connectionClosed()
{
    // The watch does not resume with the next connection; startLoadWatch() has to be called again.
    stopLoadWatch();
    m_frames->forget();
    m_stream->setLinkReady(false);
}

void Diagnostics::requestLoadInfo()
{
    m_link->sendPacket(Packet::withCode(Msg::LoadInfoRequest, 2));
}

void Diagnostics::startLoadWatch()
{
    if (m_loadWatched) {
        return;
    }
    // Set before the request, since onLoadInfo() drops an answer that finds the flag clear.
    m_loadWatched = true;
    requestLoadInfo();
}

void Diagnostics::stopLoadWatch()
{
    // An answer still on its way is dropped by onLoadInfo().
    m_loadWatched = false;
}

void Diagnostics::onLoadInfo(const Packet &message)
{
    if (!m_loadWatched) {
        return;
    }
    // The fields read here end at byte 15, so the message must hold 16 bytes, the figure given
    // when the route was registered.
    const int framesPerSecond = message.u16(2);
    const double display = qint32(message.u32(4));
    const double processing = qint32(message.u32(8));
    const double total = qint32(message.u32(12));
    // Without a measured span there are no shares to show.
    if (total == 0) {
        emit loadMeasured(framesPerSecond, -1, -1);
        emit loadInfo(tr("Fps:%1\nDisplay:-\nProcess:-").arg(framesPerSecond));
        return;
    }
    // With a total of 2000, a display figure of 500 is 25 percent and a processing figure of 1000
    // is 50.
    emit loadMeasured(framesPerSecond, display * 100.0 / total, processing * 100.0 / total);
    emit loadInfo(tr("Fps:%1\nDisplay:%2%\nProcess:%3%")
                      .arg(framesPerSecond)
                      .arg(display * 100.0 / total, 0, 'f', 1)
                      .arg(processing * 100.0 / total, 0, 'f', 1));
}

Diagnostics::SnapshotEnd Diagnostics::snapshot()
{
    if (!m_link->isConnected()) {
        return SnapshotEnd::NotConnected;
    }
    // The live screen's last frame is the screen as it is: taken without a second transfer.
    // Read before the gate is held, which makes it an operation's past.
    QImage image = m_stream->currentFrame();
    int missing = 0;
    {
        // The inner block releases the gate before any box opens, so other operations need not
        // wait for the user.
        const OperationGuard guard(m_link->operationGate());
        if (!guard) {
            return SnapshotEnd::Busy;
        }
        if (image.isNull()) {
            missing = collectScreen(image);
        }
    }
    if (missing > 0) {
        prompts()->critical(m_link->dialogParent(), tr("Snapshot"),
                            tr("Snapshot failed. Err code: %1").arg(missing), Prompts::Ok,
                            Prompts::NoButton);
        return SnapshotEnd::Failed;
    }
    return saveSnapshot(image);
}

int Diagnostics::collectScreen(QImage &image)
{
    // A frame the live screen asked for since the last operation is on its way: it is the
    // one taken.
    if (!m_stream->isCollectingCurrent() && !m_frames->request()) {
        // Nothing was asked for, so the whole frame counts as missing and snapshot() reports a
        // failure.
        return ScreenFrames::Chunks;
    }
    // Tells this connection from a later one: the wait also ends if the link closed and opened
    // again meanwhile.
    const unsigned serial = m_link->connectionSerial();
    const QMetaObject::Connection taking =
        connect(m_frames, &ScreenFrames::completed, this,
                [&image](const QImage &screen) { image = screen; });
    waitUntil([&] { return !m_frames->isCollecting() || !m_link->isConnectedSince(serial); },
              SnapshotLimitMs, WaitSliceMs);
    // The slot writes into the caller's image by reference, so it must not outlive this call.
    disconnect(taking);
    if (!image.isNull()) {
        return 0;
    }
    m_frames->abandon();
    return m_frames->missingChunks();
}

Diagnostics::SnapshotEnd Diagnostics::saveSnapshot(const QImage &image)
{
    const QString file =
        prompts()->getSaveFileName(m_link->dialogParent(), tr("Save Image"), lastUsedFolder(),
                                   tr("Image (*.png)"), QStringLiteral("png"));
    if (file.isEmpty()) {
        return SnapshotEnd::Cancelled;
    }
    const QFileInfo info(file);
    // Remembered before the write, so the folder is kept even if writing fails.
    lastUsedFolder() = info.absolutePath();
    QString error;
    if (!writePngFile(file, image, 80, &error)) {
        prompts()->critical(m_link->dialogParent(), tr("Snapshot"), error, Prompts::Ok,
                            Prompts::NoButton);
        return SnapshotEnd::Failed;
    }
    announceLine(logText("Snapshot saved: %1").arg(info.fileName()));
    return SnapshotEnd::Written;
}
