#include "resources/resourcesmanager.h"
#include "ui_resourcesmanager.h"

#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "resources/resourcememory.h"
#include "ui/progressbarreport.h"
#include "ui/qtprompts.h"
#include "ui/screenfit.h"
#include "ui/treechoice.h"
#include "ui/treecolumns.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>

namespace
{

// The columns of slotsTree. Index also carries the slot number as user data, which currentSlot()
// reads back.
enum Column : int { Index, Name, Type, Info, Size };

} // namespace

ResourcesManager::ResourcesManager(ResourceMemory *memory, OperationGate *gate, QWidget *parent)
    : EditingDialog(parent)
    , m_ui(new Ui::ResourcesManager)
    , m_memory(memory)
    , m_gate(gate)
    , m_operations(memory, gate)
{
    m_ui->setupUi(this);
    keepWithinScreen(this);
    fitColumnsToContents(m_ui->slotsTree, Name);
    m_ui->formatButton->setEnabled(false);
    m_ui->addButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    keepRoomForPreview();
    m_ui->progressBar->hide();
    m_ui->previewLabel->hide();
    m_ui->memoryLabel->hide();
    m_ui->formatsBox->addItem(ResourcesManager::tr("Slots 127"),
                              int(ResourceOperations::TableEntries));
    m_ui->formatButton->setEnabled(m_operations.canEdit() &&
                                   m_memory->count() != ResourceOperations::TableEntries);
    m_ui->spaceBar->setMaximum(m_memory->memorySize());

    connect(m_ui->formatButton, &QPushButton::clicked, this, &ResourcesManager::format);
    connect(m_ui->slotsTree, &QTreeWidget::currentItemChanged, this,
            &ResourcesManager::slotSelected);
    // A row can lose its highlight and stay current: the buttons follow the highlight.
    connect(m_ui->slotsTree, &QTreeWidget::itemSelectionChanged, this,
            &ResourcesManager::slotSelected);
    connect(m_ui->addButton, &QPushButton::clicked, this, &ResourcesManager::addSlot);
    connect(m_ui->delButton, &QPushButton::clicked, this, &ResourcesManager::delSlot);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &ResourcesManager::save);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_gate, &OperationGate::busyChanged, this, [this](bool busy) {
        if (!busy && m_previewPending) {
            QMetaObject::invokeMethod(this, &ResourcesManager::updatePreview, Qt::QueuedConnection);
        }
    });
    fillSlotList();
    updateSpace();
}

ResourcesManager::~ResourcesManager()
{
    delete m_ui;
}

void ResourcesManager::run(Module *module)
{
    ResourcesManager dialog(&module->resourceMemory(), module->operationGate(),
                            windowOf(module->dialogParent()));
    // The model is cleared with the connection: the dialog must not stay on it, and the user
    // is told why it went.
    bool lost = false;
    connect(module, &Module::connectionClosed, &dialog, [&dialog, &lost] {
        lost = true;
        dialog.leave();
    });
    prompts()->exec(&dialog);
    if (lost) {
        announceLine(logText("Resources closed: the Orvane was disconnected."));
    }
}

int ResourcesManager::currentSlot() const
{
    const QTreeWidgetItem *item = chosenItem(m_ui->slotsTree);
    return item ? item->data(Index, Qt::UserRole).toInt() : -1;
}

// The row chosen before stays chosen, so that a slot just filled or emptied is the one shown.
void ResourcesManager::fillSlotList()
{
    const int chosen = currentSlot();
    // The rows change at once: the buttons and the preview follow once, at the end.
    const QSignalBlocker blocker(m_ui->slotsTree);
    m_ui->slotsTree->clear();
    m_ui->saveButton->setEnabled(m_operations.canEdit() && m_memory->isModified());
    if (!m_operations.canEdit()) {
        // Nothing can be changed: say so instead of failing later.
        showMemoryNote(m_operations.memoryNote());
    } else if (m_memory->count() == 0) {
        noteUnformatted();
    }
    QTreeWidgetItem *again = nullptr;
    for (const ResourceOperations::SlotRow &row : m_operations.slotRows()) {
        QTreeWidgetItem *item = addRow(row);
        if (row.slot == chosen) {
            again = item;
        }
    }
    m_ui->addButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    chooseItem(m_ui->slotsTree, again);
    slotSelected();
}

