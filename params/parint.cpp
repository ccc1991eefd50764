#include "params/parint.h"

#include <QSettings>
#include <QVariant>

void ParInt::readDefinition(ByteCursor &cursor)
{
    min = cursor.readS16();
    max = cursor.readS16();
    value = clamped(cursor.readS16());
}

void ParInt::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(uint16_t(value));
}

void ParInt::saveValue(const QString &group, QSettings *settings)
{
    settings->setValue(settingsKey(group), int(value));
}

void ParInt::readValue(ByteCursor &cursor)
{
    value = clamped(cursor.readS16());
}

bool ParInt::loadValue(const QString &group, QSettings *settings)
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
int32_t ParInt::clamped(int32_t raw) const
{
    const int32_t belowMax = raw > max ? max : raw;
    return belowMax < min ? min : belowMax;
}
