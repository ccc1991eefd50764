#pragma once

#include "sim/simpace.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rows of the benchmark table: what the program took on a paced virtual module next to
// the floor, the least the protocol allows for the same work on the same link and module,
// and how much of the program's time its own fixed timers took.
class BenchTable
{
public:
    struct Row {
        QString path;
        QString program; // as measured, with its unit
        QString floor;
        double ratio = 0; // program / floor; for rates floor / program
        QString notes;    // what the floor is made of
        QString script{}; // the row's line for scripts, when not "PATH ratio R"
        QString timers{}; // the time the program's own fixed timers took, with its unit
    };

    // What the protocol needs for a path, whatever a program chooses to send: the messages
    // it must exchange (one a packet: the module sends each answer in a packet of its own),
    // the rounds of requests whose answers the next ones depend on, the module's flash and
    // EEPROM work, and the time the module is away restarting.
    struct Needs {
        int64_t outMessages = 0;
        int64_t inMessages = 0;
        int rounds = 0;
        double workMs = 0;
        double awayMs = 0;
        // Both ways at once, count messages in and out, and rounds.
        Needs &exchange(int64_t messages, int dependentRounds = 0);
        Needs &operator+=(const Needs &other);
    };

    // The floor of a path: its packets, in and out together, at FramePackets a frame or the
    // module's work, whichever is longer, plus a frame for every dependent round, plus the
    // time the module is away. The program's own timers never count.
    static double floorMs(const Needs &needs);
    // "N out + M in, R rounds, work W ms": what a floor is made of.
    static QString describe(const Needs &needs);
    static SimPace::Counters difference(const SimPace::Counters &after,
                                        const SimPace::Counters &before);

    void add(const Row &row) { m_rows.append(row); }
    void addTimed(const QString &path, double programMs, const Needs &needs, double timersMs,
                  const QString &notes = QString());
    void addTimed(const QString &path, double programMs, double floorMs, double timersMs,
                  const QString &notes);
    // The table, then every row once more as "bench: PATH ratio R".
    void print() const;

private:
    QVector<Row> m_rows;
};
