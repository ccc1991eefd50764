#include "presets/imagebackupfile.h"

#include "core/filebytes.h"
#include "core/filewriter.h"
#include "resources/resourcememory.h"

#include <QDataStream>
#include <QIODevice>

namespace
{

constexpr uint16_t EmptyType = 0xFFFF;
constexpr uint16_t ImageTopBottom = 0x0001;
constexpr uint16_t ImageLeftRight = 0x0101;
constexpr int BytesPerPixel = 2;
constexpr int MaxNameLength = 16; // a slot entry's name field

bool isPicture(uint16_t type)
{
    return type == ImageTopBottom || type == ImageLeftRight;
}

} // namespace

// Each string and array comes after its 32-bit count; a name is UTF-16.
const qint64 ImageBackupFile::MaxFileBytes =
    4 + MaxNameLength * 2 + 4 * 2 + 4 + ResourceMemory::LargestMemorySize;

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
    // Data left over after the six fields is refused just like data that ends early.
    if (in.status() != QDataStream::Ok || !in.atEnd() || read.name.size() > MaxNameLength ||
        read.data.size() > ResourceMemory::LargestMemorySize) {
        return false;
    }
    // The casts keep the bit pattern: 0xFFFF is stored as -1 and comes back as 0xFFFF.
    read.type = uint16_t(type16);
    read.width = uint16_t(width16);
    read.height = uint16_t(height16);
    read.extra = uint16_t(extra16);
    // A 320 x 240 picture needs exactly 153600 bytes. The product is taken in 64 bits because
    // 65535 x 65535 x 2 does not fit in 32. Other types have no size rule here.
    if (read.type == EmptyType ||
        (isPicture(read.type) &&
         int64_t(read.data.size()) != int64_t(read.width) * read.height * BytesPerPixel)) {
        return false;
    }
    *this = read;
    return true;
}

bool ImageBackupFile::write(const QString &path, QString *error, bool readBack) const
{
    const QByteArray bytes = encode();
    return readBack ? FileWriter::writeVerified(path, bytes, error)
                    : FileWriter::writeFile(path, bytes, error);
}

ImageBackupFile::ReadResult ImageBackupFile::read(const QString &path)
{
    QByteArray bytes;
    switch (readFileBytes(path, MaxFileBytes, &bytes)) {
    case FileBytes::CannotOpen:
        return ReadResult::CannotOpen;
    case FileBytes::TooLarge:
        return ReadResult::Damaged;
    case FileBytes::Read:
        break;
    }
    return decode(bytes) ? ReadResult::Read : ReadResult::Damaged;
}
