/*
 * Shows the automation rules and lets the user add and remove them, with every question asked
 * through prompts(). A new rule is filled in two steps, askEvent() and then askTarget(), which
 * needs the event to know what to offer. Both changes follow one order: ask, reload m_rules,
 * change it, then store(), which saves and builds the list anew. The reload just before the change
 * matters because rules can also be changed outside the dialog while it is open.
 */
#include "automation/automationdialog.h"
#include "ui_automationdialog.h"

#include "automation/automationengine.h"
#include "automation/sleepwatcher.h"
#include "core/prompts.h"
#include "device/module.h"
#include "presets/presetstore.h"

#include <QPushButton>

AutomationDialog::AutomationDialog(Module *module, AutomationEngine *engine, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::AutomationDialog)
    , m_module(module)
    , m_rules(engine->rules())
    , m_resumeSeen(engine->sleepWatcher()->isAvailable())
{
    m_ui->setupUi(this);
    m_ui->resumeNote->setVisible(!m_resumeSeen);
    connect(m_ui->addButton, &QPushButton::clicked, this, &AutomationDialog::addRule);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &AutomationDialog::removeRule);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The row is -1 when nothing is selected, and then there is nothing to remove.
    connect(m_ui->rulesList, &QListWidget::currentRowChanged, this,
            [this](int row) { m_ui->removeButton->setEnabled(row >= 0); });
    fill();
}

AutomationDialog::~AutomationDialog()
{
    delete m_ui;
}

void AutomationDialog::run(Module *module, AutomationEngine *engine, QWidget *parent)
{
    AutomationDialog dialog(module, engine, parent);
    prompts()->exec(&dialog);
}

void AutomationDialog::fill()
{
    m_rules.reload(); // the command line may have changed them
    m_ui->rulesList->clear();
    for (const AutomationRule &rule : m_rules.rules()) {
        // Given the list as its parent, the item adds itself to it and is owned by it.
        auto *item = new QListWidgetItem(rule.description(), m_ui->rulesList);
        if (rule.event == AutomationRule::Event::Resume && !m_resumeSeen) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(m_ui->resumeNote->text());
        }
    }
    // A rebuilt list starts without a selection made by the user.
    m_ui->removeButton->setEnabled(false);
}

void AutomationDialog::store()
{
    if (!m_rules.save()) {
        prompts()->warning(this, tr("Automation"), tr("The rules could not be kept."), Prompts::Ok,
                           Prompts::NoButton);
    }
    // Also after a failed save: fill() reloads, so the list shows the rules that were kept and not
    // the lost change.
    fill();
}

bool AutomationDialog::askEvent(AutomationRule *rule)
{
    // The order matters below: the first entry is the connection, the last the time of day, and
    // whatever lies between can only be the resume.
    QStringList events{tr("When the module connects")};
    if (m_resumeSeen) {
        events << tr("After resume from suspend");
    }
    events << tr("At a time of day");
    bool ok = false;
    const QString event =
        prompts()->getItem(this, tr("Add Rule"), tr("When:"), events, 0, false, &ok);
    if (!ok || event.isEmpty()) {
        return false;
    }
    if (event == events.first()) {
        rule->event = AutomationRule::Event::Connect;
        return true;
    }
    if (event != events.last()) {
        rule->event = AutomationRule::Event::Resume;
        return true;
    }
    const QString when = prompts()->getText(
        this, tr("Add Rule"),
        tr("Time of day (HH:MM) and days (mon,tue,... or daily, weekdays, weekend):"),
        QStringLiteral("08:00 daily"), &ok);
    if (!ok || when.isEmpty()) {
        return false;
    }
    QString error;
    // parse() takes a whole rule, so the words are completed: "08:00 weekdays" becomes time,
    // 08:00, weekdays, 1. The final 1 only fills the place of the preset, which askTarget() sets
    // afterwards.
    const QStringList words = QStringList{QStringLiteral("time")} +
                              when.split(QLatin1Char(' '), Qt::SkipEmptyParts) +
                              QStringList{QStringLiteral("1")};
    if (!AutomationRule::parse(words, rule, &error)) {
        prompts()->warning(this, tr("Add Rule"), error, Prompts::Ok, Prompts::NoButton);
        return false;
    }
    return true;
}

bool AutomationDialog::askTarget(AutomationRule *rule)
{
    // The slots of the connected module; without one, as many as a rule may name.
    const int count = m_module->isReady() && m_module->presetStore()->slotCount() > 0
                          ? m_module->presetStore()->slotCount()
                          : AutomationRule::MaxPreset;
    QStringList targets;
    // Only a resume has values from before it, so only then does an extra entry take index 0.
    const bool resume = rule->event == AutomationRule::Event::Resume;
    if (resume) {
        targets << tr("Put back the values from before the suspend");
    }
    for (int preset = 1; preset <= count; ++preset) {
        targets << tr("Load preset %1").arg(preset);
    }
    bool ok = false;
    const QString target =
        prompts()->getItem(this, tr("Add Rule"), tr("Then:"), targets, 0, false, &ok);
    // Gives -1 for a text that is not in the list, which is treated like a cancelled question.
    const int index = targets.indexOf(target);
    if (!ok || index < 0) {
        return false;
    }
    // The extra entry shifts the presets by one: "Load preset 3" has index 3 for a resume and 2
    // otherwise, and both store 3. A stored 0 stands for putting the values back.
    rule->preset = resume ? index : index + 1;
    return true;
}

void AutomationDialog::addRule()
{
    AutomationRule rule;
    // Cancelling the first question skips the second, and nothing has been changed yet.
    if (!askEvent(&rule) || !askTarget(&rule)) {
        return;
    }
    m_rules.reload();
    // Looked up after the reload, so that the index fits the current rules. A rule for the same
    // event is replaced only after a yes, and No is the default.
    const int same = m_rules.indexOfEvent(rule);
    if (same >= 0 &&
        prompts()->question(this, tr("Automation"),
                            tr("Replace the rule \"%1\"?").arg(m_rules.rules()[same].description()),
                            Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
        return;
    }
    m_rules.add(rule);
    store();
}

void AutomationDialog::removeRule()
{
    const int row = m_ui->rulesList->currentRow();
    if (row < 0 || row >= m_rules.rules().size()) {
        return;
    }
    // A copy, since the question and the reload come before the removal and the row may name
    // another rule by then. The rule is therefore looked up again by its event.
    const AutomationRule rule = m_rules.rules()[row];
    if (prompts()->question(this, tr("Automation"),
                            tr("Remove the rule \"%1\"?").arg(rule.description()),
                            Prompts::Yes | Prompts::No, Prompts::No) != Prompts::Yes) {
        return;
    }
    m_rules.reload();
    const int index = m_rules.indexOfEvent(rule);
    m_rules.remove(index);
    store();
}
