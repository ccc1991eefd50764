#pragma once

#include "editors/parform.h"

#include <QColor>

#include <cstdint>

class ParCol;

namespace Ui
{
class ParColForm;
}

// Edits an RGB565 colour with one 6-bit slider per channel; red and blue show twice their
// 5-bit value and move in steps of 2, up to 62.
class ParColForm : public ParForm
{
    Q_OBJECT

public:
    // The top of the red and blue sliders: twice the largest 5-bit value.
    static constexpr int FiveBitTop = 62;

    ParColForm(QWidget *parent, int parameterIndex, ParCol *parameter, const QString &descriptor);
    ~ParColForm() override;

    void refreshValue() override;
    // Moves the sliders to the colour and nothing else: what is shown is the parameter's
    // own value (the module's, as a rule), which must not go back to it.
    void showColour(uint16_t colourWord);
    // A colour chosen for the parameter (the colour helper's): shown, stored and reported
    // once, when it differs from the parameter's.
    void applyColour(uint16_t colourWord, quint64 gesture = 0);
    QString colourTitle() const;
    // The colour last shown or packed from the sliders.
    uint16_t colour() const { return m_colour; }
    // Text that stays readable on the background: light on dark colours, dark on light.
    static QColor contrastingText(const QColor &background);
    // What assistive tools call one channel's controls: "Ch. A bar color, Red".
    static QString channelName(const QString &colourTitle, const QString &channel);

public slots:
    void valueChange();

private:
    // The spin boxes and the tint follow the sliders once per event-loop turn, however many
    // channels changed: the style sheet and the boxes' text are the dearest steps of
    // showing a colour, and a burst from the module would otherwise outrun the editor.
    void tint();
    void followSliders();
    uint16_t packedSliders() const;

    Ui::ParColForm *m_ui = nullptr;
    ParCol *m_parameter = nullptr;
    uint16_t m_colour = 0;
    bool m_followPending = false;
};
