/*
 * Translates parameter values between the raw integers the module keeps and the text or JSON a
 * script sees. A reference is first resolved to a host and index; from there a value is either
 * formatted, or parsed into a checked raw integer that is then assigned to the parameter. The
 * descriptor supplies names, units, scale and option texts, while the parameter object supplies
 * the value and its limits. The kind of a value is found by dynamic_cast, in the same way for
 * reading and writing, so a new parameter class needs a branch in each of these chains.
 */
#include "device/parametertext.h"

#include "device/module.h"
#include "params/descriptorparser.h"
#include "params/effectcatalogue.h"
#include "params/parcol.h"
#include "params/parenum.h"
#include "params/parimg.h"
#include "params/parint.h"
#include "params/paruint.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace
{

// The effects that catalogueNames() walks, in the order of its list. The names of an effect absent
// here fail isKnownReference(), though resolve() still finds them on a module that has the effect,
// as it searches the hosts themselves.
const int catalogueEffects[] = {Effect::Global,   Effect::Oscillator,    Effect::VuMeter,
                                Effect::Envelope, Effect::SpectrumBands, Effect::Goniometer,
                                Effect::AnalogVu, Effect::FrequencyTune, Effect::Spectral};

// Gives an empty description when the host or the parameter is absent, so callers need no check of
// their own.
ParameterDescription descriptionOf(const Module &module, int host, int index)
{
    const HostEntry *entry = module.host(host);
    const ParBase *parameter = entry ? entry->parameter(index) : nullptr;
    return parameter ? parseDescriptor(
                           parameterDescriptor(entry->effect, parameter->word, Wording::English))
                     : ParameterDescription();
}

// Null for an absent host or parameter. A dynamic_cast of null is null too, so the type chains
// below pass over it to their last return.
const ParBase *parameterAt(const Module &module, int host, int index)
{
    const HostEntry *entry = module.host(host);
    return entry ? entry->parameter(index) : nullptr;
}

// Integers keep their range in int32_t; a range whose min is above its max holds min alone.
bool numberRange(const ParBase *parameter, int *min, int *max)
{
    // With min 10 and max 5 the range becomes 10 to 10, and parse() then takes raw 10 alone.
    if (const auto *number = dynamic_cast<const ParInt *>(parameter)) {
        *min = number->min;
        *max = qMax(number->min, number->max);
        return true;
    }
    if (const auto *number = dynamic_cast<const ParUInt *>(parameter)) {
        *min = number->min;
        *max = qMax(number->min, number->max);
        return true;
    }
    return false;
}

// The 0 at the end is no real value: call this after numberRange() has returned true.
int numberValue(const ParBase *parameter)
{
    if (const auto *number = dynamic_cast<const ParInt *>(parameter)) {
        return number->value;
    }
    if (const auto *number = dynamic_cast<const ParUInt *>(parameter)) {
        return number->value;
    }
    return 0;
}

QString scaled(int raw, const ParameterDescription &description)
{
    // Raw 25 with scale 0.1 and one decimal gives "2.5".
    return QString::number(raw * description.scale, 'f', description.decimals);
}

QString withUnit(const QString &number, const ParameterDescription &description)
{
    return description.unit.isEmpty() ? number : number + QLatin1Char(' ') + description.unit;
}

} // namespace

QString ParameterText::name(int effect, int word)
{
    // Scripts name and read values in English, whatever the window's language.
    const QString text = parameterDescriptor(effect, word, Wording::English);
    // Returned before the effect name is joined on, so callers can test for an empty name instead
    // of meeting "Effect/" without a label.
    if (text.isEmpty()) {
        return QString();
    }
    return effectName(effect, Wording::English) + QLatin1Char('/') + parseDescriptor(text).name;
}

QStringList ParameterText::catalogueNames()
{
    QStringList names;
    for (const int effect : catalogueEffects) {
        for (const int id : parameterIds(effect)) {
            names << name(effect, id);
        }
    }
    return names;
}

namespace
{

// Matches HOST:INDEX, such as 3:12. At most five digits on each side keep toInt() in resolve()
// from overflowing. The pattern is static, so it is compiled once.
const QRegularExpression &placePattern()
{
    static const QRegularExpression place(QStringLiteral("^(\\d{1,5}):(\\d{1,5})$"));
    return place;
}

} // namespace

