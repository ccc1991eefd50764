#pragma once

#include "params/parbase.h"

// A signed integer in [min, max], all from signed 16-bit numbers.
class ParInt : public ParBase
{
public:
    using ParBase::ParBase;

    void readDefinition(ByteCursor &cursor) override;
    void writeValue(ByteCursor &cursor) override;
    int settingValue() const override;
    void readValue(ByteCursor &cursor) override;
    bool takeSetting(int stored) override;

    // An edit in the program, limited like a value from the module.
    void setValue(int raw) { value = clampToRange(raw, min, max); }

    int32_t min = 0;
    int32_t max = 0;
    int32_t value = 0;
};
