#include "resources/rgb565image.h"

namespace Rgb565Image
{

bool holds(int64_t byteCount, int width, int height)
{
    return width >= 0 && height >= 0 && int64_t(width) * height * 2 <= byteCount;
}

QImage toImage(const uint8_t *bytes, int byteCount, int width, int height)
{
    if (!bytes || !holds(byteCount, width, height)) {
        return QImage();
    }
    QImage image(width, height, QImage::Format_RGB16);
    if (image.isNull()) {
        return image;
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const uint8_t *word = bytes + 2 * (int64_t(x) * height + y);
            // Format_RGB16 holds the very same RGB565 word, so nothing is lost or rounded.
            reinterpret_cast<uint16_t *>(image.scanLine(y))[x] = uint16_t(word[0] | word[1] << 8);
        }
    }
    return image;
}

QByteArray fromImage(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    QByteArray bytes(int(int64_t(width) * height * 2), Qt::Uninitialized);
    char *out = bytes.data();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const QRgb colour = pixels.pixel(x, y);
            const uint16_t word = uint16_t((qRed(colour) >> 3) << 11 | (qGreen(colour) >> 2) << 5 |
                                           qBlue(colour) >> 3);
            *out++ = char(word & 0xFF);
            *out++ = char(word >> 8);
        }
    }
    return bytes;
}

} // namespace Rgb565Image
