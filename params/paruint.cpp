/*
 * Reads, writes and restores an unsigned 16-bit value: numbers from the cursor are clamped into
 * the range, while a stored setting outside it changes nothing.
 */
#include "params/paruint.h"

#include <algorithm>

void ParUInt::readDefinition(ByteCursor &cursor)
{
    // The limits come first because clamping the value needs both.
    min = cursor.readU16();
    max = cursor.readU16();
    value = clampToRange(cursor.readU16(), min, max);
}

void ParUInt::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(uint16_t(value));
}

int ParUInt::settingValue() const
{
    return int(value);
}

void ParUInt::readValue(ByteCursor &cursor)
{
    value = clampToRange(cursor.readU16(), min, max);
}

bool ParUInt::takeSetting(int stored)
{
    // A range whose min is above its max holds min alone.
    if (!inRange(stored, min, std::max(min, max))) {
        return false;
    }
    value = stored;
    return true;
}
