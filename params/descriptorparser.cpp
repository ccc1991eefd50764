#include "params/descriptorparser.h"

#include <cmath>

namespace
{

constexpr int MaxDecimals = 6;

// The fewest decimals that show every multiple of the scale without rounding it. A scale
// that rounds to 0 is not shown by them, however close to 0 it lies.
int decimalsOf(double scale)
{
    double shifted = scale;
    for (int decimals = 0; decimals < MaxDecimals; ++decimals) {
        const double whole = std::round(shifted);
        if (whole >= 1 && std::abs(shifted - whole) < 1e-9 * std::max(1.0, shifted)) {
            return decimals;
        }
        shifted *= 10;
    }
    return MaxDecimals;
}

} // namespace

ParameterDescription parseDescriptor(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    ParameterDescription description;
    description.name = lines.value(0);
    description.options = lines.mid(1);
    description.unit = lines.value(1);
    if (lines.size() >= 3) {
        bool ok = false;
        const double scale = lines.at(2).toDouble(&ok);
        // A factor of 0, below 0 or not a number could not be shown or inverted.
        if (ok && scale > 0 && std::isfinite(scale)) {
            description.scale = scale;
            description.hasScale = true;
            description.decimals = decimalsOf(scale);
        }
    }
    return description;
}
