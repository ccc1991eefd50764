#pragma once

#include <QString>

// The folder every file and folder dialog starts in; dialogs store the chosen folder back.
QString &lastUsedFolder();
