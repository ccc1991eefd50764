/*
 * Finds and loads the two encoder images, from memory or from files in a folder. The folder
 * override and the images in memory are static, so what setFolder or setImages stored last applies
 * to every later load in the process. A successful load hands over exactly ImageSize bytes.
 */
#include "firmwareimages.h"

#include <QDir>
#include <QFile>

namespace
{
QString &folderOverride()
{
    static QString folder;
    return folder;
}

QByteArray *imagesInMemory()
{
    static QByteArray images[2];
    return images;
}
} // namespace

QString FirmwareImages::folder()
{
    if (!folderOverride().isEmpty()) {
        return folderOverride();
    }
    return folderFor(QCoreApplication::applicationDirPath());
}

QString FirmwareImages::folderFor(const QString &applicationDir)
{
    const QString beside = applicationDir + QStringLiteral("/firmware");
    const QString installed =
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/meterdeck/firmware"));
    // The installed folder is taken only when nothing lies beside the program. With neither
    // present, the path beside it is the one a later error message names.
    return !QDir(beside).exists() && QDir(installed).exists() ? installed : beside;
}

void FirmwareImages::setFolder(const QString &folder)
{
    folderOverride() = folder;
}

void FirmwareImages::setImages(const QByteArray &left, const QByteArray &right)
{
    imagesInMemory()[EncoderLeft] = left;
    imagesInMemory()[EncoderRight] = right;
}

QString FirmwareImages::fileName(int orientation)
{
    // Orientation 0 is the encoder on the left; every other value takes the right.
    return orientation == EncoderLeft ? QStringLiteral("orvane-encoder-left.bin")
                                      : QStringLiteral("orvane-encoder-right.bin");
}

QString FirmwareImages::path(int orientation)
{
    return QDir(folder()).filePath(fileName(orientation));
}

bool FirmwareImages::load(int orientation, QByteArray *image, QString *error)
{
    // Picks the slot by the same rule as fileName, so a value such as -1 takes the right image
    // instead of indexing outside the array. An empty slot falls through to its file,
    // independently of the other slot.
    const QByteArray &inMemory = imagesInMemory()[orientation == EncoderLeft ? 0 : 1];
    if (!inMemory.isEmpty()) {
        if (inMemory.size() != ImageSize) {
            *error = tr("The firmware image %1 is not %2 bytes long.")
                         .arg(fileName(orientation))
                         .arg(ImageSize);
            return false;
        }
        *image = inMemory;
        return true;
    }
    const QString file = path(orientation);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        *error = tr("The firmware image %1 is missing.").arg(QDir::toNativeSeparators(file));
        return false;
    }
    // Read one byte more than an image holds, so that a longer file is noticed.
    const QByteArray bytes = input.read(ImageSize + 1);
    if (bytes.size() != ImageSize) {
        *error = tr("The firmware image %1 is not %2 bytes long.")
                     .arg(QDir::toNativeSeparators(file))
                     .arg(ImageSize);
        return false;
    }
    *image = bytes;
    return true;
}

bool FirmwareImages::checkAll(QString *error)
{
    QByteArray image;
    // A failure on the left skips the right, so its message is not overwritten.
    return load(EncoderLeft, &image, error) && load(EncoderRight, &image, error);
}
