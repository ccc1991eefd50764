#pragma once

#include "automation/automationrules.h"
#include "presets/hostsnapshot.h"

#include <QDateTime>
#include <QObject>

class AutomationClock;
class Module;
class PresetLoader;
class SleepWatcher;

// Runs the automation rules: on the module's connection, on the resume from suspend and at
// the minutes the clock says, the rule of that event loads its preset through the loader
// (which waits for a running operation to end). A resume rule without a preset puts back
// the values the program held when the suspend began.
class AutomationEngine : public QObject
{
    Q_OBJECT

public:
    AutomationEngine(Module *module, PresetLoader *loader, const AutomationRules &rules,
                     AutomationClock *clock, SleepWatcher *sleep, QObject *parent);

    SleepWatcher *sleepWatcher() const { return m_sleep; }
    // The rules as the engine last read them.
    const AutomationRules &rules() const { return m_rules; }

private:
    void onConnection(bool connected);
    void onSleep();
    void onResume();
    void onMinute(const QDateTime &now);
    // The rule of the event, read afresh from the settings; null for none.
    const AutomationRule *ruleFor(AutomationRule::Event event);
    void runRule(const AutomationRule &rule);
    QString putBack();

    Module *m_module = nullptr;
    PresetLoader *m_loader = nullptr;
    AutomationRules m_rules;
    SleepWatcher *m_sleep = nullptr;
    HostSnapshot m_beforeSleep;
    QDateTime m_lastMinute;
};
