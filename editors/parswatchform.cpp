/*
 * Draws an RGB565 colour parameter as an icon with its hexadecimal name on a button, and turns a
 * click into editRequested; refreshValue looks the parameter up afresh and writes nothing to it.
 */
#include "editors/parswatchform.h"

#include "params/parcol.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>

namespace
{

// The expansion the module's pictures use: the low bits of each channel stay zero.
QColor expanded(uint16_t colour)
{
    // Red and blue have 5 bits and green 6: 0xFFFF becomes 248, 252, 248, so white reads #F8FCF8.
    return QColor((colour >> 11) << 3, ((colour >> 5) & 0x3F) << 2, (colour & 0x1F) << 3);
}

} // namespace

ParSwatchForm::ParSwatchForm(QWidget *parent, int parameterIndex, ParameterLookup lookup)
    : ParForm(parent, parameterIndex)
    , m_lookup(std::move(lookup))
    , m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("swatchButton"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setToolTip(tr("Edit this colour in the view's colour editors"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addStretch();
    connect(m_button, &QToolButton::clicked, this, [this] { emit editRequested(index); });
    refreshValue();
}

void ParSwatchForm::refreshValue()
{
    const auto *parameter = dynamic_cast<const ParCol *>(m_lookup());
    // Without a colour parameter the form is disabled and shows 0, which is black.
    setEnabled(parameter != nullptr);
    m_colour = parameter ? parameter->colour : 0;
    QPixmap swatch(32, 16);
    swatch.fill(expanded(m_colour));
    m_button->setIcon(QIcon(swatch));
    m_button->setIconSize(swatch.size());
    m_button->setText(expanded(m_colour).name().toUpper());
}
