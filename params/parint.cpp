/*
 * Keeps a signed value inside the limits that came with its definition. The definition has to be
 * read first, since readValue() and loadValue() check against its limits.
 */
#include "params/parint.h"

#include <algorithm>

void ParInt::readDefinition(ByteCursor &cursor)
{
    min = cursor.readS16();
    max = cursor.readS16();
    value = clampToRange(cursor.readS16(), min, max);
}

void ParInt::writeValue(ByteCursor &cursor)
{
    // The cast keeps the bit pattern: -2 goes out as 0xFFFE.
    cursor.writeU16(uint16_t(value));
}

void ParInt::saveValue(const QString &group, QSettings *settings)
{
    storeSetting(group, settings, int(value));
}

void ParInt::readValue(ByteCursor &cursor)
{
    value = clampToRange(cursor.readS16(), min, max);
}

bool ParInt::loadValue(const QString &group, QSettings *settings)
{
    int stored = 0;
    // A range whose min is above its max holds min alone.
    if (!readSetting(group, settings, min, std::max(min, max), &stored)) {
        return false;
    }
    value = stored;
    return true;
}

