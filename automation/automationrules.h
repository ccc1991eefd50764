#pragma once

#include "automation/automationrule.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The automation rules as the program's settings keep them (the window's and the demo's
// each their own), one a line of words. The command line edits them while the program
// runs, so the program reads them again before it acts on them.
class AutomationRules
{
public:
    // How an edit that keeps the rules ended: done, refused (nothing changed), or the
    // settings could not be written.
    enum class Edit { Done, Invalid, NotKept };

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

    // The edits of meterdeckctl rule and of the bus, which keep the rules at once. *text is
    // the rule's words (the added one, or the removed one), or why it was not done.
    // The words of a rule make it, in place of the one of the same event (*replaced says
    // so).
    Edit addAndSave(const QStringList &words, bool *replaced, QString *text);
    // Number counts from 1, as texts() lists them.
    Edit removeAndSave(int number, QString *text);
    // The rules as words, in their order.
    QStringList texts() const;

private:
    QString m_organization;
    QString m_application;
    QVector<AutomationRule> m_rules;
};
