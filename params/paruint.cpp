/*
 * Keeps an unsigned value inside the limits that came with its definition, which therefore has to
 * be read before a value or a setting.
 */
#include "params/paruint.h"

#include <algorithm>

void ParUInt::readDefinition(ByteCursor &cursor)
{
    min = cursor.readU16();
    max = cursor.readU16();
    // The 32-bit fields keep large numbers positive: 0xFFFE is compared as 65534, not as -2.
    value = clampToRange(cursor.readU16(), min, max);
}

void ParUInt::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(uint16_t(value));
}

void ParUInt::saveValue(const QString &group, QSettings *settings)
{
    storeSetting(group, settings, int(value));
}

void ParUInt::readValue(ByteCursor &cursor)
{
    value = clampToRange(cursor.readU16(), min, max);
}

bool ParUInt::loadValue(const QString &group, QSettings *settings)
{
    int stored = 0;
    // A range whose min is above its max holds min alone.
    if (!readSetting(group, settings, min, std::max(min, max), &stored)) {
        return false;
    }
    value = stored;
    return true;
}

