#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Picture files as a user's disk holds them, for the resources suite and the picture fuzzer.
// Header-only, so that both can use it.

// The picture in that format, or no bytes where Qt cannot write it.
inline QByteArray encodedPicture(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, format) ? bytes : QByteArray();
}

// Qt reads GIF but does not write it: a 2x2 picture in black and white, by hand, whose
// logical screen's width and height are the 16-bit words at bytes 6 and 8.
inline QByteArray smallGif()
{
    return QByteArray::fromHex(
        "47494638396102000200800000000000ffffff2c0000000002000200000203440205003b");
}
