#pragma once

#include "params/bytecursor.h"

#include <QByteArray>

// The type code in bits 15..12 of a parameter word.
enum ParType : int {
    ParTypeInt = 0x1000,
    ParTypeEnum = 0x2000,
    ParTypeCol = 0x3000,
    ParTypeImg = 0x4000,
    ParTypeUInt = 0x5000,
};

// One typed parameter of a host, as the module defined it.
class ParBase
{
public:
    explicit ParBase(int parameterWord)
        : word(parameterWord)
    {
    }
    virtual ~ParBase() = default;
    ParBase(const ParBase &) = delete;
    ParBase &operator=(const ParBase &) = delete;

    virtual void readDefinition(ByteCursor &cursor) = 0;
    virtual void writeValue(ByteCursor &cursor) = 0;
    virtual void readValue(ByteCursor &cursor) = 0;
    // The value as one integer, as the program keeps it outside the module, and taking one
    // back: false, with the value unchanged, for one outside what the parameter takes. A
    // value kept elsewhere is never clamped into a range it was not made for.
    virtual int settingValue() const = 0;
    virtual bool takeSetting(int stored) = 0;

    int typeCode() const { return word & 0xF000; }
    int id() const { return word & 0x0FFF; }

    // Payload sizes of a kind, in bytes; -1 for a type code that names no class.
    static int definitionSize(int typeCode);
    static int valueSize(int typeCode);
    // A parameter's value as its value payload (empty without a parameter), and the value
    // set from one; bytes of another kind's size are left alone.
    static QByteArray valueBytes(ParBase *parameter);
    static void setValueBytes(ParBase *parameter, const QByteArray &bytes);

    const int word;

protected:
    static bool inRange(int stored, int min, int max) { return stored >= min && stored <= max; }
    // The upper limit first, so that a range with min above max yields min.
    static int32_t clampToRange(int32_t raw, int32_t min, int32_t max)
    {
        const int32_t belowMax = raw > max ? max : raw;
        return belowMax < min ? min : belowMax;
    }
};
