#include "bench/benchtable.h"

#include <algorithm>
#include <cstdio>

BenchTable::Needs &BenchTable::Needs::exchange(int64_t messages, int dependentRounds)
{
    outMessages += messages;
    inMessages += messages;
    rounds += dependentRounds;
    return *this;
}

BenchTable::Needs &BenchTable::Needs::operator+=(const Needs &other)
{
    outMessages += other.outMessages;
    inMessages += other.inMessages;
    rounds += other.rounds;
    workMs += other.workMs;
    awayMs += other.awayMs;
    return *this;
}

double BenchTable::floorMs(const Needs &needs)
{
    const double frameMs = SimPace::FrameUs / 1000.0;
    const int64_t packets = needs.outMessages + needs.inMessages;
    const double linkMs =
        double((packets + SimPace::FramePackets - 1) / SimPace::FramePackets) * frameMs;
    return std::max(linkMs, needs.workMs) + needs.rounds * frameMs + needs.awayMs;
}

QString BenchTable::describe(const Needs &needs)
{
    QString text = QStringLiteral("%1 out + %2 in, %3 rounds")
                       .arg(needs.outMessages)
                       .arg(needs.inMessages)
                       .arg(needs.rounds);
    if (needs.workMs > 0) {
        text += QStringLiteral(", flash %1 ms").arg(needs.workMs, 0, 'f', 0);
    }
    if (needs.awayMs > 0) {
        text += QStringLiteral(", away %1 ms").arg(needs.awayMs, 0, 'f', 0);
    }
    return text;
}

SimPace::Counters BenchTable::difference(const SimPace::Counters &after,
                                         const SimPace::Counters &before)
{
    return {after.outPackets - before.outPackets, after.inPackets - before.inPackets,
            after.workUs - before.workUs};
}

void BenchTable::addTimed(const QString &path, double programMs, const Needs &needs,
                          double timersMs, const QString &notes)
{
    const QString made = describe(needs);
    addTimed(path, programMs, floorMs(needs), timersMs,
             notes.isEmpty() ? made : made + QStringLiteral("; ") + notes);
}

void BenchTable::addTimed(const QString &path, double programMs, double floorMs, double timersMs,
                          const QString &notes)
{
    add({path, QString::asprintf("%.0f ms", programMs), QString::asprintf("%.0f ms", floorMs),
         floorMs > 0 ? programMs / floorMs : 0, notes, QString(),
         QString::asprintf("%.0f ms", timersMs)});
}

void BenchTable::print() const
{
    std::printf("%-34s %16s %16s %7s %10s  %s\n", "path", "program", "floor", "ratio", "timers",
                "floor from");
    for (const Row &row : m_rows) {
        std::printf("%-34s %16s %16s %7.2f %10s  %s\n", qPrintable(row.path),
                    qPrintable(row.program), qPrintable(row.floor), row.ratio,
                    qPrintable(row.timers.isEmpty() ? QStringLiteral("-") : row.timers),
                    qPrintable(row.notes));
    }
    for (const Row &row : m_rows) {
        if (!row.script.isEmpty()) {
            std::printf("bench: %s\n", qPrintable(row.script));
            continue;
        }
        QString name = row.path;
        std::printf("bench: %s ratio %.2f\n", qPrintable(name.replace(' ', '_')), row.ratio);
    }
}
