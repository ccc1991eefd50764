#include "editors/parenumform.h"

#include "params/parenum.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

ParEnumForm::ParEnumForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                         const QStringList &options)
    : ParForm(parent, parameterIndex)
    , m_lookup(std::move(lookup))
    , m_options(options)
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
            &ParEnumForm::choose);
    refreshValue();
}

void ParEnumForm::refreshValue()
{
    const auto *parameter = dynamic_cast<const ParEnum *>(m_lookup());
    const int count = parameter ? parameter->count : 0;
    const QSignalBlocker blocker(m_comboBox);
    if (m_comboBox->count() != count) {
        fillItems(count);
    }
    // A value from settings may lie below 0: no option is shown for it.
    const int value = parameter ? parameter->value : -1;
    m_comboBox->setCurrentIndex(value >= 0 && value < count ? value : -1);
    setEnabled(count > 0);
}

// One item per option the module counts; an option the descriptor has no label for is
// shown by its number.
void ParEnumForm::fillItems(int count)
{
    m_comboBox->clear();
    for (int option = 0; option < count; ++option) {
        m_comboBox->addItem(option < m_options.size() ? m_options.at(option)
                                                      : tr("Option %1").arg(option));
    }
}

void ParEnumForm::choose(int option)
{
    auto *parameter = dynamic_cast<ParEnum *>(m_lookup());
    if (!parameter || option < 0 || option == parameter->value) {
        return;
    }
    parameter->setValue(option);
    emit valueChanged(index);
}
