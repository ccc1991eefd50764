#pragma once

#include "editors/parcomboform.h"

#include <QStringList>

// Chooses one option of an enumeration; the items are the descriptor's option labels.
class ParEnumForm : public ParComboForm
{
    Q_OBJECT

public:
    ParEnumForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                const QStringList &options);

    void refreshValue() override;

private:
    void choose(int option) override;
    void fillItems(int count);

    QStringList m_options;
};
