#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <map>

// The timing of the real link and module, on or off per virtual module: a full-speed bus is
// shared by both directions, so at most FramePackets bulk packets of 64 bytes go per 1 ms
// frame, OUT and IN together (a packet goes as soon as a frame has room, each direction's
// packets in the order they were handed over), and an answer goes out in a later frame than
// its request, so a request and its reply take at least one frame. The module works
// through what it receives one message at a time, and flash and EEPROM writes keep it busy
// for their datasheet times before it answers. Off, everything is at once. Times are
// microseconds on the pace's own clock. Not thread-safe: the module's lock guards it.
class SimPace
{
public:
    static constexpr int FrameUs = 1000;
    static constexpr int FramePackets = 19;
    static constexpr int SectorEraseUs = 45000;
    static constexpr int PageProgramUs = 700; // per PageSize bytes
    static constexpr int PageSize = 256;
    static constexpr int EepromWriteUs = 5000;
    static constexpr int SectorSize = 4096;

    // What the pace has seen since the module was made.
    struct Counters {
        int64_t outPackets = 0;
        int64_t inPackets = 0;
        int64_t workUs = 0; // the time the module spent on flash and EEPROM writes
    };

    SimPace();

    void setOn(bool on) { m_on = on; }
    bool isOn() const { return m_on; }
    int64_t nowUs() const;
    // Blocks the calling thread until the pace's clock shows timeUs.
    void sleepUntil(int64_t timeUs) const;

    // An OUT packet sent now: when it has reached the module (later when its frame is full).
    int64_t outPacket() { return outPacket(nowUs()); }
    // The same for a packet sent at sentUs on the pace's clock.
    int64_t outPacket(int64_t sentUs);
    // The module takes packet, which arrived at arrivalUs: when it is done with it and may
    // answer (later, when it was still busy or the packet makes it work).
    int64_t take(const QByteArray &packet, int64_t arrivalUs);
    // An IN packet the module has ready at readyUs: when the program can read it.
    int64_t inPacket(int64_t readyUs);

    Counters counters() const { return m_counters; }
    // How long the module works on packet: the datasheet time of what it writes.
    static int64_t workUs(const QByteArray &packet);

private:
    // The frame a packet of a direction goes in: the first from fromUs, and not before the
    // direction's last packet, that both directions together have not filled.
    int64_t frameFor(int64_t &directionFrame, int64_t fromUs);

    bool m_on = false;
    std::chrono::steady_clock::time_point m_epoch;
    int64_t m_outFrame = -1; // the frame of each direction's last packet
    int64_t m_inFrame = -1;
    // Packets in each frame still to come or under way; frames before m_firstFrame are gone.
    std::map<int64_t, int> m_used;
    int64_t m_firstFrame = 0;
    int64_t m_busyUntilUs = 0;
    Counters m_counters;
};
