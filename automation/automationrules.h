#pragma once

#include "automation/automationrule.h"

#include <QString>
#include <QVector>

// The automation rules as the program's settings keep them (the window's and the demo's
// each their own), one a line of words. The command line edits them while the program
// runs, so the program reads them again before it acts on them.
class AutomationRules
{
public:
    // The settings of the program (organization and application name, as QSettings takes
    // them).
    AutomationRules(const QString &organization, const QString &application);
    // The rules of the window program, or of the demo.
    static AutomationRules ofProgram(bool demo);

    void reload();
    // False when the settings could not be written.
    bool save() const;
    const QVector<AutomationRule> &rules() const { return m_rules; }
    // Adds the rule, in place of the one of the same event; true when it replaced one.
    bool add(const AutomationRule &rule);
    // The rule of the same event as rule, or -1.
    int indexOfEvent(const AutomationRule &rule) const;
    void remove(int index);

private:
    QString m_organization;
    QString m_application;
    QVector<AutomationRule> m_rules;
};
