/*
 * Rebuilds a full screen from numbered chunks. request() sends and resets the tallies, onChunk()
 * runs for each routed packet, and the last missing chunk emits completed(). m_owed ties the
 * requests together: abandon() raises it, and onChunk() pays it off before it takes anything into
 * the buffer.
 */
#include "diagnostics/screenframes.h"

#include "link/modulelink.h"
#include "resources/rgb565image.h"

#include <QDebug>

#include <algorithm>

namespace
{

constexpr int ChunkHeader = 4;
constexpr int ChunkBytes = ScreenFrames::ChunkWords * 2;
// 320 * 240 * 2 is 153600 bytes, which is 2560 chunks of 60: an index below Chunks therefore never
// writes past m_words.
constexpr int ScreenBytes = ScreenFrames::Width * ScreenFrames::Height * 2;

} // namespace

ScreenFrames::ScreenFrames(ModuleLink *link, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_words(ScreenBytes, '\0')
{
    // A chunk without all its 30 words would leave a hole: it is not taken.
    m_link->registerRoute(Msg::SnapshotData, ChunkHeader + ChunkBytes,
                          [this](Packet &m) { onChunk(m); });
    m_lastActivity.start();
}

bool ScreenFrames::request()
{
    if (m_collecting) {
        abandon();
    }
    // Comes after abandon(), so that what it just added is cleared too when the silence has lasted
    // long enough.
    if (m_lastActivity.elapsed() >= SilenceMs) {
        m_owed = 0;
    }
    if (!m_link->sendPacket(Packet::withCode(Msg::SnapshotRequest, 2))) {
        return false;
    }
    ++m_requests;
    m_collecting = true;
    m_arrived.assign(Chunks, false);
    m_missing = Chunks;
    m_received = 0;
    m_lastActivity.restart();
    return true;
}

void ScreenFrames::abandon()
{
    if (!m_collecting) {
        return;
    }
    m_collecting = false;
    // With 1000 chunks in, 1560 are still owed. Repeated copies can take m_received past Chunks,
    // hence the floor of 0.
    m_owed += std::max(0, int(Chunks) - m_received);
}

void ScreenFrames::forget()
{
    m_collecting = false;
    m_owed = 0;
    m_requests = 0;
}

// Each chunk is placed by its index; only distinct chunks count towards the screen.
void ScreenFrames::onChunk(const Packet &message)
{
    m_lastActivity.restart();
    if (m_owed > 0) {
        --m_owed; // the answer to a request given up
        return;
    }
    if (!m_collecting) {
        return;
    }
    const int chunk = message.u16(2);
    if (chunk >= Chunks) {
        qDebug("Snapshot chunk %d is not on the screen", chunk);
        return;
    }
    ++m_received;
    memcpy(m_words.data() + chunk * ChunkBytes, message.data + ChunkHeader, ChunkBytes);
    if (m_arrived[size_t(chunk)]) {
        return;
    }
    m_arrived[size_t(chunk)] = true;
    if (--m_missing == 0) {
        // Cleared before the signal, so that a slot that runs at once finds no collection under
        // way.
        m_collecting = false;
        emit completed(Rgb565Image::toImage(reinterpret_cast<const uint8_t *>(m_words.constData()),
                                            m_words.size(), Width, Height));
    }
}