bool ParameterText::isKnownReference(const QString &reference, QString *error)
{
    // Only the form of a place is tested: 99999:99999 passes here, and resolve() decides whether
    // the module has it.
    if (placePattern().match(reference).hasMatch() ||
        catalogueNames().contains(reference, Qt::CaseInsensitive)) {
        return true;
    }
    *error = tr("Unknown parameter \"%1\": give \"Effect/Label\" or HOST:INDEX "
                "(meterdeckctl get lists them)")
                 .arg(reference);
    return false;
}

// Tries the reference as HOST:INDEX, then as a name. For a place, *host and *index are written
// before the lookup, so they change even when the result is false; for a name they are written
// only on a match.
bool ParameterText::resolve(const Module &module, const QString &reference, int *host, int *index,
                            QString *error)
{
    const QRegularExpressionMatch match = placePattern().match(reference);
    if (match.hasMatch()) {
        *host = match.captured(1).toInt();
        *index = match.captured(2).toInt();
        if (parameterAt(module, *host, *index)) {
            return true;
        }
        *error = tr("The Orvane has no parameter %1").arg(reference);
        return false;
    }
    // The first match in host order, then index order, wins. If two hosts carry the same effect,
    // the name means the lower host, and the other one can be reached only as HOST:INDEX.
    for (int h = 0; h < module.hostCount(); ++h) {
        const HostEntry *entry = module.host(h);
        for (int i = 0; i < entry->size(); ++i) {
            const ParBase *parameter = entry->parameter(i);
            if (parameter &&
                name(entry->effect, parameter->word).compare(reference, Qt::CaseInsensitive) == 0) {
                *host = h;
                *index = i;
                return true;
            }
        }
    }
    // An unknown name keeps the error that isKnownReference() wrote; a name the catalogue has gets
    // the message that this module lacks it.
    if (isKnownReference(reference, error)) {
        *error = tr("The Orvane has no parameter %1").arg(reference);
    }
    return false;
}

// 0x2e88 holds red 5, green 52 and blue 8, which shift up to 0x28, 0xd0 and 0x40: "#28d040
// (0x2e88)". The lost low bits come back as zeros, so white, 0xffff, reads #f8fcf8.
QString ParameterText::colourText(uint16_t colour)
{
    // The top bits of each channel, as the module's RGB565 word keeps them.
    const int red = (colour >> 11 & 0x1F) << 3;
    const int green = (colour >> 5 & 0x3F) << 2;
    const int blue = (colour & 0x1F) << 3;
    return QStringLiteral("#%1%2%3 (0x%4)")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .arg(colour, 4, 16, QLatin1Char('0'));
}

