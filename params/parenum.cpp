#include "params/parenum.h"

void ParEnum::readDefinition(ByteCursor &cursor)
{
    count = cursor.readU8();
    value = limited(cursor.readU8());
}

void ParEnum::writeValue(ByteCursor &cursor)
{
    // A count of 0 leaves -1, which goes out as 0xFF.
    cursor.writeU8(uint8_t(value));
}

void ParEnum::saveValue(const QString &group, QSettings *settings)
{
    storeSetting(group, settings, int(value));
}

void ParEnum::readValue(ByteCursor &cursor)
{
    value = limited(cursor.readU8());
}

bool ParEnum::loadValue(const QString &group, QSettings *settings)
{
    int stored = 0;
    if (!readSetting(group, settings, &stored)) {
        return false;
    }
    value = limited(stored);
    return true;
}

// Only the upper end is limited: a negative number from settings is kept as it is.
int32_t ParEnum::limited(int32_t raw) const
{
    return raw < count ? raw : count - 1;
}
