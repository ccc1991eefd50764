#include "editors/parimgform.h"

#include "params/parimg.h"
#include "resources/resourcememory.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

ParImgForm::ParImgForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                       const ResourceMemory *memory)
    : ParForm(parent, parameterIndex)
    , m_lookup(std::move(lookup))
    , m_memory(memory)
    , m_comboBox(new QComboBox(this))
{
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    // Long labels must not widen the dock; the open list still shows them whole.
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboBox->setMinimumContentsLength(8);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParImgForm::choose);
    refreshValue();
}

// The slot table may have changed since the last look (the resources dialog edits it), so
// the items are made again each time.
void ParImgForm::refreshValue()
{
    const auto *parameter = dynamic_cast<const ParImg *>(m_lookup());
    const QSignalBlocker blocker(m_comboBox);
    fillItems(parameter ? parameter->value : 0);
    m_comboBox->setCurrentIndex(parameter ? m_comboBox->findData(int(parameter->value)) : -1);
    setEnabled(parameter != nullptr);
}

void ParImgForm::fillItems(int current)
{
    m_comboBox->clear();
    m_comboBox->addItem(tr("No image"), 0);
    const int count = m_memory ? m_memory->count() : 0;
    for (int slot = 1; slot < count; ++slot) {
        m_comboBox->addItem(slotLabel(slot), slot);
    }
    // A slot beyond the table stays what the parameter holds until the user picks another.
    if (current >= std::max(count, 1)) {
        m_comboBox->addItem(tr("%1: not in the slot table").arg(current), current);
    }
}

QString ParImgForm::slotLabel(int slot) const
{
    const ResourceSlotEntry entry = m_memory->entry(slot);
    if (entry.isEmpty()) {
        return tr("%1: empty").arg(slot);
    }
    const QString name = QString::fromUtf8(entry.name);
    return tr("%1: %2").arg(slot).arg(name.isEmpty() ? ResourceMemory::typeName(entry.type)
                                                     : name);
}

void ParImgForm::choose(int item)
{
    auto *parameter = dynamic_cast<ParImg *>(m_lookup());
    const int slot = m_comboBox->itemData(item).toInt();
    if (!parameter || item < 0 || slot == parameter->value) {
        return;
    }
    parameter->setValue(slot);
    emit valueChanged(index);
}
