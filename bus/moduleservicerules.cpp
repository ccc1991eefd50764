// The automation rules on the bus: they are the program's settings, not the module's, so they
// pass no operation gate; only the caller is checked. They are edited and kept by the code
// that serves meterdeckctl rule.
#include "bus/moduleservice.h"

AutomationRules ModuleService::rules() const
{
    return AutomationRules::ofProgram(m_serviceName == BusNames::demoServiceName());
}

bool ModuleService::finishEdit(AutomationRules::Edit edit, const QString &text, const QString &done)
{
    switch (edit) {
    case AutomationRules::Edit::Done:
        break;
    case AutomationRules::Edit::Invalid:
        return refuse(BusNames::Error::Invalid, text);
    case AutomationRules::Edit::NotKept:
        return refuse(BusNames::Error::Failed, text);
    }
    tell(done);
    return true;
}

QStringList ModuleService::RuleList()
{
    return peerAllowed() ? rules().texts() : QStringList();
}

void ModuleService::RuleAdd(const QString &rule)
{
    if (!peerAllowed()) {
        return;
    }
    AutomationRules edited = rules();
    bool replaced = false;
    QString text;
    const AutomationRules::Edit edit =
        edited.addAndSave(rule.split(QLatin1Char(' '), Qt::SkipEmptyParts), &replaced, &text);
    finishEdit(edit, text,
               replaced ? tr("Rule replaced: %1").arg(text) : tr("Rule added: %1").arg(text));
}

void ModuleService::RuleRemove(int number)
{
    if (!peerAllowed()) {
        return;
    }
    AutomationRules edited = rules();
    QString text;
    const AutomationRules::Edit edit = edited.removeAndSave(number, &text);
    finishEdit(edit, text, tr("Rule removed: %1").arg(text));
}
