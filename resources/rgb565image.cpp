/*
 * Converts between the module's column-by-column RGB565 bytes and Qt's row-by-row images, walking
 * x outside and y inside so that the bytes are passed strictly front to back.
 */
#include "resources/rgb565image.h"

namespace Rgb565Image
{

bool holds(int64_t byteCount, int width, int height)
{
    // Widened before multiplying, since an int would overflow: 65535 x 65535 pixels take
    // 8,589,672,450 bytes.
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
    // Written through one pointer: the live screen converts several frames a second.
    uchar *const rows = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    for (int x = 0; x < width; ++x) {
        // Whole columns lie before this one: with height 240, column 3 starts at byte 2 * 3 * 240
        // = 1440.
        const uint8_t *column = bytes + 2 * int64_t(x) * height;
        uchar *pixel = rows + 2 * x;
        for (int y = 0; y < height; ++y, pixel += rowBytes) {
            // Format_RGB16 holds the very same RGB565 word, so nothing is lost or rounded.
            *reinterpret_cast<uint16_t *>(pixel) = uint16_t(column[2 * y] | column[2 * y + 1] << 8);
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
            // Red 255, green 128, blue 0 give 31 << 11 | 32 << 5 = 0xFC00, stored low byte first
            // as 00 FC.
            const uint16_t word = uint16_t((qRed(colour) >> 3) << 11 | (qGreen(colour) >> 2) << 5 |
                                           qBlue(colour) >> 3);
            *out++ = char(word & 0xFF);
            *out++ = char(word >> 8);
        }
    }
    return bytes;
}

} // namespace Rgb565Image
