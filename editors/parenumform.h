#pragma once

#include "editors/parameterlookup.h"
#include "editors/parform.h"

#include <QStringList>

class QComboBox;

// Chooses one option of an enumeration; the items are the descriptor's option labels.
class ParEnumForm : public ParForm
{
    Q_OBJECT

public:
    ParEnumForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                const QStringList &options);

    void refreshValue() override;

private:
    void choose(int option);
    void fillItems(int count);

    ParameterLookup m_lookup;
    QStringList m_options;
    QComboBox *m_comboBox = nullptr;
};
