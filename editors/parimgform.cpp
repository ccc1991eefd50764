#include "editors/parimgform.h"

#include "params/parimg.h"
#include "resources/resourcememory.h"

#include <QComboBox>
#include <QSignalBlocker>

ParImgForm::ParImgForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                       const ResourceMemory *memory)
    : ParComboForm(parent, parameterIndex, std::move(lookup))
    , m_memory(memory)
{
    refreshValue();
}

// The slot table may have changed since the last look (the resources dialog edits it), so
// the items are made again each time.
void ParImgForm::refreshValue()
{
    const auto *image = dynamic_cast<const ParImg *>(parameter());
    const QSignalBlocker blocker(comboBox());
    fillItems(image ? image->value : 0);
    comboBox()->setCurrentIndex(image ? comboBox()->findData(int(image->value)) : -1);
    setEnabled(image != nullptr);
}

void ParImgForm::fillItems(int current)
{
    comboBox()->clear();
    comboBox()->addItem(tr("No image"), 0);
    const int count = m_memory ? m_memory->count() : 0;
    for (int slot = 1; slot < count; ++slot) {
        comboBox()->addItem(slotLabel(slot), slot);
    }
    // A slot beyond the table stays what the parameter holds until the user picks another.
    if (current >= std::max(count, 1)) {
        comboBox()->addItem(tr("%1: not in the slot table").arg(current), current);
    }
}

QString ParImgForm::slotLabel(int slot) const
{
    const ResourceSlotEntry entry = m_memory->entry(slot);
    if (entry.isEmpty()) {
        return tr("%1: empty").arg(slot);
    }
    const QString name = QString::fromUtf8(entry.name);
    return tr("%1: %2").arg(slot).arg(name.isEmpty() ? ResourceMemory::typeName(entry.type) : name);
}

void ParImgForm::choose(int item)
{
    auto *image = dynamic_cast<ParImg *>(parameter());
    const int slot = comboBox()->itemData(item).toInt();
    if (!image || item < 0 || slot == image->value) {
        return;
    }
    const QByteArray before = valueBytes(image);
    image->setValue(slot);
    reportEdit(before, 0);
}
