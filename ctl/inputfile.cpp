/*
 * Finds the first reason why a path cannot be read and prints it; existence is tested first, so
 * that a missing file is not called irregular, and permission last.
 */
#include "ctl/inputfile.h"

#include "ctl/output.h"

#include <QDir>
#include <QFileInfo>

bool InputFile::check(const Output &output, const QString &path)
{
    const QFileInfo file(path);
    QString reason;
    if (!file.exists()) {
        reason = tr("no such file");
    } else if (file.isDir()) {
        reason = tr("it is a folder");
    } else if (!file.isFile()) {
        reason = tr("it is not a regular file");
    } else if (!file.isReadable()) {
        reason = tr("permission denied");
    } else {
        return true;
    }
    output.error(tr("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason));
    return false;
}
