#pragma once

#include "params/parbase.h"

// One option out of count: the value is an index in [0, count), or -1 when count is 0.
class ParEnum : public ParBase
{
public:
    using ParBase::ParBase;

    void readDefinition(ByteCursor &cursor) override;
    void writeValue(ByteCursor &cursor) override;
    int settingValue() const override;
    void readValue(ByteCursor &cursor) override;
    bool takeSetting(int stored) override;

    // An edit in the program, limited like a value from the module.
    void setValue(int raw) { value = limited(raw); }

    int32_t count = 0;
    int32_t value = 0;

private:
    int32_t limited(int32_t raw) const;
};
