#pragma once

#include "automation/automationrules.h"

#include <QDialog>

class AutomationEngine;
class Module;

namespace Ui
{
class AutomationDialog;
}

// Automation...: the rules that load a preset on their own, each change kept in the
// program's settings at once. Its questions go through the prompt seam. Resume rules are
// greyed where the computer's resume is not seen.
class AutomationDialog : public QDialog
{
    Q_OBJECT

public:
    AutomationDialog(Module *module, AutomationEngine *engine, QWidget *parent);
    ~AutomationDialog() override;

    static void run(Module *module, AutomationEngine *engine, QWidget *parent);

private:
    void fill();
    void addRule();
    void removeRule();
    // Asks what the new rule does; false when the user cancelled.
    bool askEvent(AutomationRule *rule);
    bool askTarget(AutomationRule *rule);
    void store();

    Ui::AutomationDialog *m_ui = nullptr;
    Module *m_module = nullptr;
    AutomationRules m_rules;
    bool m_resumeSeen = false;
};
