/*
 * Keeps one folder for the whole process, empty until a caller assigns it.
 */
#include "lastusedfolder.h"

QString &lastUsedFolder()
{
    static QString folder;
    return folder;
}
