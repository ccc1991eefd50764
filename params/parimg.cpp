#include "params/parimg.h"

// The slot index comes first, the attributes the image must have follow.
void ParImg::readDefinition(ByteCursor &cursor)
{
    value = cursor.readU16();
    type = cursor.readU16();
    width = cursor.readU16();
    height = cursor.readU16();
    extra = cursor.readU16();
}

void ParImg::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(value);
}

int ParImg::settingValue() const
{
    return int(value);
}

void ParImg::readValue(ByteCursor &cursor)
{
    value = cursor.readU16();
}

bool ParImg::takeSetting(int stored)
{
    // A slot index is a 16-bit number; whether the slot holds an image is the module's to say.
    if (!inRange(stored, 0, 0xFFFF)) {
        return false;
    }
    value = uint16_t(stored);
    return true;
}
