#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file a user chose, read with a bound. Only a regular file is opened: a FIFO
// would block the program and a device may never end. At most maxBytes + 1 bytes are read,
// whatever size the file claims, so a file that grows meanwhile is refused all the same.
enum class FileBytes { Read, CannotOpen, TooLarge };
FileBytes readFileBytes(const QString &path, qint64 maxBytes, QByteArray *bytes);