// Writes *raw only when it returns true.
bool ParameterText::parseColour(const QString &text, int *raw)
{
    static const QRegularExpression rgbOnly(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    static const QRegularExpression wordOnly(QStringLiteral("^0[xX]([0-9a-fA-F]{1,4})$"));
    // As get prints it, "#28d040 (0x2e88)": both forms, which must name one colour.
    static const QRegularExpression both(
        QStringLiteral("^#([0-9a-fA-F]{6})\\s*\\(0[xX]([0-9a-fA-F]{1,4})\\)$"));
    const QString value = text.trimmed();
    const auto fromRgb = [](const QString &hex) {
        // Each channel keeps its top bits in the word.
        const uint32_t rgb = hex.toUInt(nullptr, 16);
        // Each shift joins the channel's position with the bits it loses: 19 is 16 + 3, 10 is 8 +
        // 2, and blue loses 3. Several colours therefore share a word: #28d040 and #2fd347 both
        // give 0x2e88.
        return int((rgb >> 19 & 0x1F) << 11 | (rgb >> 10 & 0x3F) << 5 | (rgb >> 3 & 0x1F));
    };
    if (const QRegularExpressionMatch match = rgbOnly.match(value); match.hasMatch()) {
        *raw = fromRgb(match.captured(1));
        return true;
    }
    if (const QRegularExpressionMatch match = wordOnly.match(value); match.hasMatch()) {
        *raw = int(match.captured(1).toUInt(nullptr, 16));
        return true;
    }
    // The two halves are compared as words, after the low bits are gone. "#2fd347 (0x2e88)" is
    // accepted, "#28d040 (0x2e89)" is not.
    const QRegularExpressionMatch match = both.match(value);
    if (!match.hasMatch() ||
        fromRgb(match.captured(1)) != int(match.captured(2).toUInt(nullptr, 16))) {
        return false;
    }
    *raw = fromRgb(match.captured(1));
    return true;
}

QString ParameterText::typeName(int typeCode)
{
    switch (typeCode) {
    case ParTypeInt:
    // Signed and unsigned integers share one word, as parse() takes the same text for both.
    case ParTypeUInt:
        return QStringLiteral("number");
    case ParTypeEnum:
        return QStringLiteral("option");
    case ParTypeCol:
        return QStringLiteral("colour");
    case ParTypeImg:
        return QStringLiteral("image");
    }
    return QStringLiteral("unknown");
}

QString ParameterText::format(const Module &module, int host, int index)
{
    const ParBase *parameter = parameterAt(module, host, index);
    const ParameterDescription description = descriptionOf(module, host, index);
    if (const auto *option = dynamic_cast<const ParEnum *>(parameter)) {
        // A value beyond the descriptor's texts, or one whose text is empty, is shown as its
        // number, a form parse() also accepts for an option.
        const QString text = description.options.value(option->value);
        return text.isEmpty() ? QString::number(option->value) : text;
    }
    if (const auto *colour = dynamic_cast<const ParCol *>(parameter)) {
        return colourText(colour->colour);
    }
    if (const auto *image = dynamic_cast<const ParImg *>(parameter)) {
        return QString::number(image->value);
    }
    int min = 0;
    int max = 0;
    // The limits are not used here; the call only tells whether the parameter is a number.
    // Anything else, an absent parameter included, ends as an empty string.
    if (numberRange(parameter, &min, &max)) {
        return withUnit(scaled(numberValue(parameter), description), description);
    }
    return QString();
}

QJsonObject ParameterText::json(const Module &module, int host, int index)
{
    const ParBase *parameter = parameterAt(module, host, index);
    const HostEntry *entry = module.host(host);
    const ParameterDescription description = descriptionOf(module, host, index);
    QJsonObject object;
    const QString parameterName = parameter ? name(entry->effect, parameter->word) : QString();
    // A parameter without a name keeps the key with a JSON null, and the label follows it.
    object[QStringLiteral("name")] = parameterName.isEmpty() ? QJsonValue() : parameterName;
    object[QStringLiteral("label")] =
        parameterName.isEmpty() ? QJsonValue() : QJsonValue(description.name);
    object[QStringLiteral("place")] = QStringLiteral("%1:%2").arg(host).arg(index);
    object[QStringLiteral("type")] = typeName(parameter ? parameter->typeCode() : 0);
    object[QStringLiteral("text")] = format(module, host, index);
    if (const auto *option = dynamic_cast<const ParEnum *>(parameter)) {
        // The value is the option's index; its wording is under "text".
        object[QStringLiteral("value")] = option->value;
        object[QStringLiteral("options")] = QJsonArray::fromStringList(description.options);
    } else if (const auto *colour = dynamic_cast<const ParCol *>(parameter)) {
        object[QStringLiteral("value")] = int(colour->colour);
    } else if (const auto *image = dynamic_cast<const ParImg *>(parameter)) {
        object[QStringLiteral("value")] = int(image->value);
    }
    int min = 0;
    int max = 0;
    if (numberRange(parameter, &min, &max)) {
        // Raw 25 with scale 0.1 gives value 2.5, raw 25 and step 0.1. The value is not rounded to
        // the descriptor's decimals, as the text is.
        object[QStringLiteral("value")] = numberValue(parameter) * description.scale;
        object[QStringLiteral("raw")] = numberValue(parameter);
        object[QStringLiteral("unit")] = description.unit;
        object[QStringLiteral("min")] = min * description.scale;
        object[QStringLiteral("max")] = max * description.scale;
        // One raw unit is the smallest change, so the step equals the scale.
        object[QStringLiteral("step")] = description.scale;
    }
    return object;
}

// Writes *raw only when it returns true, and *error only when it returns false. The kind of the
// parameter decides which text is accepted, and the result is ready for assign().
bool ParameterText::parse(Module &module, int host, int index, const QString &text, int *raw,
                          QString *error)
{
    const ParBase *parameter = parameterAt(module, host, index);
    const ParameterDescription description = descriptionOf(module, host, index);
    const QString value = text.trimmed();
    if (const auto *option = dynamic_cast<const ParEnum *>(parameter)) {
        // Bounded by both the parameter's count and the descriptor's texts, as either may be the
        // shorter.
        for (int i = 0; i < option->count && i < description.options.size(); ++i) {
            // Texts are tried before numbers. With the options "1", "2" and "4", the input "2"
            // matches the second text and gives raw 1, not raw 2.
            if (description.options[i].compare(value, Qt::CaseInsensitive) == 0) {
                *raw = i;
                return true;
            }
        }
        bool ok = false;
        const int number = value.toInt(&ok);
        // Lets an option without a text be set by its index.
        if (ok && number >= 0 && number < option->count) {
            *raw = number;
            return true;
        }
        *error = tr("\"%1\" is no option of %2: it takes %3")
                     .arg(value, description.name,
                          description.options.mid(0, option->count).join(QStringLiteral(", ")));
        return false;
    }
    if (dynamic_cast<const ParCol *>(parameter)) {
        if (parseColour(value, raw)) {
            return true;
        }
        *error = tr("\"%1\" is no colour: give #RRGGBB or 0xNNNN (RGB565), or both as get "
                    "prints them, the same colour")
                     .arg(value);
        return false;
    }
    if (dynamic_cast<const ParImg *>(parameter)) {
        bool ok = false;
        const int slot = value.toInt(&ok);
        // The count includes slot 0, so with 5 slots the images are 1 to 4.
        const int slotCount = module.resourceMemory().count();
        // Zero is accepted whatever the size of the table, even when it is empty.
        if (ok && slot == 0) {
            *raw = 0; // no image
            return true;
        }
        if (ok && slot >= 1 && slot < slotCount) {
            *raw = slot;
            return true;
        }
        *error = slotCount > 1
                     ? tr("Slot %1 is beyond the slot table: give 0 for none or 1 to %2")
                           .arg(value)
                           .arg(slotCount - 1)
                     : tr("Slot %1 is beyond the slot table: the resource memory holds no "
                          "slots, only 0 (none) can be set")
                           .arg(value);
        return false;
    }
    int min = 0;
    int max = 0;
    // Reached by every other kind and by an absent parameter, whose name in the message is then
    // empty.
    if (!numberRange(parameter, &min, &max)) {
        *error = tr("%1 cannot be set").arg(description.name);
        return false;
    }
    QString number = value;
    // The unit is optional and its case is ignored. The space left before it goes with the
    // trimmed() below: "2.5 dB" becomes "2.5".
    if (!description.unit.isEmpty() && number.endsWith(description.unit, Qt::CaseInsensitive)) {
        number.chop(description.unit.size());
    }
    bool ok = false;
    const double given = number.trimmed().toDouble(&ok);
    // The number of raw units in the given value: 2.5 at scale 0.1 is 25.
    const double steps = given / description.scale;
    const double whole = std::round(steps);
    const QString range = withUnit(
        scaled(min, description) + QStringLiteral(" to ") + scaled(max, description), description);
    if (!ok || !std::isfinite(steps)) {
        *error = tr("\"%1\" is no number; %2 takes %3").arg(value, description.name, range);
        return false;
    }
    // The tolerance absorbs binary rounding: 0.3 / 0.1 comes out just under 3 and is taken as 3.
    // 0.25 / 0.1 is half a step off and is refused. Above one step it grows with the value, as the
    // rounding error does.
    if (std::abs(steps - whole) > 1e-6 * qMax(1.0, std::abs(steps))) {
        *error = tr("%1 is no multiple of %2: %3 takes steps of that size")
                     .arg(value, withUnit(QString::number(description.scale), description),
                          description.name);
        return false;
    }
    // Compared as doubles, so a huge number is refused before the cast to int could overflow.
    if (whole < min || whole > max) {
        *error = tr("%1 is outside the range of %2 (%3)").arg(value, description.name, range);
        return false;
    }
    *raw = int(whole);
    return true;
}

// Hands the raw value to the setter of the matching class. A null parameter or one of another
// class is left alone. The range is not checked here, so raw should come from parse() for this
// same parameter.
void ParameterText::assign(ParBase *parameter, int raw)
{
    if (auto *option = dynamic_cast<ParEnum *>(parameter)) {
        option->setValue(raw);
    } else if (auto *colour = dynamic_cast<ParCol *>(parameter)) {
        colour->setValue(raw);
    } else if (auto *image = dynamic_cast<ParImg *>(parameter)) {
        image->setValue(raw);
    } else if (auto *number = dynamic_cast<ParInt *>(parameter)) {
        number->setValue(raw);
    } else if (auto *unsignedNumber = dynamic_cast<ParUInt *>(parameter)) {
        unsignedNumber->setValue(raw);
    }
}
