#include "editors/parenumform.h"

#include "params/parenum.h"

#include <QComboBox>
#include <QSignalBlocker>

ParEnumForm::ParEnumForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                         const QStringList &options)
    : ParComboForm(parent, parameterIndex, std::move(lookup))
    , m_options(options)
{
    refreshValue();
}

void ParEnumForm::refreshValue()
{
    const auto *enumeration = dynamic_cast<const ParEnum *>(parameter());
    const int count = enumeration ? enumeration->count : 0;
    const QSignalBlocker blocker(comboBox());
    if (comboBox()->count() != count) {
        fillItems(count);
    }
    // A value from settings may lie below 0: no option is shown for it.
    const int value = enumeration ? enumeration->value : -1;
    comboBox()->setCurrentIndex(value >= 0 && value < count ? value : -1);
    setEnabled(count > 0);
}

// One item per option the module counts; an option the descriptor has no label for is
// shown by its number.
void ParEnumForm::fillItems(int count)
{
    comboBox()->clear();
    for (int option = 0; option < count; ++option) {
        comboBox()->addItem(option < m_options.size() ? m_options.at(option)
                                                      : tr("Option %1").arg(option));
    }
}

void ParEnumForm::choose(int option)
{
    auto *enumeration = dynamic_cast<ParEnum *>(parameter());
    if (!enumeration || option < 0 || option == enumeration->value) {
        return;
    }
    const QByteArray before = valueBytes(enumeration);
    enumeration->setValue(option);
    reportEdit(before, 0);
}
