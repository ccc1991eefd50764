/*
 * Holds one folder string for the whole process, read and assigned through a reference.
 */
#include "appstate.h"

QString &lastUsedFolder()
{
    static QString folder;
    return folder;
}
