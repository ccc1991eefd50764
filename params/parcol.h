#pragma once

#include "params/parbase.h"

// An RGB565 colour: red in bits 15..11, green in 10..5, blue in 4..0.
class ParCol : public ParBase
{
public:
    using ParBase::ParBase;

    void readDefinition(ByteCursor &cursor) override;
    void writeValue(ByteCursor &cursor) override;
    int settingValue() const override;
    void readValue(ByteCursor &cursor) override;
    bool takeSetting(int stored) override;

    // Keeps the low 16 bits: 0x1F800 becomes 0xF800, full red.
    void setValue(int colourWord) { colour = uint16_t(colourWord); }

    uint16_t colour = 0;
};