// The rows below the list keep their room while hidden, so that the buttons never move,
// where the screen has that room; on a small one the list keeps it instead.
void ResourcesManager::keepRoomForPreview()
{
    for (bool retain : {true, false}) {
        for (QWidget *widget : {static_cast<QWidget *>(m_ui->progressBar),
                                static_cast<QWidget *>(m_ui->previewLabel)}) {
            QSizePolicy policy = widget->sizePolicy();
            policy.setRetainSizeWhenHidden(retain);
            widget->setSizePolicy(policy);
        }
        const QScreen *shown = screen();
        const int room = shown ? shown->availableGeometry().height() : 0;
        // The frame's title bar is not known before the dialog is shown: leave it 40 pixels.
        if (!retain || minimumSizeHint().height() + 40 <= room) {
            break;
        }
    }
}

// Said over the dialog, once it is on the screen, and from the event loop.
void ResourcesManager::noteUnformatted()
{
    if (!isVisible()) {
        m_noteWhenShown = true;
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            prompts()->warning(this, tr("Format"),
                               tr("No slotst available. Memory in not formatted!"), Prompts::Ok,
                               Prompts::NoButton);
        },
        Qt::QueuedConnection);
}

void ResourcesManager::showEvent(QShowEvent *event)
{
    EditingDialog::showEvent(event);
    if (m_noteWhenShown) {
        m_noteWhenShown = false;
        noteUnformatted();
    }
}

void ResourcesManager::showMemoryNote(const QString &text)
{
    m_ui->memoryLabel->setText(text);
    m_ui->memoryLabel->show();
}

QString ResourcesManager::sizeText(qint64 bytes)
{
    if (bytes < 1024) {
        return tr("%1 B").arg(bytes);
    }
    return tr("%1 KB").arg(QLocale().toString(double(bytes) / 1024, 'f', 1));
}

QTreeWidgetItem *ResourcesManager::addRow(const ResourceOperations::SlotRow &row)
{
    auto *item = new QTreeWidgetItem(m_ui->slotsTree);
    item->setData(Index, Qt::UserRole, row.slot);
    item->setText(Index, QString::number(row.slot));
    item->setText(Type, row.typeText);
    if (!row.known) {
        return item;
    }
    item->setText(Size, sizeText(row.size));
    if (!row.empty) {
        item->setText(Name, row.name);
        item->setText(Info, row.info);
    }
    return item;
}

void ResourcesManager::updateButtons()
{
    const int slot = currentSlot();
    if (slot < 0) {
        m_ui->addButton->setEnabled(false);
        m_ui->delButton->setEnabled(false);
        return;
    }
    const bool empty = m_memory->entry(slot).isEmpty();
    m_ui->addButton->setEnabled(empty && m_operations.canEdit());
    m_ui->delButton->setEnabled(!empty && m_operations.canEdit());
}

void ResourcesManager::updateSpace()
{
    if (!m_operations.hasMemory()) {
        // A range of 0..0 would make the bar run as a busy indicator.
        m_ui->spaceBar->setRange(0, 1);
        m_ui->spaceBar->setValue(0);
        return;
    }
    if (!m_operations.isOverfull()) {
        m_ui->spaceBar->setValue(m_memory->usedBytes());
        // A few images in a large memory round down to nothing: the bar says so.
        const bool small = m_memory->usedBytes() > 0 &&
                           qint64(m_memory->usedBytes()) * 100 < qint64(m_memory->memorySize());
        m_ui->spaceBar->setFormat(small ? tr("< 1 %") : tr("%p %"));
        return;
    }
    prompts()->warning(this, tr("Memory"), tr("Memory is full! Save will fail."), Prompts::Ok,
                       Prompts::NoButton);
    m_ui->spaceBar->setValue(m_memory->memorySize());
}

