#pragma once

#include "params/parbase.h"

// The resource slot of an image (0 = none) and the attributes the image must have.
class ParImg : public ParBase
{
public:
    using ParBase::ParBase;

    void readDefinition(ByteCursor &cursor) override;
    void writeValue(ByteCursor &cursor) override;
    int settingValue() const override;
    void readValue(ByteCursor &cursor) override;
    bool takeSetting(int stored) override;

    // Any slot index; the low 16 bits are kept, as from settings.
    void setValue(int slot) { value = uint16_t(slot); }

    uint16_t type = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t extra = 0;
    uint16_t value = 0;
};
