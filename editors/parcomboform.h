#pragma once

#include "editors/parameterlookup.h"
#include "editors/parform.h"

class QComboBox;

// Base of the editors that choose one item of a list (an option, an image slot): one combo
// box whose user choices reach choose(); refreshValue fills it with signals blocked.
class ParComboForm : public ParForm
{
    Q_OBJECT

protected:
    ParComboForm(QWidget *parent, int parameterIndex, ParameterLookup lookup);

    virtual void choose(int item) = 0;
    ParBase *parameter() const { return m_lookup(); }
    QComboBox *comboBox() const { return m_comboBox; }

private:
    ParameterLookup m_lookup;
    QComboBox *m_comboBox = nullptr;
};
