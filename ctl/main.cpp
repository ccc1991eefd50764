// meterdeckctl: the module from the command line, for scripts.
#include "ctl/commandtable.h"
#include "ctl/ctloptions.h"
#include "ctl/exitcode.h"
#include "ctl/output.h"

#include <QCoreApplication>

#include <cstdio>

// The value returned here is the exit status, one of ExitCode.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meterdeckctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
    CtlOptions options;
    QString error;
    // arguments() needs the application object, so parsing comes after it is made.
    if (!options.parse(QCoreApplication::arguments(), &error)) {
        Output(false, false)
            .error(error + QCoreApplication::translate("main", "; see meterdeckctl --help"));
        return ExitCode::Usage;
    }
    const Output output(false, false);
    // Help wins when both help and version are asked for.
    if (options.help) {
        output.line(CommandTable::helpText().trimmed());
        // written() has the last word on the status, so Done is passed through it instead of being
        // returned directly.
        return output.written(ExitCode::Done);
    }
    if (options.version) {
        output.line(QStringLiteral("meterdeckctl %1").arg(QStringLiteral(MD_VERSION)));
        return output.written(ExitCode::Done);
    }
    return CommandTable::run(options);
}
