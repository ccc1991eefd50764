/*
 * Works out the least time a path could take from packet and work counters, and prints measured
 * rows beside that floor. Counters taken before and after a run are subtracted, and the difference
 * gives the floor.
 */
#include "bench/benchtable.h"

#include <algorithm>
#include <cstdio>

double BenchTable::floorMs(const SimPace::Counters &moved, int waitedRoundTrips, double timersMs)
{
    const double frameMs = SimPace::FrameUs / 1000.0;
    // Rounds up, as a partly filled frame still takes a whole one: FramePackets + 1 packets need 2
    // frames.
    const auto frames = [](int64_t packets) {
        return double((packets + SimPace::FramePackets - 1) / SimPace::FramePackets);
    };
    // Both directions share the same frames, so the busier one sets the link time, not their sum.
    const double linkMs = std::max(frames(moved.outPackets), frames(moved.inPackets)) * frameMs;
    const double workMs = moved.workUs / 1000.0;
    return std::max(linkMs, workMs) + waitedRoundTrips * frameMs + timersMs;
}

SimPace::Counters BenchTable::difference(const SimPace::Counters &after,
                                         const SimPace::Counters &before)
{
    return {after.outPackets - before.outPackets, after.inPackets - before.inPackets,
            after.workUs - before.workUs};
}

void BenchTable::addTimed(const QString &path, double programMs, double floorMs,
                          const QString &notes)
{
    // A floor of zero gives ratio 0 instead of a division by zero.
    add({path, QString::asprintf("%.0f ms", programMs), QString::asprintf("%.0f ms", floorMs),
         floorMs > 0 ? programMs / floorMs : 0, notes});
}

void BenchTable::print() const
{
    std::printf("%-34s %16s %16s %7s  %s\n", "path", "program", "floor", "ratio", "floor from");
    for (const Row &row : m_rows) {
        std::printf("%-34s %16s %16s %7.2f  %s\n", qPrintable(row.path), qPrintable(row.program),
                    qPrintable(row.floor), row.ratio, qPrintable(row.notes));
    }
    for (const Row &row : m_rows) {
        if (!row.script.isEmpty()) {
            std::printf("bench: %s\n", qPrintable(row.script));
            continue;
        }
        // A copy, because replace() changes the string in place and the row is const.
        QString name = row.path;
        std::printf("bench: %s ratio %.2f\n", qPrintable(name.replace(' ', '_')), row.ratio);
    }
}
