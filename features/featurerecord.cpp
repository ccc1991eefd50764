/*
 * Translates between the bytes of the feature record and settings with a key, a label and a value.
 * One table row per setting says which byte and bits hold it and how they are read; value,
 * setValue, choices and maximum work from that row. The constructor first brings the bytes to full
 * length and replaces a touch interface value or a time outside its range, so later reads find a
 * value that can be shown. Text goes through parse, which finds the key, turns the text into a
 * value and leaves the storing to a later setValue.
 */
#include "features/featurerecord.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <array>

namespace
{

// One past the last pin, U7: at once the index of "None" in the choices and what setValue writes
// for no pin.
constexpr int PinNone = 8;
constexpr int MaxTime = 250;
// Both the mask of the setting and its "First preset" pattern.
constexpr uint8_t StartupBits = 0x3F;

enum class Kind {
    Startup,  // all six bits set: "First preset", else "Last used"
    Choice,   // the bits hold the index
    Pin,      // the bits hold the pin; above 7 means none
    WholePin, // a pin read from the low nibble and written as the whole byte
    Time,     // the byte holds the number, 0 to 250
};

} // namespace

// Where a setting lies in the record: value takes the masked bits of the byte and shifts them
// down, setValue does the reverse. Settings that share a byte have masks that do not overlap.
struct FeatureRecord::Field {
    const char *key;
    const char *label;
    Kind kind;
    int byte;
    uint8_t mask;
    int shift;
    int maximum;
    // A stored time beyond the range is replaced by this.
    uint8_t replacement;
};

// Keys follow the labels, without their units; the binary preset select has one per bit.
const FeatureRecord::Field &FeatureRecord::field(Setting setting)
{
    // The rows stand in the order of Setting, whose number is the index here. A row put in the
    // wrong place, or left out, would still compile, with settings then reading the wrong bits.
    static const std::array<Field, SettingCount> fields = {{
        {"startup-preset", QT_TR_NOOP("Startup preset"), Kind::Startup, 0, StartupBits, 0, 1, 0},
        {"touch-interface", QT_TR_NOOP("Touch interface"), Kind::Choice, 0, 0xC0, 6, 2, 0},
        {"screen-saver-timeout", QT_TR_NOOP("Screen saver timeout"), Kind::Choice, 1, 0x07, 0, 7,
         0},
        {"screen-saver-threshold", QT_TR_NOOP("Screen saver threshold"), Kind::Choice, 1, 0x38, 3,
         7, 0},
        {"hold-startup-logo-until-pin-go-low", QT_TR_NOOP("Hold stratup logo until pin go low"),
         Kind::Pin, 2, 0x0F, 0, PinNone, 0},
        {"hold-startup-logo-until-pin-go-high", QT_TR_NOOP("Hold stratup logo until pin go high"),
         Kind::Pin, 2, 0xF0, 4, PinNone, 0},
        {"logo-extra-timeout", QT_TR_NOOP("Logo extra timeout [x 0.1sec]"), Kind::Time, 3, 0xFF, 0,
         MaxTime, 5},
        {"show-preset-name", QT_TR_NOOP("Show preset name [x 0.1sec]"), Kind::Time, 9, 0xFF, 0,
         MaxTime, 0},
        {"button-next-preset", QT_TR_NOOP("Button next preset"), Kind::Pin, 4, 0x0F, 0, PinNone, 0},
        {"button-previous-preset", QT_TR_NOOP("Button previous preset"), Kind::Pin, 4, 0xF0, 4,
         PinNone, 0},
        {"button-toggle-inputs", QT_TR_NOOP("Button toggle inputs"), Kind::WholePin, 11, 0x0F, 0,
         PinNone, 0},
        {"encoder-for-preset-change-ch-a", QT_TR_NOOP("Encoder for preset change - ch.A"),
         Kind::Pin, 5, 0x0F, 0, PinNone, 0},
        {"encoder-for-preset-change-ch-b", QT_TR_NOOP("Encoder for preset change - ch.B"),
         Kind::Pin, 5, 0xF0, 4, PinNone, 0},
        {"binary-preset-select-0", QT_TR_NOOP("Binary preset select bit0"), Kind::Pin, 6, 0x0F, 0,
         PinNone, 0},
        {"binary-preset-select-1", QT_TR_NOOP("Binary preset select bit1"), Kind::Pin, 6, 0xF0, 4,
         PinNone, 0},
        {"binary-preset-select-2", QT_TR_NOOP("Binary preset select bit2"), Kind::Pin, 7, 0x0F, 0,
         PinNone, 0},
        {"binary-preset-select-3", QT_TR_NOOP("Binary preset select bit3"), Kind::Pin, 7, 0xF0, 4,
         PinNone, 0},
        {"binary-preset-select-4", QT_TR_NOOP("Binary preset select bit4"), Kind::Pin, 8, 0x0F, 0,
         PinNone, 0},
        {"binary-preset-select-5", QT_TR_NOOP("Binary preset select bit5"), Kind::Pin, 8, 0xF0, 4,
         PinNone, 0},
        {"select-next-preset", QT_TR_NOOP("Select next preset [x 10sec]"), Kind::Time, 10, 0xFF, 0,
         MaxTime, 0},
        {"sample-rate", QT_TR_NOOP("Sample rate"), Kind::Choice, 1, 0x40, 6, 1, 0},
    }};
    return fields[size_t(setting)];
}

