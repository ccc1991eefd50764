#include "presets/imagebackupfile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace
{

constexpr uint16_t EmptyType = 0xFFFF;
constexpr uint16_t ImageTopBottom = 0x0001;
constexpr uint16_t ImageLeftRight = 0x0101;
constexpr int BytesPerPixel = 2;
// Far above the largest resource memory: a bigger file is not a slot's backup.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

bool isPicture(uint16_t type)
{
    return type == ImageTopBottom || type == ImageLeftRight;
}

} // namespace

QByteArray ImageBackupFile::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A null name would be written as "no string"; a slot always has one, if empty.
    out << (name.isNull() ? QString(QLatin1String("")) : name) << qint16(type) << qint16(width)
        << qint16(height) << qint16(extra) << data;
    return bytes;
}

bool ImageBackupFile::decode(const QByteArray &bytes)
{
    QDataStream in(bytes);
    ImageBackupFile read;
    qint16 type16 = 0;
    qint16 width16 = 0;
    qint16 height16 = 0;
    qint16 extra16 = 0;
    in >> read.name >> type16 >> width16 >> height16 >> extra16 >> read.data;
    if (in.status() != QDataStream::Ok || !in.atEnd()) {
        return false;
    }
    read.type = uint16_t(type16);
    read.width = uint16_t(width16);
    read.height = uint16_t(height16);
    read.extra = uint16_t(extra16);
    if (read.type == EmptyType ||
        (isPicture(read.type) &&
         int64_t(read.data.size()) != int64_t(read.width) * read.height * BytesPerPixel)) {
        return false;
    }
    *this = read;
    return true;
}

bool ImageBackupFile::write(const QString &path) const
{
    const QByteArray bytes = encode();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    return file.commit();
}

ImageBackupFile::ReadResult ImageBackupFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return ReadResult::CannotOpen;
    }
    if (file.size() > MaxFileBytes) {
        return ReadResult::Damaged;
    }
    return decode(file.readAll()) ? ReadResult::Read : ReadResult::Damaged;
}
