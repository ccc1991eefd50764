// meterdeckctl: the module from the command line, for scripts.
#include "ctl/commandtable.h"
#include "ctl/ctloptions.h"
#include "ctl/exitcode.h"
#include "ctl/output.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The application object must exist before QCoreApplication::arguments() is called below,
    // which reads the command line through it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meterdeckctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
    CtlOptions options;
    QString error;
    if (!options.parse(QCoreApplication::arguments(), &error)) {
        // After a failed parse nothing is read from options; a plain Output reports the error.
        Output(false, false)
            .error(error + QCoreApplication::translate("main", "; see meterdeckctl --help"));
        return ExitCode::Usage;
    }
    // Help and version end here, so neither starts a command; with both set, help wins.
    if (options.help) {
        Output(false, false).line(CtlOptions::helpText().trimmed());
        return ExitCode::Done;
    }
    if (options.version) {
        Output(false, false)
            .line(QStringLiteral("meterdeckctl %1").arg(QStringLiteral(MD_VERSION)));
        return ExitCode::Done;
    }
    return CommandTable::run(options);
}