FeatureRecord::FeatureRecord(const QByteArray &bytes)
    : m_bytes(bytes.left(Length))
{
    // left has cut the bytes to 16 at most, so the count is never negative; 0 adds nothing.
    m_bytes.append(QByteArray(Length - m_bytes.size(), char(0xFF)));
    // The value 3 means nothing to the module: it becomes "Enabled".
    const Field &touch = field(TouchInterface);
    // An erased byte 0xFF becomes 0xBF here: the top two bits go from 3 to 2, the startup bits
    // below stay set.
    if ((uchar(m_bytes[touch.byte]) & touch.mask) == touch.mask) {
        setValue(TouchInterface, 2);
    }
    for (const Setting time : {LogoExtraTimeout, ShowPresetName, SelectNextPreset}) {
        const Field &f = field(time);
        // Without uchar a signed char 0xFF would count as -1 and pass. As 255 it is replaced, by 5
        // for the logo timeout and by 0 for the other two.
        if (uchar(m_bytes[f.byte]) > f.maximum) {
            m_bytes[f.byte] = char(f.replacement);
        }
    }
}

QString FeatureRecord::key(Setting setting)
{
    return QString::fromLatin1(field(setting).key);
}

QString FeatureRecord::label(Setting setting, Wording wording)
{
    const char *text = field(setting).label;
    return wording == Wording::English ? QString::fromUtf8(text) : tr(text);
}

// The position in each list is the value stored in the record, so the order of the texts must not
// change.
QStringList FeatureRecord::choices(Setting setting, Wording wording)
{
    static const char *const startup[] = {QT_TR_NOOP("Last used"), QT_TR_NOOP("First preset")};
    static const char *const touch[] = {QT_TR_NOOP("Disabled"), QT_TR_NOOP("Only presets change"),
                                        QT_TR_NOOP("Enabled")};
    static const char *const timeout[] = {QT_TR_NOOP("0:30 min"), QT_TR_NOOP("1:00 min"),
                                          QT_TR_NOOP("1:30 min"), QT_TR_NOOP("2:00 min"),
                                          QT_TR_NOOP("2:30 min"), QT_TR_NOOP("3:00 min"),
                                          QT_TR_NOOP("3:30 min"), QT_TR_NOOP("Disabled")};
    static const char *const threshold[] = {
        QT_TR_NOOP("-12 dB"), QT_TR_NOOP("-18 dB"), QT_TR_NOOP("-24 dB"), QT_TR_NOOP("-30 dB"),
        QT_TR_NOOP("-36 dB"), QT_TR_NOOP("-42 dB"), QT_TR_NOOP("-48 dB"), QT_TR_NOOP("-54 dB")};
    static const char *const rate[] = {QT_TR_NOOP("96 KHz"), QT_TR_NOOP("48 KHz")};
    const bool english = wording == Wording::English;
    const auto texts = [english](const auto &sources) {
        QStringList names;
        for (const char *source : sources) {
            names << (english ? QString::fromUtf8(source) : tr(source));
        }
        return names;
    };
    switch (setting) {
    case StartupPreset:
        return texts(startup);
    case TouchInterface:
        return texts(touch);
    case ScreenSaverTimeout:
        return texts(timeout);
    case ScreenSaverThreshold:
        return texts(threshold);
    case SampleRate:
        return texts(rate);
    default:
        break;
    }
    // An empty list is how valueText, parseValue, parse and describe tell a number from a choice.
    if (field(setting).kind == Kind::Time) {
        return {};
    }
    // "U0" to "U7" name the pins, then no pin.
    QStringList pins;
    for (int pin = 0; pin < PinNone; ++pin) {
        pins << (english ? QStringLiteral("U%1") : tr("U%1")).arg(pin);
    }
    // Comes ninth, at index 8, to match PinNone.
    return pins << (english ? QStringLiteral("None") : tr("None"));
}

int FeatureRecord::maximum(Setting setting)
{
    return field(setting).maximum;
}

int FeatureRecord::find(const QString &key)
{
    for (int setting = 0; setting < SettingCount; ++setting) {
        if (key.compare(QLatin1String(field(Setting(setting)).key), Qt::CaseInsensitive) == 0) {
            return setting;
        }
    }
    return -1;
}

int FeatureRecord::value(Setting setting) const
{
    const Field &f = field(setting);
    // With byte 1 at 0x55, bits 0 to 2 give a screen saver timeout of 5 ("3:00 min"), bits 3 to 5
    // a threshold of 2 ("-24 dB") and bit 6 a sample rate of 1 ("48 KHz").
    const int bits = (uchar(m_bytes[f.byte]) & f.mask) >> f.shift;
    switch (f.kind) {
    case Kind::Startup:
        // Six bits that are not all set, whatever they hold, read as "Last used".
        return bits == StartupBits ? 1 : 0;
    case Kind::Pin:
    case Kind::WholePin:
        // A nibble of 8 to 15 means no pin, so an erased 0xF reads as None like the 8 that
        // setValue writes.
        return bits > 7 ? PinNone : bits;
    case Kind::Choice:
    case Kind::Time:
        break;
    }
    return bits;
}

