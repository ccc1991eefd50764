/*
 * Builds a parameter from its text descriptor and converts its value to and from message payloads.
 * fromDescriptor() picks the type from the number and content of the lines, then setInteger() or
 * setImage() fills in range, default or picture size. Later changes go through setValue(), and so
 * through limited(), whether they come from a caller or from a message. The type also decides the
 * payload width, which readValue() and addValue() must agree on.
 */
#include "sim/simparameter.h"

#include "params/effectcatalogue.h"
#include "sim/simmessage.h"
#include "sim/simsamples.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace
{

// A plausible range and default for a number, in the units the user sees; the first rule
// whose unit matches and whose key occurs in the name wins.
struct IntegerRule {
    const char *unit;
    const char *key;
    double min;
    double max;
    double initial;
    double channelBShift; // added to the default of channel B, so A and B do not overlap
};

// Order matters. An empty key occurs in every name, so each unit's row with an empty key comes
// last. "post hold release" stands before "release" and "hold" because it contains both.
constexpr IntegerRule integerRules[] = {
    {"dB", "gain", -24, 24, 0, 0},
    {"dB", "correction", -10, 10, 0, 0},
    {"dB", "min level", -96, 0, -60, 0},
    {"dB", "max level", -96, 12, 0, 0},
    {"dB", "split level", -96, 0, -20, 0},
    {"dB", "", -96, 0, 0, 0},
    {"deg", "start angle", -180, 180, -45, 0},
    {"deg", "end angle", -180, 180, 45, 0},
    {"deg", "phase in tune", 0, 180, 10, 0},
    {"deg", "phase range", 0, 180, 90, 0},
    {"deg", "", -180, 180, 0, 0},
    {"px", "split point", 0, 319, 200, 0},
    {"px", "horizontal end", 0, 319, 309, 0},
    {"px", "horizontal position", 0, 319, 10, 0},
    {"px", "vertical end", 0, 239, 100, 100},
    {"px", "vertical position", 0, 239, 40, 100},
    {"px", "start y", 0, 239, 180, 0},
    {"px", "end y", 0, 239, 230, 0},
    {"px", "label x", 0, 319, 10, 0},
    {"px", "label y", 0, 239, 200, 0},
    {"px", "end radius", 0, 240, 150, 0},
    {"px", "start radius", 0, 240, 20, 0},
    {"px", "width", 1, 64, 4, 0},
    {"px", "spacing", 0, 32, 2, 0},
    {"px", "step", 0, 32, 2, 0},
    {"px", "change position", 0, 319, 250, 0},
    {"px", "", 0, 319, 0, 0},
    {"ms", "post hold release", 0, 1000, 500, 0},
    {"ms", "release", 0, 1000, 300, 0},
    {"ms", "hold", 0, 1000, 800, 0},
    {"ms", "attack", 0, 1000, 10, 0},
    {"ms", "", 0, 1000, 100, 0},
    {"Hz", "min frequency", 20, 20000, 20, 0},
    {"Hz", "max frequency", 20, 20000, 20000, 0},
    {"Hz", "center frequency", 20, 20000, 440, 0},
    {"Hz", "in tune range", 1, 1000, 2, 0},
    {"Hz", "display range", 1, 2000, 50, 0},
    {"Hz", "", 20, 20000, 1000, 0},
    {"smp", "frame", 64, 4096, 1024, 0},
    {"smp", "", 1, 64, 2, 0},
    {"fps", "", 1, 120, 60, 0},
    {"fr", "", 1, 100, 10, 0},
    {"CF", "", 1, 100, 50, 0},
    {"W", "", 0, 100, 0, 0},
    {"", "step scale", 1, 16, 4, 0},
    {"", "steps", 1, 16, 8, 0},
    {"", "tracking speed", 1, 100, 20, 0},
    {"", "threshold", 0, 100, 90, 0},
    {"", "", 0, 255, 0, 0},
};

const IntegerRule *integerRule(const QString &unit, const QString &name)
{
    for (const IntegerRule &rule : integerRules) {
        // The unit must match exactly, including case, while the key may occur anywhere in the
        // name in either case.
        if (unit == QLatin1String(rule.unit) &&
            name.contains(QLatin1String(rule.key), Qt::CaseInsensitive)) {
            return &rule;
        }
    }
    return nullptr;
}

bool isNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

int toRaw(double shown, double scale)
{
    // Rounds instead of truncating, because a quotient such as 0.3 / 0.1 comes out just below 3 in
    // floating point. With a scale of 0.5, -24 becomes -48.
    return int(std::lround(shown / scale));
}

} // namespace

SimParameter::SimParameter(int type, int id, const QString &name)
    : m_type(type)
    , m_id(id)
    , m_name(name)
{
}

