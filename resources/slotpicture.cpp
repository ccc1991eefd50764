#include "resources/slotpicture.h"

#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace
{

// The count bytes of the file from offset on, or none where the file ends before them; the
// device is left where it was.
QByteArray bytesAt(QIODevice *device, qint64 offset, int count)
{
    const qint64 position = device->pos();
    QByteArray bytes;
    if (device->seek(offset)) {
        bytes = device->read(count);
    }
    device->seek(position);
    return bytes.size() == count ? bytes : QByteArray();
}

// Qt's GIF reader answers with the extent of the first frame where the logical screen looks
// too large to it, yet paints the frame on a picture of the whole screen. The screen's width
// and height are bytes 6 to 9 of the file; a side of 0 leaves the frame's.
QSize gifScreen(QIODevice *device, qint64 start, const QSize &frame)
{
    const QByteArray screen = bytesAt(device, start + 6, 4);
    const int width = screen.isEmpty() ? 0 : qFromLittleEndian<quint16>(screen.constData());
    const int height = screen.isEmpty() ? 0 : qFromLittleEndian<quint16>(screen.constData() + 2);
    return QSize(width > 0 ? width : frame.width(), height > 0 ? height : frame.height());
}

int pngSide(const char *bigEndian)
{
    return int(std::min<quint32>(qFromBigEndian<quint32>(bigEndian), SlotPicture::MaxSide + 1));
}

// Qt's icon reader answers with the size the icon's directory gives its first image, yet
// decodes an image that is a PNG at the size of the PNG's own header. The directory entry
// of that image ends in its byte count and its offset, bytes 14 to 21 of the file; a PNG's
// width and height are bytes 16 to 23 of it. The reader takes the byte count in one piece,
// and reads on where it stands when the offset lies beyond the file: an image that does not
// lie within the file makes the claim invalid.
QSize iconImage(QIODevice *device, qint64 start, const QSize &entry)
{
    const QByteArray place = bytesAt(device, start + 14, 8);
    if (place.isEmpty()) {
        return entry;
    }
    const quint32 count = qFromLittleEndian<quint32>(place.constData());
    const quint32 offset = qFromLittleEndian<quint32>(place.constData() + 4);
    if (qint64(offset) + count > device->size() - start) {
        return QSize();
    }
    const QByteArray png = bytesAt(device, start + offset, 24);
    if (!png.startsWith("\x89PNG\r\n\x1A\n")) {
        return entry;
    }
    return QSize(pngSide(png.constData() + 16), pngSide(png.constData() + 20));
}

} // namespace

namespace SlotPicture
{

bool fits(const QSize &size)
{
    return size.width() >= 0 && size.height() >= 0 && size.width() <= MaxSide &&
           size.height() <= MaxSide && bytesFor(size) <= INT32_MAX;
}

int64_t bytesFor(const QSize &size)
{
    return int64_t(size.width()) * size.height() * 2;
}

QSize claimedSize(QImageReader &reader)
{
    // The format first: the icon reader leaves the device past the directory once asked
    // for the size, and no longer knows the file for an icon then.
    const QByteArray format = reader.format();
    QIODevice *device = reader.device();
    const qint64 start = device ? device->pos() : 0;
    const QSize size = reader.size();
    if (!size.isValid() || !device) {
        return size;
    }
    if (format == "gif") {
        return gifScreen(device, start, size);
    }
    if (format == "ico" || format == "cur") {
        // Back to the start, where the next look at the format finds an icon again; the
        // icon reader seeks to whatever it reads.
        const QSize claimed = iconImage(device, start, size);
        device->seek(start);
        return claimed;
    }
    return size;
}

QImage read(QImageReader &reader, int64_t maxBytes, QSize *claimed)
{
    const auto takes = [maxBytes](const QSize &size) {
        return fits(size) && bytesFor(size) <= maxBytes;
    };
    // A file that does not say its size could decode to any size: it is not decoded.
    const QSize size = claimedSize(reader);
    if (claimed) {
        *claimed = size;
    }
    if (!size.isValid() || !takes(size)) {
        return QImage();
    }
    const QImage image = reader.read();
    // A decoder may go by more than the header it was asked about.
    return takes(image.size()) ? image : QImage();
}

} // namespace SlotPicture
