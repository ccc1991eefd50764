#include "diagnostics/diagnostics.h"

#include "core/lastusedfolder.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "link/modulelink.h"
#include "resources/rgb565image.h"

#include <QDebug>
#include <QFileInfo>

namespace
{

constexpr int SnapshotLimitMs = 5000;
constexpr int WaitSliceMs = 30;
constexpr int ChunkHeader = 4;
constexpr int ChunkBytes = Diagnostics::ChunkWords * 2;
constexpr int ScreenBytes = Diagnostics::ScreenWidth * Diagnostics::ScreenHeight * 2;

} // namespace

Diagnostics::Diagnostics(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    // A chunk without all its 30 words would leave a hole: it is not taken.
    m_link->registerRoute(Msg::SnapshotData, ChunkHeader + ChunkBytes,
                          [this](Packet &m) { onSnapshotData(m); });
    m_link->registerRoute(Msg::LoadInfo, 16, [this](Packet &m) { onLoadInfo(m); });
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
    m_loadWatched = true;
    requestLoadInfo();
}

void Diagnostics::stopLoadWatch()
{
    m_loadWatched = false;
}

void Diagnostics::onLoadInfo(const Packet &message)
{
    if (!m_loadWatched) {
        return;
    }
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
    emit loadMeasured(framesPerSecond, display * 100.0 / total, processing * 100.0 / total);
    emit loadInfo(tr("Fps:%1\nDisplay:%2%\nProcess:%3%")
                      .arg(framesPerSecond)
                      .arg(display * 100.0 / total, 0, 'f', 1)
                      .arg(processing * 100.0 / total, 0, 'f', 1));
}

void Diagnostics::snapshot()
{
    if (!m_link->isConnected() || !m_snapshotBuffer.isEmpty()) {
        return;
    }
    int missing = 0;
    QImage image;
    {
        const OperationGuard guard(m_link->operationGate());
        if (!guard) {
            return;
        }
        missing = collectScreen();
        if (missing == 0) {
            image = Rgb565Image::toImage(
                reinterpret_cast<const uint8_t *>(m_snapshotBuffer.constData()),
                m_snapshotBuffer.size(), ScreenWidth, ScreenHeight);
        }
        m_snapshotBuffer.clear();
        m_chunkArrived.clear();
    }
    if (missing > 0) {
        prompts()->critical(m_link->dialogParent(), tr("Snapshot"),
                            tr("Snapshot failed. Err code: %1").arg(missing), Prompts::Ok,
                            Prompts::NoButton);
        return;
    }
    saveSnapshot(image);
}

int Diagnostics::collectScreen()
{
    m_snapshotBuffer = QByteArray(ScreenBytes, '\0');
    m_chunkArrived.assign(Chunks, false);
    m_missingChunks = Chunks;
    m_link->sendPacket(Packet::withCode(Msg::SnapshotRequest, 2));
    waitUntil([this] { return m_missingChunks == 0 || !m_link->isConnected(); }, SnapshotLimitMs,
              WaitSliceMs);
    return m_missingChunks;
}

// Each chunk is placed by its index; only distinct chunks count towards the screen.
void Diagnostics::onSnapshotData(const Packet &message)
{
    if (m_snapshotBuffer.isEmpty()) {
        return;
    }
    const int chunk = message.u16(2);
    if (chunk >= Chunks) {
        qDebug("Snapshot chunk %d is not on the screen", chunk);
        return;
    }
    memcpy(m_snapshotBuffer.data() + chunk * ChunkBytes, message.data + ChunkHeader, ChunkBytes);
    if (!m_chunkArrived[size_t(chunk)]) {
        m_chunkArrived[size_t(chunk)] = true;
        --m_missingChunks;
    }
}

void Diagnostics::saveSnapshot(const QImage &image)
{
    const QString file =
        prompts()->getSaveFileName(m_link->dialogParent(), tr("Save Image"), lastUsedFolder(),
                                   tr("Image (*.png)"), QStringLiteral("png"));
    if (file.isEmpty()) {
        return;
    }
    const QFileInfo info(file);
    lastUsedFolder() = info.absolutePath();
    if (!image.save(file, "PNG", 80)) {
        prompts()->critical(m_link->dialogParent(), tr("Snapshot"), tr("Cannot write to the file"),
                            Prompts::Ok, Prompts::NoButton);
    }
}
