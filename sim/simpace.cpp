#include "sim/simpace.h"

#include "sim/simcodes.h"
#include "sim/simflash.h"

#include <algorithm>
#include <thread>

namespace
{

uint16_t codeWordOf(const QByteArray &packet)
{
    return packet.size() < 2 ? 0xFFFF : uint16_t(uchar(packet[0]) | uchar(packet[1]) << 8);
}

// A data record's byte count, the 16-bit word after the code word, at most a whole record.
int recordBytes(const QByteArray &packet, int most)
{
    if (packet.size() < 4) {
        return 0;
    }
    return std::min<int>(uchar(packet[2]) | uchar(packet[3]) << 8, most);
}

} // namespace

SimPace::SimPace()
    : m_epoch(std::chrono::steady_clock::now())
{
}

int64_t SimPace::nowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 m_epoch)
        .count();
}

void SimPace::sleepUntil(int64_t timeUs) const
{
    std::this_thread::sleep_until(m_epoch + std::chrono::microseconds(timeUs));
}

int64_t SimPace::frameFor(int64_t &directionFrame, int64_t fromUs)
{
    int64_t frame = std::max({fromUs / FrameUs, directionFrame, m_firstFrame});
    auto slot = m_used.lower_bound(frame);
    while (slot != m_used.end() && slot->first == frame && slot->second >= FramePackets) {
        ++frame;
        ++slot;
    }
    ++m_used[frame];
    directionFrame = frame;
    // Neither direction takes a frame before its own last one again, and nothing is handed
    // over a second late: frames before both are done with.
    const int64_t stale = nowUs() / FrameUs - 1000;
    m_firstFrame = std::max({m_firstFrame, std::min(m_outFrame, m_inFrame), stale});
    m_used.erase(m_used.begin(), m_used.lower_bound(m_firstFrame));
    return frame;
}

int64_t SimPace::outPacket(int64_t sentUs)
{
    ++m_counters.outPackets;
    if (!m_on) {
        return sentUs;
    }
    return std::max(sentUs, frameFor(m_outFrame, sentUs) * FrameUs);
}

int64_t SimPace::take(const QByteArray &packet, int64_t arrivalUs)
{
    const int64_t work = workUs(packet);
    m_counters.workUs += work;
    if (!m_on) {
        return arrivalUs;
    }
    // Work queues behind earlier work. A sector erase arriving at 5200 us on an idle module ends
    // at 50200 us; a packet without work would be answered at 6000 us.
    m_busyUntilUs = std::max(m_busyUntilUs, arrivalUs) + work;
    // The answer goes out in a later frame than its request came in.
    return std::max(m_busyUntilUs, (arrivalUs / FrameUs + 1) * FrameUs);
}

int64_t SimPace::inPacket(int64_t readyUs)
{
    ++m_counters.inPackets;
    if (!m_on) {
        return readyUs;
    }
    return std::max(readyUs, frameFor(m_inFrame, readyUs) * FrameUs);
}

int64_t SimPace::workUs(const QByteArray &packet)
{
    switch (codeWordOf(packet)) {
    case SimCode::FlashErase:
        return SectorEraseUs;
    case SimCode::FlashData:
        // Multiplying before dividing charges part of a page in proportion: 128 bytes cost 350 us.
        return int64_t(PageProgramUs) * recordBytes(packet, SimFlash::MaxRecord) / PageSize;
    case SimCode::FirmwareWrite:
        // The loader erases the sector and programs it whole.
        return SectorEraseUs + int64_t(PageProgramUs) * SectorSize / PageSize;
    case SimCode::EepromWrite:
        return EepromWriteUs;
    default:
        return 0;
    }
}
