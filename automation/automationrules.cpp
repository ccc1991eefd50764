/*
 * Holds the rules in memory and moves them to and from a string list in QSettings. reload()
 * replaces the list with what is stored, add() and remove() change it in memory alone, and save()
 * writes the whole list as it stands. addAndSave() and removeAndSave() join one edit with its save
 * and answer with an Edit; they work on the list as last read and do not reload it.
 */
#include "automation/automationrules.h"

#include <QSettings>

#include <algorithm>

namespace
{
const QString rulesKey = QStringLiteral("automation/rules");
// The edits that keep the rules at once serve meterdeckctl and the bus, which answer in
// English (scripts read them), so their texts are not translated; the dialog has its own.
const char *const notKept = "The rules could not be kept in the settings.";
} // namespace

AutomationRules::AutomationRules(const QString &organization, const QString &application)
    : m_organization(organization)
    , m_application(application)
{
    reload();
}

AutomationRules AutomationRules::ofProgram(bool demo)
{
    return AutomationRules(QStringLiteral("Meterdeck"),
                           demo ? QStringLiteral("Meterdeck Demo") : QStringLiteral("Meterdeck"));
}

void AutomationRules::reload()
{
    // Pointers and references to single rules end here.
    m_rules.clear();
    const QSettings settings(m_organization, m_application);
    // A line that makes no rule (written by hand, or by a later version) is left out.
    for (const QString &line : settings.value(rulesKey).toStringList()) {
        AutomationRule rule;
        QString error;
        // Of two lines for the same event the first stays, while in add() the newer rule wins. The
        // order is the one stored.
        if (AutomationRule::parse(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), &rule,
                                  &error) &&
            indexOfEvent(rule) < 0) {
            m_rules.append(rule);
        }
    }
}

bool AutomationRules::save() const
{
    QSettings settings(m_organization, m_application);
    settings.setValue(rulesKey, texts());
    // Writes now instead of later, so that status() can tell of a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

int AutomationRules::indexOfEvent(const AutomationRule &rule) const
{
    for (int i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].sameEvent(rule)) {
            return i;
        }
    }
    return -1;
}

bool AutomationRules::add(const AutomationRule &rule)
{
    const int index = indexOfEvent(rule);
    if (index >= 0) {
        // It has the same event and time as the old one, so its place in the order still fits and
        // no sort is needed.
        m_rules[index] = rule;
        return true;
    }
    m_rules.append(rule);
    // Kept in order: connect, resume, then the times of day.
    std::stable_sort(m_rules.begin(), m_rules.end(),
                     [](const AutomationRule &a, const AutomationRule &b) {
                         // Relies on the order in which Event declares its values. The time
                         // decides between time rules, 07:30 before 22:00.
                         return a.event != b.event ? a.event < b.event : a.time < b.time;
                     });
    return false;
}

void AutomationRules::remove(int index)
{
    if (index >= 0 && index < m_rules.size()) {
        // The rules behind it move down by one, so a number listed earlier may now mean another
        // rule.
        m_rules.remove(index);
    }
}

// On Done *text has the rule as words() writes it, which may differ from the words given. On
// Invalid it has the reason from parse(), and *replaced is not set.
AutomationRules::Edit AutomationRules::addAndSave(const QStringList &words, bool *replaced,
                                                  QString *text)
{
    AutomationRule rule;
    if (!AutomationRule::parse(words, &rule, text)) {
        return Edit::Invalid;
    }
    *replaced = add(rule);
    // The list in memory has the edit by now and keeps it after a failed save, until the next
    // reload().
    if (!save()) {
        *text = QLatin1String(notKept);
        return Edit::NotKept;
    }
    *text = rule.words().join(QLatin1Char(' '));
    return Edit::Done;
}

AutomationRules::Edit AutomationRules::removeAndSave(int number, QString *text)
{
    // With no rules the size is 0, so every number is refused here.
    if (number < 1 || number > m_rules.size()) {
        *text = m_rules.isEmpty() ? QStringLiteral("There are no rules.")
                                  : QStringLiteral("Rule %1 is not there: the rules are 1 to %2")
                                        .arg(number)
                                        .arg(m_rules.size());
        return Edit::Invalid;
    }
    // Taken before the removal, after which the rule can no longer be asked.
    const QString words = m_rules[number - 1].words().join(QLatin1Char(' '));
    remove(number - 1);
    if (!save()) {
        *text = QLatin1String(notKept);
        return Edit::NotKept;
    }
    *text = words;
    return Edit::Done;
}

// Serves both the listing and save(), so a line must stay in the form that reload() splits at
// spaces.
QStringList AutomationRules::texts() const
{
    QStringList lines;
    for (const AutomationRule &rule : m_rules) {
        lines << rule.words().join(QLatin1Char(' '));
    }
    return lines;
}
