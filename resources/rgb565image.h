#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

// The module's pixel format: RGB565 words, little-endian, column by column, so that the
// word of pixel (x, y) is at byte 2 * (x * height + y). Resource images and the screen
// are both stored this way.
namespace Rgb565Image
{

// Whether byteCount bytes hold every pixel of a width x height image.
bool holds(int64_t byteCount, int width, int height);
// A 16-bit image of the pixels; a null image when the bytes do not hold them all, so that a
// size claimed by the module or a file never sizes the picture on its own.
QImage toImage(const uint8_t *bytes, int byteCount, int width, int height);
// The picture's pixels, each colour cut to its top 5, 6 and 5 bits; alpha is ignored.
QByteArray fromImage(const QImage &image);

} // namespace Rgb565Image
