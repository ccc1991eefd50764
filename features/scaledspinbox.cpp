/*
 * Converts between the whole steps a spin box stores and the seconds it shows, in the widget's
 * locale. Validation and conversion share one parser, so they agree on what counts as a number.
 */
#include "features/scaledspinbox.h"

#include <QLocale>

#include <cmath>

void ScaledSpinBox::setStep(double seconds, int decimals)
{
    m_step = seconds;
    m_decimals = decimals;
    setSuffix(tr(" s"));
    setValue(value()); // shown anew in seconds
}

QString ScaledSpinBox::textFromValue(int value) const
{
    return locale().toString(value * m_step, 'f', m_decimals);
}

bool ScaledSpinBox::secondsOf(const QString &text, double *seconds) const
{
    QString number = text;
    if (!suffix().isEmpty() && number.endsWith(suffix())) {
        number.chop(suffix().size());
    }
    bool ok = false;
    *seconds = locale().toDouble(number.trimmed(), &ok);
    return ok;
}

int ScaledSpinBox::valueFromText(const QString &text) const
{
    double seconds = 0;
    // Text that is no number leaves the current value in place.
    return secondsOf(text, &seconds) ? int(std::lround(seconds / m_step)) : value();
}

// Seconds between two steps are taken to the nearest step; beyond the range they are not.
QValidator::State ScaledSpinBox::validate(QString &input, int &) const
{
    double seconds = 0;
    if (!secondsOf(input, &seconds)) {
        return QValidator::Intermediate;
    }
    // With steps of 0.1 s, 2.54 rounds to 25 steps. Out of range is Intermediate, not Invalid, so
    // typing can go on.
    const long steps = std::lround(seconds / m_step);
    return steps >= minimum() && steps <= maximum() ? QValidator::Acceptable
                                                    : QValidator::Intermediate;
}
