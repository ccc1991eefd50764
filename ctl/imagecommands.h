#pragma once

#include <QCoreApplication>
#include <QStringList>

class CtlRun;

// The images in the module's resource flash.
class ImageCommands
{
    Q_DECLARE_TR_FUNCTIONS(ImageCommands)

public:
    static int list(CtlRun &run, const QStringList &arguments);
};
