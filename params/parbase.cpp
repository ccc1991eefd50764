/*
 * Gives payload sizes by type code and carries a parameter's value to and from a byte array
 * through the virtual writeValue and readValue.
 */
#include "params/parbase.h"

#include <algorithm>

int ParBase::definitionSize(int typeCode)
{
    switch (typeCode) {
    case ParTypeInt:
    case ParTypeUInt:
        return 6;
    case ParTypeEnum:
    case ParTypeCol:
        return 2;
    case ParTypeImg:
        return 10;
    default:
        return -1;
    }
}

int ParBase::valueSize(int typeCode)
{
    switch (typeCode) {
    case ParTypeInt:
    case ParTypeUInt:
    case ParTypeCol:
    case ParTypeImg:
        return 2;
    case ParTypeEnum:
        return 1;
    default:
        return -1;
    }
}

QByteArray ParBase::valueBytes(ParBase *parameter)
{
    uint8_t bytes[8] = {};
    ByteCursor cursor(bytes, 0);
    if (parameter && valueSize(parameter->typeCode()) > 0) {
        parameter->writeValue(cursor);
    }
    // The cursor's index after writing is the length: 2 for a colour, 0 if nothing was written.
    return QByteArray(reinterpret_cast<const char *>(bytes), cursor.index);
}

// Never read past what was kept.
void ParBase::setValueBytes(ParBase *parameter, const QByteArray &bytes)
{
    // An unknown type code has size -1, which no array size equals, so at most 2 bytes reach the
    // 8-byte copy.
    if (!parameter || bytes.size() != valueSize(parameter->typeCode())) {
        return;
    }
    uint8_t copy[8] = {};
    std::copy(bytes.cbegin(), bytes.cend(), copy);
    ByteCursor cursor(copy, 0);
    parameter->readValue(cursor);
}
