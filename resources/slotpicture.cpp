#include "resources/slotpicture.h"

#include <QImageReader>

#include <cstdint>

namespace SlotPicture
{

bool fits(const QSize &size)
{
    return size.width() >= 0 && size.height() >= 0 && size.width() <= MaxSide &&
           size.height() <= MaxSide && int64_t(size.width()) * size.height() * 2 <= INT32_MAX;
}

QSize claimedSize(QImageReader &reader)
{
    return reader.size();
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
