#include "automation/automationrules.h"

#include <QSettings>

#include <algorithm>

namespace
{
const QString rulesKey = QStringLiteral("automation/rules");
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
    m_rules.clear();
    const QSettings settings(m_organization, m_application);
    // A line that makes no rule (written by hand, or by a later version) is left out.
    for (const QString &line : settings.value(rulesKey).toStringList()) {
        AutomationRule rule;
        QString error;
        if (AutomationRule::parse(line.split(QLatin1Char(' '), Qt::SkipEmptyParts), &rule,
                                  &error) &&
            indexOfEvent(rule) < 0) {
            m_rules.append(rule);
        }
    }
}

bool AutomationRules::save() const
{
    QStringList lines;
    for (const AutomationRule &rule : m_rules) {
        lines << rule.words().join(QLatin1Char(' '));
    }
    QSettings settings(m_organization, m_application);
    settings.setValue(rulesKey, lines);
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
        m_rules[index] = rule;
        return true;
    }
    m_rules.append(rule);
    // Kept in order: connect, resume, then the times of day.
    std::stable_sort(m_rules.begin(), m_rules.end(),
                     [](const AutomationRule &a, const AutomationRule &b) {
                         return a.event != b.event ? a.event < b.event : a.time < b.time;
                     });
    return false;
}

void AutomationRules::remove(int index)
{
    if (index >= 0 && index < m_rules.size()) {
        m_rules.remove(index);
    }
}
