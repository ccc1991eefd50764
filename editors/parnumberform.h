#pragma once

#include "editors/parameterlookup.h"
#include "editors/parform.h"
#include "params/descriptorparser.h"

class QDoubleSpinBox;
class QSlider;

// Edits a signed or unsigned integer with a slider over the raw range and a spin box that
// shows the raw value times the descriptor's scale, with its unit.
class ParNumberForm : public ParForm
{
    Q_OBJECT

public:
    ParNumberForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                  const ParameterDescription &description);

    void refreshValue() override;

private:
    void commit(int raw);
    void show(int min, int max, int value);

    ParameterLookup m_lookup;
    double m_scale = 1.0;
    QSlider *m_slider = nullptr;
    QDoubleSpinBox *m_spinBox = nullptr;
};
