// The picture import of the resources dialog on files of any bytes: a picture it takes is no
// larger than its header claimed, fits a slot entry and the room of an empty 4 MiB memory,
// gives width x height x 2 bytes in the module's format, and those bytes shown again are the
// picture with each colour cut to its top 5, 6 and 5 bits. What the decoder allocates stays
// near what the header claimed (the limit is in fuzz_picture.options).
//
// Input: the file.
#include "fuzz/fuzzsupport.h"
#include "resources/rgb565image.h"
#include "resources/slotpicture.h"
#include "tests/support/picturefiles.h"

#include <QBuffer>
#include <QImageReader>

namespace
{

// The harness's own bound, not the program's: a larger picture is a fair file, but decoding
// and comparing it pixel by pixel would take the fuzzer's memory and most of its time.
constexpr int64_t HarnessMaxPixels = 1024 * 1024;
// What the dialog leaves a picture on a formatted 4 MiB memory without images: all but the
// table's sector.
constexpr int64_t Room = 0x400000 - 4096;

QSize claimedSize(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return SlotPicture::claimedSize(reader);
}

// The same colour once each channel is cut to the module's bits.
bool sameAt565(QRgb a, QRgb b)
{
    return (qRed(a) & 0xF8) == (qRed(b) & 0xF8) && (qGreen(a) & 0xFC) == (qGreen(b) & 0xFC) &&
           (qBlue(a) & 0xF8) == (qBlue(b) & 0xF8);
}

void checkTaken(const QImage &image)
{
    FUZZ_CHECK(SlotPicture::fits(image.size()));
    const QByteArray pixels = Rgb565Image::fromImage(image);
    FUZZ_CHECK(int64_t(pixels.size()) == int64_t(image.width()) * image.height() * 2);
    FUZZ_CHECK(pixels.size() <= Room);
    const QImage shown = Rgb565Image::toImage(reinterpret_cast<const uint8_t *>(pixels.constData()),
                                              pixels.size(), image.width(), image.height());
    FUZZ_CHECK(shown.size() == image.size());
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *original = reinterpret_cast<const QRgb *>(opaque.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            FUZZ_CHECK(sameAt565(original[x], shown.pixel(x, y)));
        }
    }
}

QByteArray saved(const QImage &image, const char *format)
{
    const QByteArray bytes = encodedPicture(image, format);
    FUZZ_CHECK(!bytes.isEmpty());
    return bytes;
}

QImage colourful(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgba(x * 40 + 3, y * 50 + 7, (x + y) * 23, 255 - x * 9));
        }
    }
    return image;
}

const Fuzz::SeedRegistration seeds([] {
    const QImage rgb = colourful(5, 3, QImage::Format_RGB32);
    const QImage alpha = colourful(3, 4, QImage::Format_ARGB32);
    return Fuzz::Seeds{
        {"png", saved(rgb, "PNG")},
        {"png-alpha", saved(alpha, "PNG")},
        {"png-indexed", saved(rgb.convertToFormat(QImage::Format_Indexed8), "PNG")},
        {"bmp", saved(rgb, "BMP")},
        {"bmp-mono", saved(rgb.convertToFormat(QImage::Format_Mono), "BMP")},
        {"jpg", saved(rgb, "JPG")},
        {"ico", saved(alpha, "ICO")},
        {"gif", smallGif()},
        // Within a slot's bounds, beyond the room: refused before decoding.
        {"png-beyond-room", pngClaiming(2000, 2000)},
    };
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), int(size));
    const QSize claimed = claimedSize(file);
    // A claim beyond a slot or the room is not skipped: it must be refused before anything is
    // decoded.
    if (SlotPicture::fits(claimed) && SlotPicture::bytesFor(claimed) <= Room &&
        int64_t(claimed.width()) * claimed.height() > HarnessMaxPixels) {
        return 0;
    }
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = SlotPicture::read(reader, Room);
    if (!image.isNull()) {
        // What was checked before decoding bounds what came out. (An icon's image may be
        // smaller than its directory says; no reader may make one larger.)
        FUZZ_CHECK(image.width() <= claimed.width() && image.height() <= claimed.height());
        checkTaken(image);
    }
    return 0;
}
