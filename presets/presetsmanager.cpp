/*
 * Shows the module's preset slots in a dialog and lets the user load, store or delete one. Answers
 * about slots fill a PresetSlotList, whose slotChanged signal updates the matching row, and the
 * buttons follow the chosen row and the operation gate. A button sends a request to the module;
 * its reply comes back through the preset store, which makes the dialog ask for that slot's info
 * again and tell the user. The dialog is run modally, and its list is registered with the store
 * for just that time.
 */
#include "presets/presetsmanager.h"
#include "ui_presetsmanager.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"
#include "ui/qtprompts.h"
#include "ui/screenfit.h"
#include "ui/treechoice.h"
#include "ui/treecolumns.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

PresetsManager::PresetsManager(Module *module, uint32_t presets)
    : QDialog(windowOf(module->dialogParent()))
    , m_ui(new Ui::PresetsManager)
    , m_module(module)
    , m_list(new PresetSlotList(module, presets, this))
{
    m_ui->setupUi(this);
    keepWithinScreen(this);
    fitColumnsToContents(m_ui->slotsTree, 1); // the name
    connect(m_ui->slotsTree, &QTreeWidget::currentItemChanged, this, &PresetsManager::slotSelected);
    // The buttons act on the highlighted row only, whatever row the keyboard is on.
    connect(m_ui->slotsTree, &QTreeWidget::itemSelectionChanged, this,
            &PresetsManager::slotSelected);
    // A double click goes by the load button's state, so it loads nothing that the button would
    // not.
    connect(m_ui->slotsTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_ui->loadButton->isEnabled()) {
            loadSlot();
        }
    });
    connect(m_ui->loadButton, &QPushButton::clicked, this, &PresetsManager::loadSlot);
    connect(m_ui->storeButton, &QPushButton::clicked, this, &PresetsManager::storeSlot);
    connect(m_ui->delButton, &QPushButton::clicked, this, &PresetsManager::eraseSlot);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    // While another operation runs on the module the buttons wait for it.
    connect(module->operationGate(), &OperationGate::busyChanged, this,
            &PresetsManager::slotSelected);
    connect(m_list, &PresetSlotList::slotChanged, this, &PresetsManager::showSlot);
    connect(module->presetStore(), &PresetStore::slotReplied, this, &PresetsManager::onReply);
    // Comes last, so that the signals set off by filling the tree and by the answers find their
    // receivers connected.
    refresh();
}

PresetsManager::~PresetsManager()
{
    delete m_ui;
}

void PresetsManager::refresh()
{
    QTreeWidget *tree = m_ui->slotsTree;
    tree->clear();
    // Every slot has its row from the start, so a reply lands in its slot's row whatever
    // order the replies come in.
    for (int slot = 0; slot < slotCount(); ++slot) {
        // The row shows the slot counted from 1 but keeps it counted from 0 in its data. Rows are
        // also found by their position, so they have to stay in slot order: sorting the tree would
        // put answers in the wrong rows.
        auto *item = new QTreeWidgetItem(tree, {QString::number(slot + 1)});
        item->setData(0, Qt::UserRole, slot);
    }
    slotSelected();
    m_list->refresh();
}

QString PresetsManager::viewTypeText(int type)
{
    return PresetSlotList::viewTypeText(type);
}

void PresetsManager::showSlot(int slot)
{
    QTreeWidgetItem *item = m_ui->slotsTree->topLevelItem(slot);
    if (!item) {
        return;
    }
    item->setText(1, m_list->slotName(slot));
    item->setText(2, m_list->slotUsed(slot) ? viewTypeText(m_list->viewType(slot)) : tr("empty"));
    // The buttons depend on the info that just came, so they are worked out again when it is about
    // the chosen row.
    if (item == chosenItem(m_ui->slotsTree)) {
        slotSelected();
    }
}

// Reads the text of the row, not the list, so it is empty until showSlot has filled the row.
QString PresetsManager::slotName(int row) const
{
    const QTreeWidgetItem *item = m_ui->slotsTree->topLevelItem(row);
    return item ? item->text(1) : QString();
}

// Everything is switched off first, so each early return leaves no button on. A known slot can be
// stored to; loading and deleting also need a name, so an empty slot offers storing only.
void PresetsManager::slotSelected()
{
    m_ui->loadButton->setEnabled(false);
    m_ui->storeButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    const int slot = currentSlot();
    // A slot whose info has not come yet may hold a preset: it offers nothing.
    if (slot < 0 || !m_list->slotKnown(slot)) {
        return;
    }
    m_ui->storeButton->setEnabled(true);
    const bool named = !slotName(slot).isEmpty();
    m_ui->loadButton->setEnabled(named);
    m_ui->delButton->setEnabled(named);
}

// Gives -1 while another operation holds the gate, so the actions that start from here refuse then
// too, whatever state their buttons are in.
int PresetsManager::currentSlot() const
{
    const QTreeWidgetItem *item = chosenItem(m_ui->slotsTree);
    if (!item || m_module->operationGate()->isBusy()) {
        return -1;
    }
    const int slot = item->data(0, Qt::UserRole).toInt();
    return slot >= 0 && slot < slotCount() ? slot : -1;
}