// The first line is the name. "Mode\nOff\nOn" has a third line that is no number, so it becomes an
// enum with two options; "Gain\ndB\n0.5" becomes a signed number whose raw range is -48 to 48.
SimParameter SimParameter::fromDescriptor(int effect, int id, const QString &descriptor,
                                          bool sampleImages)
{
    const QStringList lines = descriptor.split(QLatin1Char('\n'));
    const QString name = lines.first();
    if (lines.size() >= 3 && !isNumber(lines[2])) {
        SimParameter parameter(TypeEnum, id, name);
        // The name line is not an option, hence one less than the lines.
        parameter.m_count = lines.size() - 1;
        return parameter;
    }
    if (lines.size() == 1 && name.contains(QLatin1String("color"), Qt::CaseInsensitive)) {
        return SimParameter(TypeColour, id, name);
    }
    if (lines.size() == 1 && name.contains(QLatin1String("image"), Qt::CaseInsensitive)) {
        SimParameter parameter(TypeImage, id, name);
        parameter.setImage(effect, sampleImages);
        return parameter;
    }
    const QString unit = lines.value(1);
    const bool scaled = lines.size() >= 3;
    // A missing or zero scale becomes 1, so toRaw() has no zero to divide by.
    const double scale = scaled && lines[2].toDouble() != 0 ? lines[2].toDouble() : 1.0;
    // These units have ranges below zero, and TypeInt makes readValue() extend the sign.
    const bool isSigned = unit == QLatin1String("dB") || unit == QLatin1String("deg");
    SimParameter parameter(isSigned ? TypeInt : TypeUInt, id, name);
    parameter.setInteger(unit, scale);
    return parameter;
}

void SimParameter::setInteger(const QString &unit, double scale)
{
    const IntegerRule *rule = integerRule(unit, m_name);
    // With no rule for the unit, the range is in raw steps and the scale is not applied.
    if (!rule) {
        m_min = 0;
        m_max = 1000;
        m_value = 0;
        return;
    }
    const bool channelB = m_name.startsWith(QLatin1String("Ch. B"));
    m_min = toRaw(rule->min, scale);
    m_max = toRaw(rule->max, scale);
    // The shift is in shown units, so it is added before scaling: a vertical position starts at 40
    // px, or at 140 px when the name begins with "Ch. B".
    m_value = toRaw(rule->initial + (channelB ? rule->channelBShift : 0), scale);
    m_value = std::clamp(m_value, m_min, m_max);
}

void SimParameter::setImage(int effect, bool sampleImages)
{
    const QString name = m_name.toLower();
    SimSamples::Image shape{0, 64, 32, ""};
    // "level bar image" must be tested before "bar image", which it contains. A name that matches
    // none of the tests keeps the 64 by 32 shape with slot 0.
    if (name.contains(QLatin1String("background"))) {
        shape = SimSamples::Background;
    } else if (name.contains(QLatin1String("level bar image"))) {
        shape = {0, 200, 8, ""};
    } else if (name.contains(QLatin1String("peak image"))) {
        shape = SimSamples::Peak;
    } else if (name.contains(QLatin1String("bar image"))) {
        shape = SimSamples::Bar;
    }
    // The size is set even when the value ends up 0, so the definition still states what size of
    // picture belongs here.
    m_width = uint16_t(shape.width);
    m_height = uint16_t(shape.height);
    // The analog needles draw over a scale picture, the bar meter draws its bars and peaks
    // from images; every other view starts with colours only.
    const bool shown =
        (effect == Effect::AnalogVu && shape.slot == SimSamples::Background.slot) ||
        (effect == Effect::VuMeter && shape.slot != 0 && shape.slot != SimSamples::Background.slot);
    m_value = sampleImages && shown ? shape.slot : 0;
}

void SimParameter::setValue(int value)
{
    m_value = limited(value);
}

int SimParameter::limited(int value) const
{
    switch (m_type) {
    case TypeInt:
    case TypeUInt:
        // The upper limit first, then the lower one: an empty range gives its minimum.
        return std::max(std::min(value, m_max), m_min);
    case TypeEnum:
        // With three options, 5 becomes 2 and -1 becomes 0.
        return value >= m_count ? m_count - 1 : std::max(value, 0);
    default:
        // Colours and images keep the low 16 bits, the width of their payload, so 0x12345 is
        // stored as 0x2345 and not limited to a maximum.
        return value & 0xFFFF;
    }
}

bool SimParameter::readValue(const SimMessage &message, int offset)
{
    // An enum travels as one byte, the other types as two. The length is checked first because a
    // missing byte would read as 0 and pass for a real value.
    if (m_type == TypeEnum) {
        if (!message.has(offset, 1)) {
            return false;
        }
        setValue(message.u8(offset));
        return true;
    }
    if (!message.has(offset, 2)) {
        return false;
    }
    const uint16_t raw = message.u16(offset);
    // The raw word 0xFFC4 means -60 for a signed parameter and 65476 for the others.
    setValue(m_type == TypeInt ? int(int16_t(raw)) : int(raw));
    return true;
}

void SimParameter::addValue(SimMessage &message) const
{
    if (m_type == TypeEnum) {
        message.add8(uint8_t(m_value));
    } else {
        // A negative value is sent as its two's complement, which readValue() turns back into the
        // same number.
        message.add16(uint16_t(m_value));
    }
}

// The layout differs by type: numbers send minimum, maximum and value, enums send the option count
// before the value in single bytes, and images follow the value with type and size. The value is
// the current one, not the default.
void SimParameter::addDefinition(SimMessage &message) const
{
    switch (m_type) {
    case TypeInt:
    case TypeUInt:
        message.add16(uint16_t(m_min));
        message.add16(uint16_t(m_max));
        message.add16(uint16_t(m_value));
        break;
    case TypeEnum:
        message.add8(uint8_t(m_count));
        message.add8(uint8_t(m_value));
        break;
    case TypeColour:
        message.add16(uint16_t(m_value));
        break;
    case TypeImage:
        message.add16(uint16_t(m_value));
        message.add16(m_imageType);
        message.add16(m_width);
        message.add16(m_height);
        message.add16(m_extra);
        break;
    }
}
