#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstdint>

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

// The CRC-32 a PNG chunk ends in, over its type and data.
inline quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// A small PNG whose header claims that size, its chunk checksum made to match: a reader
// asked for the size believes it, while the pixels would fill a few rows at most.
inline QByteArray pngClaiming(int width, int height)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes = encodedPicture(picture, "PNG");
    // After the signature: the header chunk's length, "IHDR", width and height.
    qToBigEndian<quint32>(quint32(width), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(height), bytes.data() + 20);
    qToBigEndian<quint32>(pngCrc(bytes.mid(12, 17)), bytes.data() + 29);
    return bytes;
}