QString FeatureRecord::valueText(Setting setting, Wording wording) const
{
    const QStringList names = choices(setting, wording);
    return names.isEmpty() ? QString::number(value(setting)) : names.value(value(setting));
}

bool FeatureRecord::setValue(Setting setting, int value)
{
    const Field &f = field(setting);
    if (value < 0 || value > f.maximum) {
        return false;
    }
    // data() detaches the array, so a copy handed out by bytes() keeps its old content.
    uint8_t &byte = reinterpret_cast<uint8_t &>(m_bytes.data()[f.byte]);
    switch (f.kind) {
    case Kind::Startup:
        byte = uint8_t((byte & ~f.mask) | (value != 0 ? StartupBits : 0));
        break;
    case Kind::WholePin:
        // The upper nibble is cleared as well: pin 3 set in 0xFF leaves 0x03, not 0xF3.
        byte = uint8_t(value);
        break;
    case Kind::Choice:
    case Kind::Pin:
    case Kind::Time:
        // The other bits of the byte stay: pin 3 at shift 4 turns 0x58 into 0x38, and the 8 in the
        // low nibble is kept.
        byte = uint8_t((byte & ~f.mask) | ((value << f.shift) & f.mask));
        break;
    }
    return true;
}

// A choice by its text, case and spaces aside, the English one first; a number within the
// range. -1 for neither.
int FeatureRecord::parseValue(Setting setting, const QString &text)
{
    const QStringList names = choices(setting, Wording::English);
    if (names.isEmpty()) {
        bool isNumber = false;
        // The number is the raw one of the record: 25 for a time counted in tenths of a second is
        // 2.5 seconds. An empty text or "2.5" is no integer and gives -1.
        const int number = text.trimmed().toInt(&isNumber);
        return isNumber && number >= 0 && number <= maximum(setting) ? number : -1;
    }
    const int english = choiceIndex(names, text);
    return english >= 0 ? english : choiceIndex(choices(setting), text);
}

int FeatureRecord::choiceIndex(const QStringList &names, const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Spaces are dropped on both sides, inside the text too: "1:00MIN" finds "1:00 min".
    const QString wanted = QString(text).remove(spaces);
    for (int index = 0; index < names.size(); ++index) {
        if (QString(names.at(index)).remove(spaces).compare(wanted, Qt::CaseInsensitive) == 0) {
            return index;
        }
    }
    return -1;
}

OperationResult FeatureRecord::parse(const QString &assignment, Assignment *parsed)
{
    // The first equals sign splits the text; further ones stay in the value.
    const int equals = assignment.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return OperationResult::with(
            OperationResult::Invalid, OperationResult::Note::Critical, tr("Features"),
            tr("\"%1\" does not set a value: it takes KEY=VALUE.").arg(assignment));
    }
    const QString name = assignment.left(equals).trimmed();
    const int setting = find(name);
    if (setting < 0) {
        return OperationResult::with(OperationResult::Invalid, OperationResult::Note::Critical,
                                     tr("Features"),
                                     tr("There is no feature setting \"%1\".").arg(name));
    }
    const QString text = assignment.mid(equals + 1);
    const int value = parseValue(Setting(setting), text);
    if (value < 0) {
        const QStringList names = choices(Setting(setting), Wording::English);
        const QString allowed = names.isEmpty()
                                    ? tr("a number from 0 to %1").arg(maximum(Setting(setting)))
                                    : tr("one of %1").arg(names.join(QStringLiteral(", ")));
        return OperationResult::with(OperationResult::Invalid, OperationResult::Note::Critical,
                                     tr("Features"),
                                     tr("\"%1\" is not a value of %2: it takes %3.")
                                         .arg(text, key(Setting(setting)), allowed));
    }
    // Reached only with a known key and a value in range, so a failed parse leaves the caller's
    // Assignment as it was.
    parsed->setting = Setting(setting);
    parsed->value = value;
    return OperationResult();
}

QJsonObject FeatureRecord::describe(Setting setting) const
{
    const QStringList names = choices(setting, Wording::English);
    // Named as get names a parameter's: what set takes as name, value and text.
    QJsonObject object;
    object[QStringLiteral("name")] = key(setting);
    object[QStringLiteral("label")] = label(setting, Wording::English);
    object[QStringLiteral("value")] = value(setting);
    object[QStringLiteral("text")] = valueText(setting, Wording::English);
    // A number comes with its limits and a step of 1 in the record's own units, a choice with its
    // texts, the value being an index into them.
    if (names.isEmpty()) {
        object[QStringLiteral("min")] = 0;
        object[QStringLiteral("max")] = maximum(setting);
        object[QStringLiteral("step")] = 1;
    } else {
        object[QStringLiteral("options")] = QJsonArray::fromStringList(names);
    }
    return object;
}
