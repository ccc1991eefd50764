#pragma once

#include "ctl/commandend.h"

#include <QCoreApplication>
#include <QStringList>

class CtlRun;
class Output;

// The images in the module's resource flash: list, add, delete, format and export.
class ImageCommands
{
    Q_DECLARE_TR_FUNCTIONS(ImageCommands)

public:
    static CommandEnd list(CtlRun &run, const QStringList &arguments);
    static CommandEnd add(CtlRun &run, const QStringList &arguments);
    static CommandEnd erase(CtlRun &run, const QStringList &arguments);
    static CommandEnd format(CtlRun &run, const QStringList &arguments);
    static CommandEnd exportPicture(CtlRun &run, const QStringList &arguments);
    // Before the module is opened: a slot number first; for add, a picture file that can be
    // read.
    static int checkSlot(const Output &output, const QStringList &arguments);
    static int checkAdd(const Output &output, const QStringList &arguments);
};
