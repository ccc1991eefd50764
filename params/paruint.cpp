#include "params/paruint.h"

#include <QSettings>
#include <QVariant>

void ParUInt::readDefinition(ByteCursor &cursor)
{
    min = cursor.readU16();
    max = cursor.readU16();
    value = clamped(cursor.readU16());
}

void ParUInt::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(uint16_t(value));
}

void ParUInt::saveValue(const QString &group, QSettings *settings)
{
    settings->setValue(settingsKey(group), int(value));
}

void ParUInt::readValue(ByteCursor &cursor)
{
    value = clamped(cursor.readU16());
}

bool ParUInt::loadValue(const QString &group, QSettings *settings)
{
    bool ok = false;
    const int stored = settings->value(settingsKey(group), QVariant()).toInt(&ok);
    if (!ok) {
        return false;
    }
    value = clamped(stored);
    return true;
}

// The upper limit first, so that a range with min above max yields min.
int32_t ParUInt::clamped(int32_t raw) const
{
    const int32_t belowMax = raw > max ? max : raw;
    return belowMax < min ? min : belowMax;
}
