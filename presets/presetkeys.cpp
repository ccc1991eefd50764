/*
 * Builds and recognizes the keys of a preset's values, and moves single values between a parameter
 * and QSettings under those same keys.
 */
#include "presets/presetkeys.h"

#include "params/parbase.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

QString PresetKeys::globalGroup()
{
    return QStringLiteral("global");
}

QString PresetKeys::viewGroup()
{
    return QStringLiteral("view");
}

QString PresetKeys::nameKey()
{
    return QStringLiteral("global/name");
}

// The mask keeps the low 16 bits, so the number has no minus sign: a word of 0x2345 in the global
// group gives "global/par9029".
QString PresetKeys::valueKey(const QString &group, const ParBase &parameter)
{
    // The whole word, type code included, as an unsigned number.
    return group + QLatin1String("/par") + QString::number(uint(parameter.word & 0xFFFF));
}

bool PresetKeys::isValueKey(const QString &key)
{
    // Matches "view/par12" but not "global/name" or "global/par".
    static const QRegularExpression valueKey(QStringLiteral("^(global|view)/par[0-9]+$"));
    return valueKey.match(key).hasMatch();
}

void PresetKeys::saveValue(const ParBase &parameter, const QString &group, QSettings *settings)
{
    settings->setValue(valueKey(group, parameter), parameter.settingValue());
}

bool PresetKeys::loadValue(ParBase &parameter, const QString &group, QSettings *settings)
{
    bool ok = false;
    // A missing key yields an invalid QVariant, whose toInt clears ok, so the parameter is not
    // touched.
    const int stored = settings->value(valueKey(group, parameter), QVariant()).toInt(&ok);
    return ok && parameter.takeSetting(stored);
}
