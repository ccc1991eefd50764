/*
 * Reads a bounded regular file, leaving *bytes untouched unless it returns Read.
 */
#include "core/filebytes.h"

#include <QFile>
#include <QFileInfo>

FileBytes readFileBytes(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    if (!QFileInfo(path).isFile()) {
        return FileBytes::CannotOpen;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return FileBytes::CannotOpen;
    }
    // The extra byte tells a file of exactly maxBytes from a longer one.
    QByteArray read = file.read(maxBytes + 1);
    if (read.size() > maxBytes) {
        return FileBytes::TooLarge;
    }
    *bytes = read;
    return FileBytes::Read;
}
