/*
 * Moves a colour as one 16-bit word between payload, object and settings. Nothing is clamped,
 * because every 16-bit number is a colour.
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

void ParCol::saveValue(const QString &group, QSettings *settings)
{
    storeSetting(group, settings, int(colour));
}

void ParCol::readValue(ByteCursor &cursor)
{
    colour = cursor.readU16();
}

bool ParCol::loadValue(const QString &group, QSettings *settings)
{
    int stored = 0;
    // The range matches uint16_t, so setValue() cuts nothing off.
    if (!readSetting(group, settings, 0, 0xFFFF, &stored)) {
        return false;
    }
    setValue(stored);
    return true;
}
