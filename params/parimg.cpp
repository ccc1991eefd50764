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

void ParImg::saveValue(const QString &group, QSettings *settings)
{
    storeSetting(group, settings, int(value));
}

void ParImg::readValue(ByteCursor &cursor)
{
    value = cursor.readU16();
}

bool ParImg::loadValue(const QString &group, QSettings *settings)
{
    int stored = 0;
    // A slot index is a 16-bit number; whether the slot holds an image is the module's to say.
    if (!readSetting(group, settings, 0, 0xFFFF, &stored)) {
        return false;
    }
    value = uint16_t(stored);
    return true;
}
