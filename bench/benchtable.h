#pragma once

#include "sim/simpace.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rows of the benchmark table: what the program took on a paced virtual module next
// to the floor, the least any program could take for the same work on the same link and
// module, computed from the pace's figures and the fixed timers the program requires.
class BenchTable
{
public:
    struct Row {
        QString path;
        QString program; // as measured, with its unit
        QString floor;
        double ratio = 0; // program / floor; for rates floor / program
        QString notes;    // the floor's timers by name, and what else was counted
        QString script{}; // the row's line for scripts, when not "PATH ratio R"
    };

    // The floor of a path: the link's packets at FramePackets a frame or the module's work,
    // whichever is longer, plus a frame for every request whose answer the protocol makes
    // the program wait for, plus the fixed timers.
    static double floorMs(const SimPace::Counters &moved, int waitedRoundTrips, double timersMs);
    static SimPace::Counters difference(const SimPace::Counters &after,
                                        const SimPace::Counters &before);

    void add(const Row &row) { m_rows.append(row); }
    void addTimed(const QString &path, double programMs, double floorMs, const QString &notes);
    // The table, then every row once more as "bench: PATH ratio R".
    void print() const;

private:
    QVector<Row> m_rows;
};
