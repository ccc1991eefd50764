#include "params/parenum.h"

#include <algorithm>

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

int ParEnum::settingValue() const
{
    return int(value);
}

void ParEnum::readValue(ByteCursor &cursor)
{
    value = limited(cursor.readU8());
}

bool ParEnum::takeSetting(int stored)
{
    // Without options the only value is -1.
    if (!inRange(stored, std::min(0, count - 1), count - 1)) {
        return false;
    }
    value = stored;
    return true;
}

// Limited at both ends: a number below 0 would go out as a byte of 0xFF, which to the view
// selector names no view.
int32_t ParEnum::limited(int32_t raw) const
{
    if (count <= 0) {
        return -1; // no option at all
    }
    return std::clamp(raw, 0, count - 1);
}
