/*
 * Reads, writes and restores a signed 16-bit value: numbers from the cursor are clamped into the
 * range, while a stored setting outside it is refused.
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
    // A negative value goes out as two's complement: -1 becomes 0xFFFF.
    cursor.writeU16(uint16_t(value));
}

int ParInt::settingValue() const
{
    return int(value);
}

void ParInt::readValue(ByteCursor &cursor)
{
    value = clampToRange(cursor.readS16(), min, max);
}

bool ParInt::takeSetting(int stored)
{
    // A range whose min is above its max holds min alone.
    if (!inRange(stored, min, std::max(min, max))) {
        return false;
    }
    value = stored;
    return true;
}
