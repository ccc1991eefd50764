#pragma once

#include <QByteArray>

// The images a formatted module ships with in its resource flash, and the slots that hold
// them. The hosts' image parameters point at these slots, so their sizes must agree.
namespace SimSamples
{

struct Image {
    int slot;
    int width;
    int height;
    const char *name;
};

constexpr Image Background{1, 320, 240, "Gradient"};
constexpr Image Bar{2, 300, 20, "Bar"};
constexpr Image Peak{3, 8, 20, "Peak"};
constexpr Image All[] = {Background, Bar, Peak};

// The image's pixels: RGB565 little-endian, column by column (pixel (x, y) at byte
// 2 * (x * height + y)).
QByteArray pixels(const Image &image);

} // namespace SimSamples