void PresetsManager::loadSlot()
{
    const int slot = currentSlot();
    if (slot < 0) {
        return;
    }
    m_module->sendPresetLoadRequest(uint16_t(slot));
    // The title changes with the request, without waiting for the module's reply.
    m_module->presetStore()->showInTitle(slotName(slot));
}

void PresetsManager::storeSlot()
{
    const int slot = currentSlot();
    QString name;
    // The slot is read again after the name prompt, which lets events through: if another row was
    // chosen or an operation began meanwhile, nothing is stored. The order of the conditions
    // matters, as the prompt must not open without a slot.
    if (slot < 0 || !askName(slotName(slot), &name) || currentSlot() != slot) {
        return;
    }
    // Latin-1 takes one byte per character, so a name cut to 16 characters fits the 16 bytes of
    // the slot.
    m_module->sendPresetStoreRequest(uint16_t(slot), name.toLatin1());
    chooseItem(m_ui->slotsTree, nullptr);
}

bool PresetsManager::askName(const QString &current, QString *name)
{
    QInputDialog input(this);
    input.setWindowTitle(tr("Preset"));
    input.setLabelText(tr("Preset Name:"));
    input.setTextEchoMode(QLineEdit::Normal);
    input.setTextValue(current);
    // Laid out now, so that its OK button is there to follow the name.
    input.adjustSize();
    // Both are looked up inside Qt's own dialog and may be null, so each use is guarded.
    auto *edit = input.findChild<QLineEdit *>();
    auto *buttons = input.findChild<QDialogButtonBox *>();
    QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    // The module keeps 16 bytes: a longer name is refused as it is typed, not cut later.
    if (edit) {
        edit->setMaxLength(NameLength);
    }
    const auto check = [&](const QString &text) {
        const bool refused = PresetSlotList::readsAsEmpty(text);
        const bool empty = text.isEmpty();
        const QString reason = PresetSlotList::emptyNameReason();
        input.setLabelText(refused ? tr("Preset Name:") + QLatin1Char('\n') + reason
                                   : tr("Preset Name:"));
        if (edit) {
            edit->setToolTip(refused ? reason : QString());
        }
        if (ok) {
            ok->setEnabled(!refused && !empty);
        }
    };
    connect(&input, &QInputDialog::textValueChanged, &input, check);
    // The text was set before the signal was connected, so the initial name has to be checked by
    // hand; an empty one disables OK at once.
    check(current);
    if (prompts()->exec(&input) != QDialog::Accepted) {
        return false;
    }
    *name = input.textValue().left(NameLength);
    // Repeats the checks on the final text, so that they hold even if the edit field or the OK
    // button was not found.
    return !name->isEmpty() && !PresetSlotList::readsAsEmpty(*name);
}

void PresetsManager::eraseSlot()
{
    const int slot = currentSlot();
    if (slot < 0) {
        return;
    }
    const Prompts::Button answer = prompts()->question(
        this, tr("Preset"), tr("Delete preset %1 \"%2\"?").arg(slot + 1).arg(slotName(slot)),
        Prompts::Yes | Prompts::No, Prompts::No);
    // The question ran the event loop: the row or the module may have changed meanwhile.
    if (answer != Prompts::Yes || currentSlot() != slot) {
        return;
    }
    m_module->sendPresetEraseRequest(uint16_t(slot));
    chooseItem(m_ui->slotsTree, nullptr);
}

// Any code other than loaded or stored is reported as a deletion, so a new kind of reply needs its
// own branch here.
void PresetsManager::onReply(int code, int slot)
{
    if (code == Msg::PresetLoaded) {
        notifyLoaded(slot);
    } else if (code == Msg::PresetStored) {
        notifyStored(slot);
    } else {
        notifyErased(slot);
    }
}

// Does nothing when the module is not connected, is busy, or the store already has a slot list in
// use.
void PresetsManager::run(Module *module)
{
    PresetStore *store = module->presetStore();
    if (!module->isConnected() || module->operationGate()->isBusy() || store->slotList()) {
        return;
    }
    PresetsManager dialog(module, store->presetsWord());
    // Nothing of a closed connection may be acted on from the dialog; the user is told why
    // it went.
    bool lost = false;
    // With the dialog as context, the connection ends when the dialog is destroyed, so the lambda
    // cannot run later with references to these locals.
    connect(module, &Module::connectionClosed, &dialog, [&dialog, &lost] {
        lost = true;
        dialog.reject();
    });
    store->setSlotList(dialog.slotList());
    prompts()->exec(&dialog);
    // Taken back before the function returns, because the list is a child of the dialog and is
    // destroyed with it.
    store->setSlotList(nullptr);
    if (lost) {
        announceLine(logText("Presets closed: the Orvane was disconnected."));
    }
}

void PresetsManager::notifyLoaded(int slot)
{
    notify(slot, tr("Preset %1 loaded.").arg(slot + 1));
}

void PresetsManager::notifyStored(int slot)
{
    notify(slot, tr("Preset %1 stored.").arg(slot + 1));
}

void PresetsManager::notifyErased(int slot)
{
    notify(slot, tr("Preset %1 deleted.").arg(slot + 1));
}

// The slot's info is asked for again before the message is shown, so that its row comes to show
// what the module holds now.
void PresetsManager::notify(int slot, const QString &text)
{
    m_list->requestSlot(slot);
    announceLine(text);
    prompts()->information(this, tr("Preset"), text, Prompts::Ok, Prompts::NoButton);
}
