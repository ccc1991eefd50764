#pragma once

#include "editors/parameterlookup.h"
#include "editors/parform.h"

#include <cstdint>

class QToolButton;

// Shows a colour parameter as a swatch. The colour is edited in the host view; a click
// asks for that editor (editRequested).
class ParSwatchForm : public ParForm
{
    Q_OBJECT

public:
    ParSwatchForm(QWidget *parent, int parameterIndex, ParameterLookup lookup);

    void refreshValue() override;
    // The colour shown, as an RGB565 word.
    uint16_t colour() const { return m_colour; }

signals:
    void editRequested(int idx);

private:
    ParameterLookup m_lookup;
    uint16_t m_colour = 0;
    QToolButton *m_button = nullptr;
};
