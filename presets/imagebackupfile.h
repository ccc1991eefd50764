#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// An image backup file (.evi): one resource slot's entry and bytes, written with
// QDataStream's defaults (big-endian): the name as a QString, type, width, height and
// extra as qint16, then the image bytes as a QByteArray; nothing before or after them.
struct ImageBackupFile {
    enum class ReadResult { Read, CannotOpen, Damaged };
    // The largest file of the format: a slot's name of 16 characters, the four numbers, and
    // an image as large as the largest resource memory.
    static const qint64 MaxFileBytes;

    QString name;
    uint16_t type = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t extra = 0;
    QByteArray data;

    // Written through the one file writer: it replaces the old file only once complete; with
    // readBack, only once it reads back as meant. error says why it was not written.
    bool write(const QString &path, QString *error = nullptr, bool readBack = false) const;
    // A file that is not a regular one cannot be opened. One larger than MaxFileBytes, that
    // ends early, carries more than the six fields, has a name longer than a slot's or more
    // bytes than the largest memory, marks its slot empty or whose picture does not have
    // width x height pixels is damaged and leaves this as it was.
    ReadResult read(const QString &path);

    QByteArray encode() const;
    bool decode(const QByteArray &bytes);
};
