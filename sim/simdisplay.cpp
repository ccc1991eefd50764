#include "sim/simdisplay.h"

#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simhosts.h"
#include "sim/simmessage.h"
#include "sim/simparameter.h"

#include <algorithm>

namespace
{

// Coprime to the number of chunks, so stepping by it visits every chunk once.
constexpr int ChunkStride = 7;
// The module measures its load over one second, in microseconds.
constexpr int32_t MeasuredSpan = 1000000;

} // namespace

SimDisplay::SimDisplay(SimCore &core, const SimHosts &hosts)
    : m_core(core)
    , m_hosts(hosts)
{
}

QVector<uint16_t> SimDisplay::codes() const
{
    return {SimCode::SnapshotRequest, SimCode::LoadInfoRequest};
}

void SimDisplay::handle(const SimMessage &message)
{
    if (message.codeWord() == SimCode::SnapshotRequest) {
        sendSnapshot();
    } else {
        sendLoadInfo();
    }
}

QVector<uint16_t> SimDisplay::viewColours() const
{
    QVector<uint16_t> colours;
    const int host = m_hosts.viewMode() + 1;
    for (int place = 0; place < m_hosts.parameterCount(host); ++place) {
        if ((m_hosts.word(host, place) & 0xF000) == SimParameter::TypeColour) {
            colours.append(uint16_t(m_hosts.value(host, place)));
        }
    }
    return colours;
}

// The view's first colour fills the screen, its other colours take turns on a row of
// bars whose number and heights follow the view, and its last colour frames the screen.
QVector<uint16_t> SimDisplay::screen() const
{
    const QVector<uint16_t> colours = viewColours();
    const int view = m_hosts.viewMode();
    const uint16_t background = colours.value(0, 0x0000);
    QVector<uint16_t> pixels(Width * Height, background);
    uint16_t *const words = pixels.data(); // the live screen draws several a second
    const int barCount = 8 + 4 * view;
    const int barWidth = Width / barCount;
    for (int x = 0; x < Width; ++x) {
        const int bar = x / barWidth;
        const bool gap = x % barWidth >= barWidth - 2 || bar >= barCount;
        const int barHeight = 30 + (bar * 37 + view * 53) % 170;
        const uint16_t barColour =
            colours.size() > 1 ? colours[1 + bar % (colours.size() - 1)] : uint16_t(~background);
        for (int y = 0; y < Height; ++y) {
            uint16_t &pixel = words[x * Height + y];
            if (!gap && y >= Height - 10 - barHeight && y < Height - 10) {
                pixel = barColour;
            }
            if (colours.size() > 2 && (x < 2 || x >= Width - 2 || y < 2 || y >= Height - 2)) {
                pixel = colours.last();
            }
        }
    }
    return pixels;
}

void SimDisplay::sendSnapshot()
{
    const QVector<uint16_t> pixels = screen();
    // Each chunk is laid out in one go: a screen is thousands of them, made while the
    // program's request is being sent.
    QByteArray bytes(4 + 2 * ChunkWords, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    out[0] = uchar(SimCode::SnapshotData & 0xFF);
    out[1] = uchar(SimCode::SnapshotData >> 8);
    for (int i = 0; i < Chunks; ++i) {
        const int chunk = i * ChunkStride % Chunks;
        QByteArray message = bytes; // a copy of its own for each chunk
        uchar *data = reinterpret_cast<uchar *>(message.data());
        data[2] = uchar(chunk & 0xFF);
        data[3] = uchar(chunk >> 8);
        const uint16_t *words = pixels.constData() + chunk * ChunkWords;
        for (int word = 0; word < ChunkWords; ++word) {
            data[4 + 2 * word] = uchar(words[word] & 0xFF);
            data[5 + 2 * word] = uchar(words[word] >> 8);
        }
        m_core.send(SimMessage(message));
    }
}

void SimDisplay::setLoadFigures(const LoadFigures &figures)
{
    m_fixedLoad = true;
    m_load = figures;
}

// Figures that wander a little from one second to the next, heavier for the busier views.
SimDisplay::LoadFigures SimDisplay::measuredLoad() const
{
    const int n = m_loadRequests;
    const int view = std::max(m_hosts.viewMode(), 0);
    LoadFigures load;
    load.framesPerSecond = 58 - 2 * view - (n * 7) % 5;
    load.totalTime = MeasuredSpan;
    load.displayTime = MeasuredSpan / 100 * (30 + 2 * view + (n * 13) % 7);
    load.processingTime = MeasuredSpan / 100 * (18 + view + (n * 11) % 9);
    return load;
}

void SimDisplay::sendLoadInfo()
{
    ++m_loadRequests;
    const LoadFigures load = m_fixedLoad ? m_load : measuredLoad();
    SimMessage message = SimMessage::withCode(SimCode::LoadInfo);
    message.add16(uint16_t(load.framesPerSecond));
    message.add32(uint32_t(load.displayTime));
    message.add32(uint32_t(load.processingTime));
    message.add32(uint32_t(load.totalTime));
    m_core.send(message);
}
