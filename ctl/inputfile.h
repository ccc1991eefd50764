#pragma once

#include <QCoreApplication>
#include <QString>

class Output;

// A file a command reads, looked at before the module is opened: a FIFO would hold the
// run up and a folder or a missing file would only be found out after the module was.
class InputFile
{
    Q_DECLARE_TR_FUNCTIONS(InputFile)

public:
    // Whether path is a regular file that can be read; false after naming it and saying why.
    static bool check(const Output &output, const QString &path);
};
