#include "resources/slotpicture.h"

#include <QImageReader>
#include <QtEndian>

#include <cstdint>

namespace
{

// Qt's GIF reader answers with the extent of the first frame where the logical screen looks
// too large to it, yet paints the frame on a picture of the whole screen. The screen's width
// and height are bytes 6 to 9 of the file; a side of 0 leaves the frame's.
QSize gifScreen(QIODevice *device, const QSize &frames)
{
    const QByteArray header = device->peek(10);
    if (header.size() < 10) {
        return frames;
    }
    const int width = qFromLittleEndian<quint16>(header.constData() + 6);
    const int height = qFromLittleEndian<quint16>(header.constData() + 8);
    return QSize(width > 0 ? width : frames.width(), height > 0 ? height : frames.height());
}

} // namespace

namespace SlotPicture
{

bool fits(const QSize &size)
{
    return size.width() >= 0 && size.height() >= 0 && size.width() <= MaxSide &&
           size.height() <= MaxSide && int64_t(size.width()) * size.height() * 2 <= INT32_MAX;
}

QSize claimedSize(QImageReader &reader)
{
    const QSize size = reader.size();
    if (!size.isValid()) {
        return size;
    }
    if (reader.format() == "gif") {
        return gifScreen(reader.device(), size);
    }
    return size;
}

QImage read(QImageReader &reader)
{
    // A file that does not say its size could decode to any size: it is not decoded.
    const QSize claimed = claimedSize(reader);
    if (!claimed.isValid() || !fits(claimed)) {
        return QImage();
    }
    const QImage image = reader.read();
    // A decoder may go by more than the header it was asked about.
    return fits(image.size()) ? image : QImage();
}

} // namespace SlotPicture
