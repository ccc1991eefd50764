#pragma once

#include <cstdint>

// Reads and writes a parameter payload, little-endian, advancing one byte a step.
// The caller makes sure the payload holds what the parameter's kind needs.
struct ByteCursor {
    uint8_t *data = nullptr;
    int index = 0;

    ByteCursor(uint8_t *bytes, int start)
        : data(bytes)
        , index(start)
    {
    }

    uint8_t readU8() { return data[index++]; }
    uint16_t readU16()
    {
        const uint16_t low = readU8();
        return uint16_t(low | (readU8() << 8));
    }
    int16_t readS16() { return int16_t(readU16()); }
    void writeU8(uint8_t value) { data[index++] = value; }
    void writeU16(uint16_t value)
    {
        writeU8(uint8_t(value));
        writeU8(uint8_t(value >> 8));
    }
};
