#pragma once

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;
struct OperationResult;
class ResourceOperations;

// The images in the module's resource flash: list, add, delete, format and export.
class ImageCommands
{
    Q_DECLARE_TR_FUNCTIONS(ImageCommands)

public:
    static int list(CtlRun &run, const QStringList &arguments);
    static int add(CtlRun &run, const QStringList &arguments);
    static int erase(CtlRun &run, const QStringList &arguments);
    static int format(CtlRun &run, const QStringList &arguments);
    static int exportPicture(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: a slot number first; for add, a picture file that can be
    // read.
    static int checkSlot(const Output &output, const QStringList &arguments);
    static int checkAdd(const Output &output, const QStringList &arguments);

private:
    // The slot the text names (checkSlot made sure it is a number), and the module opened:
    // Done, or the exit code after saying why.
    static int openAtSlot(CtlRun &run, const QString &text, int *slot);
    // Writes the changed model to the module, with a bar on a terminal.
    static int save(CtlRun &run, ResourceOperations &operations);
    // Ends the run with the change's outcome, and once it is made, with the saving's.
    static int saveAfter(CtlRun &run, ResourceOperations &operations,
                         const OperationResult &change);
};
