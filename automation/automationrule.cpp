/*
 * Converts a rule between its words and its fields and tells when it applies. parse() checks the
 * words and fills a rule, and words() writes a parsed rule back in a form parse() takes again;
 * parseDays() and daysText() do the same for the day mask. cause() and description() word the rule
 * for the log and for a person.
 */
#include "automation/automationrule.h"

#include "core/log.h"

namespace
{

// The index is the bit in the day mask, so the order must stay Monday first, as firesAt() counts.
const char *const dayNames[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
// Bits 0 to 4 are 1+2+4+8+16 = 31, or 0x1f; the weekend's bits 5 and 6 are 32+64 = 96, or 0x60.
constexpr int WeekDays = 0x1f;
constexpr int Weekend = 0x60;

// "0", "256" and "two" are refused and leave *preset alone, so the 0 of a restoring rule cannot
// come in as a number.
bool parsePreset(const QString &word, int *preset)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < 1 || value > AutomationRule::MaxPreset) {
        return false;
    }
    *preset = value;
    return true;
}

} // namespace

int AutomationRule::parseDays(const QString &text)
{
    if (text == QLatin1String("daily")) {
        return AllDays;
    }
    if (text == QLatin1String("weekdays")) {
        return WeekDays;
    }
    if (text == QLatin1String("weekend")) {
        return Weekend;
    }
    // "mon,wed" gives 1 | 4 = 5, and a repeated name changes nothing. One unknown or empty name
    // refuses the whole text: "mon," splits into "mon" and "", which gives 0.
    int days = 0;
    for (const QString &name : text.split(QLatin1Char(','))) {
        int found = -1;
        for (int day = 0; day < 7; ++day) {
            if (name == QLatin1String(dayNames[day])) {
                found = day;
            }
        }
        if (found < 0) {
            return 0;
        }
        days |= 1 << found;
    }
    return days;
}

QString AutomationRule::daysText(int days)
{
    // The named sets are tried before the single days, so "mon,tue,wed,thu,fri" comes back as
    // "weekdays".
    if (days == AllDays) {
        return QStringLiteral("daily");
    }
    if (days == WeekDays) {
        return QStringLiteral("weekdays");
    }
    if (days == Weekend) {
        return QStringLiteral("weekend");
    }
    QStringList names;
    for (int day = 0; day < 7; ++day) {
        if (days & (1 << day)) {
            names << QLatin1String(dayNames[day]);
        }
    }
    return names.join(QLatin1Char(','));
}

bool AutomationRule::parse(const QStringList &words, AutomationRule *rule, QString *error)
{
    // Filled in place of *rule, which stays untouched when the words are refused.
    AutomationRule parsed;
    // value() gives an empty string outside the list, so no words at all end in the last else
    // below.
    const QString kind = words.value(0);
    const QString last = words.value(words.size() - 1);
    if (kind == QLatin1String("connect") && words.size() == 2) {
        parsed.event = Event::Connect;
    } else if (kind == QLatin1String("resume") && (words.size() == 1 || words.size() == 2)) {
        parsed.event = Event::Resume;
        // "resume" alone means the same as "resume restore"; "resume 2" goes on to the preset
        // check at the end.
        if (words.size() == 1 || last == QLatin1String("restore")) {
            parsed.preset = 0;
            *rule = parsed;
            return true;
        }
    } else if (kind == QLatin1String("time") && (words.size() == 3 || words.size() == 4)) {
        parsed.event = Event::Time;
        parsed.time = QTime::fromString(words[1], QStringLiteral("HH:mm"));
        if (!parsed.time.isValid()) {
            *error = tr("\"%1\" is no time of day (HH:MM)").arg(words[1]);
            return false;
        }
        // "time 07:30 3" leaves the days out and runs daily. Only the four-word form can give 0,
        // so words[2] in the message is the days.
        parsed.days = words.size() == 4 ? parseDays(words[2]) : AllDays;
        if (parsed.days == 0) {
            *error =
                tr("\"%1\" names no days: mon,tue,... or daily, weekdays, weekend").arg(words[2]);
            return false;
        }
    } else {
        *error = tr("A rule is \"connect N\", \"resume N|restore\" or \"time HH:MM [DAYS] N\"");
        return false;
    }
    // Reached by connect, time and a resume with a number. "connect restore" fails here, as only a
    // resume can restore.
    if (!parsePreset(last, &parsed.preset)) {
        *error = tr("\"%1\" is no preset number (1 to %2)").arg(last).arg(MaxPreset);
        return false;
    }
    *rule = parsed;
    return true;
}

QStringList AutomationRule::words() const
{
    const QString target = preset > 0 ? QString::number(preset) : QStringLiteral("restore");
    switch (event) {
    case Event::Connect:
        return {QStringLiteral("connect"), target};
    case Event::Resume:
        return {QStringLiteral("resume"), target};
    case Event::Time:
        break;
    }
    // The days are written even when they were left out: "time 07:30 3" becomes "time 07:30 daily
    // 3".
    return {QStringLiteral("time"), time.toString(QStringLiteral("HH:mm")), daysText(days), target};
}

// The loader also builds its job key from this text, so the time in it keeps two waiting time
// rules apart.
QString AutomationRule::cause() const
{
    switch (event) {
    case Event::Connect:
        return logText("module connected");
    case Event::Resume:
        return logText("resumed from suspend");
    case Event::Time:
        break;
    }
    return logText("time %1").arg(time.toString(QStringLiteral("HH:mm")));
}

QString AutomationRule::description() const
{
    const QString action =
        preset > 0 ? tr("load preset %1").arg(preset) : tr("put back the values from before");
    switch (event) {
    case Event::Connect:
        return tr("When the module connects: %1").arg(action);
    case Event::Resume:
        return tr("After resume from suspend: %1").arg(action);
    case Event::Time:
        break;
    }
    return tr("At %1 (%2): %3").arg(time.toString(QStringLiteral("HH:mm")), daysText(days), action);
}

// The days do not count: "time 07:30 mon 1" and "time 07:30 tue 2" are the same event, so one
// takes the other's place.
bool AutomationRule::sameEvent(const AutomationRule &other) const
{
    return event == other.event && (event != Event::Time || time == other.time);
}

bool AutomationRule::firesAt(const QDateTime &moment) const
{
    // Seconds are ignored. dayOfWeek() counts from 1 for Monday, so Wednesday, 3, tests bit 2,
    // value 4.
    const QTime at = moment.time();
    return event == Event::Time && at.hour() == time.hour() && at.minute() == time.minute() &&
           (days & (1 << (moment.date().dayOfWeek() - 1))) != 0;
}
