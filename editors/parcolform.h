#pragma once

#include "editors/parform.h"

#include <cstdint>

class ParCol;

namespace Ui
{
class ParColForm;
}

// Edits an RGB565 colour with one 6-bit slider per channel; red and blue show twice their
// 5-bit value, and the lowest bit of those two sliders is dropped when packing.
class ParColForm : public ParForm
{
    Q_OBJECT

public:
    ParColForm(QWidget *parent, int parameterIndex, ParCol *parameter, const QString &descriptor);
    ~ParColForm() override;

    void refreshValue() override;
    // Moves the sliders to the colour; every slider that moves stores and reports a colour.
    void showColour(uint16_t colourWord);
    QString colourTitle() const;
    // The colour last shown or packed from the sliders.
    uint16_t colour() const { return m_colour; }

public slots:
    void valueChange();

private:
    // Tints once per event-loop turn, however many channels of the colour changed: the
    // style sheet is by far the dearest step of showing a colour.
    void tint();
    void applyTint();
    uint16_t packedSliders() const;

    Ui::ParColForm *m_ui = nullptr;
    ParCol *m_parameter = nullptr;
    uint16_t m_colour = 0;
    bool m_tintPending = false;
};
