/*
 * Sets up the combo box that the list editors share and hands each index change it signals, -1
 * included, to choose().
 */
#include "editors/parcomboform.h"

#include <QComboBox>
#include <QHBoxLayout>

ParComboForm::ParComboForm(QWidget *parent, int parameterIndex, ParameterLookup lookup)
    : ParForm(parent, parameterIndex)
    , m_lookup(std::move(lookup))
    , m_comboBox(new QComboBox(this))
{
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    // Long labels must not widen the dock; the open list still shows them whole.
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboBox->setMinimumContentsLength(8);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);
    // choose() is pure virtual here; the lambda calls it only on later signals, not during this
    // constructor.
    connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int item) { choose(item); });
}
