/*
 * Reads and writes a colour as one 16-bit word, the same in definition and value payloads.
 */
#include "params/parcol.h"

void ParCol::readDefinition(ByteCursor &cursor)
{
    colour = cursor.readU16();
}

void ParCol::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(colour);
}

int ParCol::settingValue() const
{
    return int(colour);
}

void ParCol::readValue(ByteCursor &cursor)
{
    colour = cursor.readU16();
}

bool ParCol::takeSetting(int stored)
{
    // Checked first because setValue cuts to 16 bits: 0x10000 would become 0.
    if (!inRange(stored, 0, 0xFFFF)) {
        return false;
    }
    setValue(stored);
    return true;
}
