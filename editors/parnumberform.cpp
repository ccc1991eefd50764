/*
 * Keeps a slider and a spin box in step with one integer parameter. The parameter is fetched
 * through the lookup for each refresh and each edit, no pointer to it being kept. A change in
 * either control goes to commit as a raw value; commit stores it, reads the parameter back and has
 * show set both controls with their signals blocked, so an edit does not come round again.
 * reportEdit is called only when the stored value has changed.
 */
#include "editors/parnumberform.h"

#include "params/parint.h"
#include "params/paruint.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <optional>

namespace
{

struct Range {
    int min = 0;
    int max = 0;
    int value = 0;
};

// ParInt and ParUInt share their fields, not a base that has them.
std::optional<Range> rangeOf(const ParBase *parameter)
{
    if (const auto *p = dynamic_cast<const ParInt *>(parameter)) {
        return Range{p->min, p->max, p->value};
    }
    if (const auto *p = dynamic_cast<const ParUInt *>(parameter)) {
        return Range{p->min, p->max, p->value};
    }
    return std::nullopt;
}

void store(ParBase *parameter, int raw)
{
    if (auto *p = dynamic_cast<ParInt *>(parameter)) {
        p->setValue(raw);
    } else if (auto *u = dynamic_cast<ParUInt *>(parameter)) {
        u->setValue(raw);
    }
}

} // namespace

ParNumberForm::ParNumberForm(QWidget *parent, int parameterIndex, ParameterLookup lookup,
                             const ParameterDescription &description)
    : ParForm(parent, parameterIndex)
    , m_lookup(std::move(lookup))
    , m_scale(description.scale)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_spinBox(new QDoubleSpinBox(this))
{
    m_slider->setObjectName(QStringLiteral("slider"));
    m_spinBox->setObjectName(QStringLiteral("spinBox"));
    m_slider->setMinimumWidth(60);
    m_spinBox->setDecimals(description.decimals);
    m_spinBox->setSingleStep(m_scale);
    // Typing 150 should send 150, not 1, 15 and 150.
    m_spinBox->setKeyboardTracking(false);
    if (!description.unit.isEmpty()) {
        m_spinBox->setSuffix(QLatin1Char(' ') + description.unit);
    }
    // A typed value goes to the nearest step: say how far apart the steps lie.
    const QString step = m_spinBox->textFromValue(m_scale) + m_spinBox->suffix();
    m_spinBox->setToolTip(tr("Steps of %1").arg(step));
    m_slider->setToolTip(m_spinBox->toolTip());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_spinBox);

    connect(m_slider, &QSlider::valueChanged, this, &ParNumberForm::commit);
    trackDrags(m_slider);
    // Rounded, since the division can fall just short: with a scale of 0.1, 0.3 / 0.1 gives
    // 2.9999999999999996, which a plain int conversion would turn into 2 instead of 3.
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double shown) { commit(int(std::lround(shown / m_scale))); });
    refreshValue();
}

void ParNumberForm::refreshValue()
{
    const std::optional<Range> range = rangeOf(m_lookup());
    // A range with a single value leaves nothing to choose, so the form is disabled, as it is for
    // a parameter of another type.
    setEnabled(range && range->min < range->max);
    if (range) {
        show(range->min, range->max, range->value);
    }
}

void ParNumberForm::commit(int raw)
{
    ParBase *parameter = m_lookup();
    const std::optional<Range> before = rangeOf(parameter);
    if (!before) {
        return;
    }
    // Taken before store, while the parameter still holds the old value.
    const QByteArray bytes = valueBytes(parameter);
    store(parameter, raw);
    const Range after = *rangeOf(parameter);
    show(after.min, after.max, after.value);
    if (after.value != before->value) {
        reportEdit(bytes, dragGesture());
    }
}

// With min above max both controls hold min alone, as the parameter does.
void ParNumberForm::show(int min, int max, int value)
{
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker spinBlocker(m_spinBox);
    // The ranges come before the values: a value of 50 set while the slider still ran to 10 would
    // be cut to 10.
    m_slider->setRange(min, max);
    m_slider->setValue(value);
    m_spinBox->setRange(min * m_scale, std::max(min, max) * m_scale);
    m_spinBox->setValue(value * m_scale);
}
