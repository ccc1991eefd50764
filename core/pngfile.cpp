/*
 * Encodes the picture into a byte array and passes that to FileWriter, so a failed encoding
 * returns before the target path is touched.
 */
#include "core/pngfile.h"

#include "core/filewriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

bool writePngFile(const QString &path, const QImage &image, int quality, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", quality)) {
        if (error) {
            *error = FileWriter::failureText(
                path, QCoreApplication::translate("FileWriter", "the picture cannot be encoded"));
        }
        return false;
    }
    return FileWriter::writeFile(path, bytes, error);
}
