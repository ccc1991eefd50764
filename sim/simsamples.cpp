#include "sim/simsamples.h"

#include <QtGlobal>

#include <cstdint>

namespace
{

uint16_t rgb565(int red, int green, int blue)
{
    return uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// Each image has its own look, so a mix-up of slots shows on screen.
uint16_t pixelAt(const SimSamples::Image &image, int x, int y)
{
    const int across = image.width > 1 ? x * 255 / (image.width - 1) : 0;
    const int down = image.height > 1 ? y * 255 / (image.height - 1) : 0;
    if (image.slot == SimSamples::Background.slot) {
        return rgb565(across / 2, down / 3, 96 + (255 - down) / 3); // dusk blue
    }
    if (image.slot == SimSamples::Bar.slot) {
        // Green to yellow to red along the bar, darker towards the edges.
        const int red = across < 128 ? across * 2 : 255;
        const int green = across < 128 ? 255 : (255 - across) * 2;
        const int shade = 255 - qAbs(down - 128) / 2;
        return rgb565(red * shade / 255, green * shade / 255, 0);
    }
    return rgb565(255, 255 - down / 2, 255 - down); // peak marker: white into orange
}

} // namespace

QByteArray SimSamples::pixels(const Image &image)
{
    QByteArray bytes(image.width * image.height * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            const uint16_t pixel = pixelAt(image, x, y);
            *out++ = char(pixel & 0xFF);
            *out++ = char(pixel >> 8);
        }
    }
    return bytes;
}
