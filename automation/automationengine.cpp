/*
 * Turns connection changes, the suspend, the resume and the start of a minute into jobs for the
 * PresetLoader. Rules are read from the settings again before one is looked for, so an edit made
 * while the program runs counts from the next event. The suspend only fills m_beforeSleep;
 * putBack(), queued by a resume rule without a preset, uses the values and drops them.
 */
#include "automation/automationengine.h"

#include "automation/automationclock.h"
#include "automation/presetloader.h"
#include "automation/sleepwatcher.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "device/module.h"

AutomationEngine::AutomationEngine(Module *module, PresetLoader *loader,
                                   const AutomationRules &rules, AutomationClock *clock,
                                   SleepWatcher *sleep, QObject *parent)
    : QObject(parent)
    , m_module(module)
    , m_loader(loader)
    , m_rules(rules)
    , m_sleep(sleep)
{
    connect(module, &Module::connectionChanged, this, &AutomationEngine::onConnection);
    connect(sleep, &SleepWatcher::sleepBegins, this, &AutomationEngine::onSleep);
    connect(sleep, &SleepWatcher::resumed, this, &AutomationEngine::onResume);
    connect(clock, &AutomationClock::minuteBegan, this, &AutomationEngine::onMinute);
    clock->start();
}

// The pointer reaches into m_rules and holds only until the next reload, so callers use it at
// once.
const AutomationRule *AutomationEngine::ruleFor(AutomationRule::Event event)
{
    m_rules.reload();
    for (const AutomationRule &rule : m_rules.rules()) {
        if (rule.event == event) {
            return &rule;
        }
    }
    return nullptr;
}

void AutomationEngine::onConnection(bool connected)
{
    const AutomationRule *rule = connected ? ruleFor(AutomationRule::Event::Connect) : nullptr;
    if (rule) {
        runRule(*rule);
    }
}

// The values the program holds when the suspend begins are the ones to put back.
void AutomationEngine::onSleep()
{
    // Emptied first, so that a suspend without a ready module does not leave the values of an
    // earlier one to be put back.
    m_beforeSleep = HostSnapshot();
    if (m_module->isReady()) {
        m_beforeSleep.take(*m_module);
    }
}

void AutomationEngine::onResume()
{
    if (const AutomationRule *rule = ruleFor(AutomationRule::Event::Resume)) {
        runRule(*rule);
    }
}

void AutomationEngine::onMinute(const QDateTime &now)
{
    if (now == m_lastMinute) {
        return; // said twice: the rule ran already
    }
    m_lastMinute = now;
    m_rules.reload();
    for (const AutomationRule &rule : m_rules.rules()) {
        // The loader queues the job and runs it from the event loop, so m_rules does not change
        // under this loop.
        if (rule.firesAt(now)) {
            runRule(rule);
        }
    }
}

void AutomationEngine::runRule(const AutomationRule &rule)
{
    if (rule.preset > 0) {
        m_loader->load(rule.preset, rule.cause());
        return;
    }
    // The cause is the job's key: a second resume replaces a job still waiting. load() puts "load
    // " before its key, so the two kinds do not replace each other.
    m_loader->run(rule.cause(), [this] { return putBack(); });
}

QString AutomationEngine::putBack()
{
    const QString cause = logText("resumed from suspend");
    if (m_beforeSleep.hostCount() == 0) {
        return logText("Nothing to put back (%1): no values were kept before the suspend")
            .arg(cause);
    }
    const OperationGuard guard(m_module->operationGate());
    if (!guard) {
        return logText("Values not put back (%1): an operation runs").arg(cause);
    }
    m_beforeSleep.putBack(m_module, true);
    // Dropped once used, so a later resume does not put the same values over newer changes.
    m_beforeSleep = HostSnapshot();
    return logText("Values put back: %1").arg(cause);
}