void ResourcesManager::slotSelected()
{
    m_ui->addButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    // Queued, so that the selection change finishes before a read that may wait for the module.
    // The slot is looked up when the call runs: after quick moves through the list, the queued
    // calls work on the row current by then.
    QMetaObject::invokeMethod(this, &ResourcesManager::updatePreview, Qt::QueuedConnection);
    updateButtons();
}

// Every change of the model holds the gate from the question on, so that nothing starts
// while the user answers.
void ResourcesManager::format()
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return;
    }
    if (m_operations.formatLosesData() &&
        prompts()->warning(this, tr("Format"),
                           tr("All stored data will be lost. Do you want to continue?"),
                           Prompts::Yes | Prompts::No, Prompts::NoButton) != Prompts::Yes) {
        return;
    }
    if (!changed(m_operations.format(m_ui->formatsBox->currentData().toInt()))) {
        return;
    }
    m_ui->formatButton->setEnabled(false);
}

void ResourcesManager::addSlot()
{
    // Fixed before the file dialog opens, so the picture goes to the slot that was selected at the
    // click.
    const int slot = currentSlot();
    const OperationGuard guard(m_gate);
    if (slot < 0 || !guard) {
        return;
    }
    const QString file =
        prompts()->getOpenFileName(this, tr("Open Resource File"), lastUsedFolder(),
                                   tr("Images (*.png *.gif *.bmp *.jpg *.jpeg)"));
    if (file.isEmpty()) {
        return;
    }
    lastUsedFolder() = QFileInfo(file).absolutePath();
    changed(m_operations.addPicture(slot, file));
}

void ResourcesManager::delSlot()
{
    const int slot = currentSlot();
    const OperationGuard guard(m_gate);
    if (slot < 0 || !guard) {
        return;
    }
    changed(m_operations.deleteSlot(slot));
}

// Tells what the change came to and shows the table it left.
bool ResourcesManager::changed(const OperationResult &result)
{
    // Told before the status is tested, because a successful result can carry a note as well.
    result.tell(this);
    // A refused change leaves the list and its selection in place, so the user can try again on
    // the same row.
    if (!result.ok()) {
        return false;
    }
    fillSlotList();
    updateSpace();
    return true;
}

void ResourcesManager::save()
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return;
    }
    ProgressBarReport progress(m_ui->progressBar);
    m_operations.save(&progress).tell(this);
    // Refilled after a failure too. ResourceMemory::save() clears the modified mark only on
    // success, so the Save button stays available for another try.
    fillSlotList();
}

void ResourcesManager::updatePreview()
{
    const int slot = currentSlot();
    if (slot < 0) {
        m_ui->previewLabel->hide();
        return;
    }
    // Empty slots, "Image LR" and other types have no preview.
    if (m_memory->entry(slot).type != ResourceOperations::TypeImageTb) {
        m_ui->previewLabel->hide();
        return;
    }
    m_previewPending = false;
    ProgressBarReport progress(m_ui->progressBar);
    QImage image;
    const OperationResult result = m_operations.picture(slot, &image, &progress);
    switch (result.status) {
    case OperationResult::Busy:
        m_previewPending = true;
        return;
    case OperationResult::Invalid:
        // A damaged entry: the label says why there is no picture.
        m_ui->previewLabel->setText(result.notes.value(0).text);
        m_ui->previewLabel->show();
        return;
    case OperationResult::Failed:
        appendLine(result.notes.value(0).text);
        m_ui->previewLabel->hide();
        return;
    case OperationResult::Done:
        break;
    }
    // The user may have moved on while the slot was read; the new row's preview follows.
    if (currentSlot() == slot) {
        m_ui->previewLabel->setPixmap(QPixmap::fromImage(image));
        m_ui->previewLabel->show();
    }
}

int ResourcesManager::settle(int result)
{
    // The running operation must end first; its wait is still on the stack.
    if (m_gate->isBusy()) {
        return Stay;
    }
    if (!m_memory->isModified()) {
        return result;
    }
    const auto answer = askToSave(tr("the Orvane's resource memory"));
    if (answer == Prompts::Save) {
        save();
    } else if (answer == Prompts::Discard) {
        m_memory->discardChanges();
    } else {
        return Stay;
    }
    return result;
}
