#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// One rule of what the program does on its own: on an event, load a preset slot. The events
// are the module's connection (plugged in, or there at the start), the computer's resume
// from suspend (which may instead put back the values the module had before) and a time of
// day on some days of the week. Written as words, as meterdeckctl takes them and the
// settings keep them: "connect 2", "resume restore", "time 07:30 mon,tue,wed,thu,fri 3".
class AutomationRule
{
    Q_DECLARE_TR_FUNCTIONS(AutomationRule)

public:
    enum class Event { Connect, Resume, Time };
    static constexpr int AllDays = 0x7f; // bit 0 Monday ... bit 6 Sunday
    static constexpr int MaxPreset = 255;

    Event event = Event::Connect;
    // The preset slot, from 1; 0 for a resume rule that puts back the values from before.
    int preset = 1;
    QTime time; // a time rule's, to the minute
    int days = AllDays;

    // False, with *error saying why, for words that make no rule.
    static bool parse(const QStringList &words, AutomationRule *rule, QString *error);
    QStringList words() const;
    // What ran it, for the log line ("module connected").
    QString cause() const;
    // What it does, for a person (the dialog and meterdeckctl rule list).
    QString description() const;
    // One rule per event kind, and per time for the time rules.
    bool sameEvent(const AutomationRule &other) const;
    // A time rule for this minute of this day.
    bool firesAt(const QDateTime &moment) const;

    static QString daysText(int days);
    // "mon,tue", "weekdays", "weekend", "daily"; 0 for words that name no days.
    static int parseDays(const QString &text);
};
