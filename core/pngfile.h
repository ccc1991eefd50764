#pragma once

#include <QString>

class QImage;

// Writes image as a PNG file through the one file writer: the picture is encoded in memory
// first, so a file appears only once every byte of it was written and committed. False, with
// *error naming the file and the reason, when it was not written.
bool writePngFile(const QString &path, const QImage &image, int quality, QString *error);
