#include "resources/resourcesmanager.h"
#include "ui_resourcesmanager.h"

#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "ui/progressbarreport.h"
#include "core/prompts.h"
#include "ui/screenfit.h"
#include "ui/treecolumns.h"
#include "device/module.h"
#include "resources/resourcememory.h"
#include "resources/rgb565image.h"
#include "resources/slotpicture.h"
#include "ui/qtprompts.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace
{

constexpr int TableEntries = 128;
constexpr uint16_t TypeImageTb = 0x0001;
constexpr uint16_t TypeImageLr = 0x0101;
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 240;

enum Column : int { Index, Name, Type, Info, Size };

} // namespace

ResourcesManager::ResourcesManager(ResourceMemory *memory, OperationGate *gate, QWidget *parent)
    : EditingDialog(parent)
    , m_ui(new Ui::ResourcesManager)
    , m_memory(memory)
    , m_gate(gate)
{
    m_ui->setupUi(this);
    keepWithinScreen(this);
    fitColumnsToContents(m_ui->slotsTree, Name);
    m_ui->formatButton->setEnabled(false);
    m_ui->addButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    m_ui->progressBar->hide();
    m_ui->previewLabel->hide();
    m_ui->memoryLabel->hide();
    m_ui->formatsBox->addItem(tr("Slots 127"), TableEntries);
    m_ui->formatButton->setEnabled(canEdit() && m_memory->count() != TableEntries);
    m_ui->spaceBar->setMaximum(m_memory->memorySize());

    connect(m_ui->formatButton, &QPushButton::clicked, this, &ResourcesManager::format);
    connect(m_ui->slotsTree, &QTreeWidget::currentItemChanged, this,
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

void ResourcesManager::run(Module *dock)
{
    ResourcesManager dialog(&dock->resourceMemory(), dock->operationGate(), windowOf(dock->dialogParent()));
    // The model is cleared with the connection: the dialog must not stay on it.
    connect(dock, &Module::connectionClosed, &dialog, &EditingDialog::leave);
    prompts()->exec(&dialog);
}

bool ResourcesManager::hasMemory() const
{
    return m_memory->memorySize() > 0;
}

bool ResourcesManager::canEdit() const
{
    return hasMemory() && m_memory->isTableWhole();
}

int ResourcesManager::currentSlot() const
{
    const QTreeWidgetItem *item = m_ui->slotsTree->currentItem();
    return item ? item->data(Index, Qt::UserRole).toInt() : -1;
}

void ResourcesManager::fillSlotList()
{
    m_ui->slotsTree->clear();
    m_ui->saveButton->setEnabled(canEdit() && m_memory->isModified());
    if (!hasMemory()) {
        // Nothing can be formatted, added or saved; say so instead of failing later.
        showMemoryNote(tr("This module has no resource memory that Meterdeck knows: images "
                          "cannot be stored on it."));
    } else if (!m_memory->isTableWhole()) {
        // Saving would write the lost entries as empty slots and could place new images
        // over theirs: the dialog shows what came and changes nothing.
        showMemoryNote(tr("The slot table did not arrive whole from the module: images cannot "
                          "be changed until it is read again. Press Scan to connect again."));
    } else if (m_memory->count() == 0) {
        prompts()->warning(this, tr("Format"), tr("No slotst available. Memory in not formatted!"),
                           Prompts::Ok, Prompts::NoButton);
    }
    for (int slot = 1; slot < m_memory->count(); ++slot) {
        addRow(slot);
    }
    m_ui->addButton->setEnabled(false);
    m_ui->delButton->setEnabled(false);
    updateButtons();
}

void ResourcesManager::showMemoryNote(const QString &text)
{
    m_ui->memoryLabel->setText(text);
    m_ui->memoryLabel->show();
}

void ResourcesManager::addRow(int slot)
{
    const ResourceSlotEntry entry = m_memory->entry(slot);
    auto *item = new QTreeWidgetItem(m_ui->slotsTree);
    item->setData(Index, Qt::UserRole, slot);
    item->setText(Index, QString::number(slot));
    if (!m_memory->isEntryKnown(slot)) {
        item->setText(Type, tr("Not read"));
        return;
    }
    if (entry.isEmpty()) {
        item->setText(Type, tr("Empty"));
        item->setText(Size, QString::number(0));
        return;
    }
    item->setText(Name, QString::fromUtf8(entry.name));
    item->setText(Type, ResourceMemory::typeName(entry.type));
    if (entry.type == TypeImageTb || entry.type == TypeImageLr) {
        item->setText(Info, tr("%1x%2 16bpp").arg(entry.width).arg(entry.height));
    }
    item->setText(Size, QString::number(entry.size));
}

void ResourcesManager::updateButtons()
{
    const int slot = currentSlot();
    if (slot < 0) {
        return;
    }
    const bool empty = m_memory->entry(slot).isEmpty();
    m_ui->addButton->setEnabled(empty && canEdit());
    m_ui->delButton->setEnabled(!empty && canEdit());
}

void ResourcesManager::updateSpace()
{
    if (!hasMemory()) {
        // A range of 0..0 would make the bar run as a busy indicator.
        m_ui->spaceBar->setRange(0, 1);
        m_ui->spaceBar->setValue(0);
        return;
    }
    const int used = m_memory->usedBytes();
    if (m_memory->memorySize() >= used) {
        m_ui->spaceBar->setValue(used);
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
    QMetaObject::invokeMethod(this, &ResourcesManager::updatePreview, Qt::QueuedConnection);
    updateButtons();
}

void ResourcesManager::format()
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return;
    }
    if (m_memory->count() != 0 &&
        prompts()->warning(
            this, tr("Format"), tr("All stored data will be lost. Do you want to continue?"),
            Prompts::Yes | Prompts::No, Prompts::NoButton) != Prompts::Yes) {
        return;
    }
    m_memory->format(m_ui->formatsBox->currentData().toInt());
    m_ui->formatButton->setEnabled(false);
    fillSlotList();
    updateSpace();
}

void ResourcesManager::addSlot()
{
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
    const QFileInfo info(file);
    lastUsedFolder() = info.absolutePath();
    if (!takePicture(slot, file)) {
        return;
    }
    fillSlotList();
    updateSpace();
}

// Reads the picture into the slot if its pixels fit the room the memory has left; the size
// its file claims is checked before anything is decoded.
bool ResourcesManager::takePicture(int slot, const QString &file)
{
    const int room = m_memory->freeBytes();
    QImageReader reader(file);
    QSize claimed;
    const QImage image = SlotPicture::read(reader, room, &claimed);
    if (image.isNull()) {
        if (claimed.isValid() && claimed.width() <= SlotPicture::MaxSide &&
            claimed.height() <= SlotPicture::MaxSide && SlotPicture::bytesFor(claimed) > room) {
            prompts()->critical(this, tr("Resource File"), pictureNote(claimed, room),
                                Prompts::Ok, Prompts::NoButton);
        } else {
            prompts()->critical(this, tr("Resource File"), tr("Cannot read that file format"),
                                Prompts::Ok, Prompts::NoButton);
        }
        return false;
    }
    if (image.width() > ScreenWidth || image.height() > ScreenHeight) {
        prompts()->information(this, tr("Resource File"), pictureNote(image.size(), room),
                               Prompts::Ok, Prompts::NoButton);
    }
    const QByteArray pixels = Rgb565Image::fromImage(image);
    return m_memory->setSlot(slot, TypeImageTb, image.width(), image.height(), 0,
                             QFileInfo(file).baseName().toLatin1(),
                             reinterpret_cast<const uint8_t *>(pixels.constData()),
                             pixels.size());
}

// What a picture takes of the memory: why it is refused, or a note on one larger than the
// screen.
QString ResourcesManager::pictureNote(const QSize &size, int room) const
{
    const int64_t bytes = SlotPicture::bytesFor(size);
    const QString share =
        QString::number(100.0 * double(bytes) / std::max(1, m_memory->memorySize()), 'f', 1);
    if (bytes > room) {
        return tr("The picture is %1 x %2 pixels and takes %3 bytes in the module, more than the "
                  "%4 bytes left in the resource memory: it would take %5% of the memory.")
            .arg(size.width())
            .arg(size.height())
            .arg(bytes)
            .arg(room)
            .arg(share);
    }
    return tr("The picture is %1 x %2 pixels, larger than the screen (%3 x %4). It takes %5 bytes "
              "in the module, %6% of the resource memory, which has %7 bytes left.")
        .arg(size.width())
        .arg(size.height())
        .arg(ScreenWidth)
        .arg(ScreenHeight)
        .arg(bytes)
        .arg(share)
        .arg(room);
}

void ResourcesManager::delSlot()
{
    const int slot = currentSlot();
    const OperationGuard guard(m_gate);
    if (slot < 0 || !guard) {
        return;
    }
    m_memory->clearSlot(slot);
    fillSlotList();
    updateSpace();
}

void ResourcesManager::save()
{
    const OperationGuard guard(m_gate);
    if (!guard) {
        return;
    }
    ProgressBarReport progress(m_ui->progressBar);
    const int result = m_memory->save(&progress);
    if (result < 0) {
        prompts()->critical(this, tr("Resource"), tr("Save falied with code %1").arg(result),
                            Prompts::Ok, Prompts::NoButton);
    }
    fillSlotList();
}

void ResourcesManager::updatePreview()
{
    const int slot = currentSlot();
    if (slot < 0) {
        return;
    }
    const ResourceSlotEntry entry = m_memory->entry(slot);
    if (entry.type != TypeImageTb) {
        m_ui->previewLabel->hide();
        return;
    }
    // What the entry claims is not believed beyond the bytes it names.
    if (!Rgb565Image::holds(entry.size, entry.width, entry.height)) {
        m_ui->previewLabel->setText(
            tr("The entry of slot %1 is damaged: %2 x %3 pixels do not fit in its %4 bytes.")
                .arg(slot)
                .arg(entry.width)
                .arg(entry.height)
                .arg(entry.size));
        m_ui->previewLabel->show();
        return;
    }
    const OperationGuard guard(m_gate);
    m_previewPending = !guard;
    if (!guard) {
        return;
    }
    ProgressBarReport progress(m_ui->progressBar);
    if (!m_memory->readSlot(slot, &progress)) {
        appendLine(tr("Resource read timeout"));
        m_ui->previewLabel->hide();
        return;
    }
    // The user may have moved on while the slot was read; the new row's preview follows.
    if (currentSlot() == slot) {
        showPreview(slot);
    }
}

void ResourcesManager::showPreview(int slot)
{
    const ResourceSlotEntry entry = m_memory->entry(slot);
    const QImage image =
        Rgb565Image::toImage(m_memory->imageData(slot), int(entry.size), entry.width, entry.height);
    m_ui->previewLabel->setPixmap(QPixmap::fromImage(image));
    m_ui->previewLabel->show();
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
    const auto answer = prompts()->warning(
        this, tr("Save"), tr("There are unsaved modifications."),
        Prompts::Save | Prompts::Close | Prompts::Cancel, Prompts::Save);
    if (answer == Prompts::Save) {
        save();
    } else if (answer == Prompts::Close) {
        m_memory->discardChanges();
    } else {
        return Stay;
    }
    return result;
}
