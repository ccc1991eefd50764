#include "ctl/ctloptions.h"

#include "sim/demomodule.h"

#include <QRegularExpression>

namespace
{

// The options that take a value, each with its name as given.
const QStringList valueOptions = {
    QStringLiteral("--device"),        QStringLiteral("--demo-state"),
    QStringLiteral("--demo-firmware"), QStringLiteral("--demo-flash"),
    QStringLiteral("--record"),        QStringLiteral("--replay"),
    QStringLiteral("--wait"),
};

} // namespace

QString CtlOptions::helpText()
{
    return tr(
        "Usage: meterdeckctl [OPTIONS] COMMAND [ARGS...]\n"
        "\n"
        "Options:\n"
        "  --demo               run on the virtual module\n"
        "  --device BUS:ADDR    the module at that bus and address\n"
        "  --json               machine-readable output\n"
        "  --yes                answer yes to every question\n"
        "  --quiet              no messages and no progress, only results and errors\n"
        "  --log                print the program's log lines to stderr\n"
        "  --record FILE        record the USB traffic to FILE\n"
        "  --fast               with --demo: the virtual module without the real pace\n"
        "  --demo-state FILE    with --demo: where the virtual module is kept between runs\n"
        "  --demo-reset         with --demo: start from the factory state\n"
        "  --demo-firmware KIND with --demo, for a new state: current, old or loader\n"
        "  --demo-flash STATE   with --demo, for a new state: formatted, unformatted, unknown\n"
        "  --replay FILE        with --demo: a module that answers as in the recording\n"
        "  --wait SECONDS       with --demo: how long to wait for another run (10)\n"
        "  -h, --help           this text\n"
        "  --version            the program's version\n"
        "\n"
        "Commands:\n"
        "  list                         modules on the bus: bus:address, firmware\n"
        "  info                         versions, flash, slot table, preset slots, view\n"
        "  get [PARAM...]               values: all, or by \"Effect/Label\" or HOST:INDEX\n"
        "  set PARAM=VALUE...           numbers, option texts, #RRGGBB or 0xNNNN, slots\n"
        "  view NAME                    switch the module's view\n"
        "  save-to-device               make the module keep its current settings\n"
        "  preset list | load N | store N NAME | delete N\n"
        "  preset-file save FILE | load FILE\n"
        "  backup DIR | restore DIR\n"
        "  images list | add SLOT FILE | delete SLOT | format | export SLOT FILE.png\n"
        "  snapshot FILE.png\n"
        "  features show | set KEY=VALUE...\n"
        "  load-info [--follow]\n"
        "  firmware update [--encoder left|right]\n"
        "\n"
        "Exit status: 0 done, 1 failed, 2 usage, 3 no module found, 4 no permission,\n"
        "5 done but incomplete.\n");
}

bool CtlOptions::parse(const QStringList &arguments, QString *error)
{
    int i = 1;
    for (; i < arguments.size(); ++i) {
        const QString &option = arguments[i];
        if (!option.startsWith(QLatin1Char('-'))) {
            break; // the command
        }
        QString value;
        if (valueOptions.contains(option)) {
            if (i + 1 >= arguments.size()) {
                *error = tr("%1 needs a value").arg(option);
                return false;
            }
            value = arguments[++i];
        }
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            help = true;
            return true;
        } else if (option == QLatin1String("--version")) {
            version = true;
            return true;
        } else if (option == QLatin1String("--demo")) {
            demo = true;
        } else if (option == QLatin1String("--json")) {
            json = true;
        } else if (option == QLatin1String("--yes")) {
            yes = true;
        } else if (option == QLatin1String("--quiet")) {
            quiet = true;
        } else if (option == QLatin1String("--log")) {
            log = true;
        } else if (option == QLatin1String("--fast")) {
            fast = true;
        } else if (option == QLatin1String("--demo-reset")) {
            demoReset = true;
        } else if (option == QLatin1String("--demo-state")) {
            demoState = value;
        } else if (option == QLatin1String("--demo-firmware")) {
            demoFirmware = value;
        } else if (option == QLatin1String("--demo-flash")) {
            demoFlash = value;
        } else if (option == QLatin1String("--record")) {
            record = value;
        } else if (option == QLatin1String("--replay")) {
            replay = value;
        } else if (option == QLatin1String("--wait")) {
            bool number = false;
            waitSeconds = value.toInt(&number);
            if (!number || waitSeconds < 0 || waitSeconds > MaxWaitSeconds) {
                *error = tr("--wait takes seconds from 0 to %1, not \"%2\"")
                             .arg(MaxWaitSeconds)
                             .arg(value);
                return false;
            }
        } else if (option == QLatin1String("--device")) {
            static const QRegularExpression busAddress(QStringLiteral("^(\\d{1,3}):(\\d{1,3})$"));
            const QRegularExpressionMatch match = busAddress.match(value);
            if (!match.hasMatch() || match.captured(1).toInt() > 255 ||
                match.captured(2).toInt() > 255) {
                *error =
                    tr("--device takes BUS:ADDR, two numbers up to 255, not \"%1\"").arg(value);
                return false;
            }
            deviceBus = match.captured(1).toInt();
            deviceAddress = match.captured(2).toInt();
        } else {
            *error = tr("unknown option %1").arg(option);
            return false;
        }
    }
    if (i >= arguments.size()) {
        *error = tr("no command given");
        return false;
    }
    command = arguments[i];
    this->arguments = arguments.mid(i + 1);
    return checkDemoOptions(error);
}

bool CtlOptions::checkDemoOptions(QString *error) const
{
    const bool demoOnly = fast || demoReset || !demoState.isEmpty() || !replay.isEmpty() ||
                          waitSeconds >= 0 || demoFirmware != QLatin1String("current") ||
                          demoFlash != QLatin1String("formatted");
    if (demoOnly && !demo) {
        *error = tr("--fast, --replay, --wait and the --demo-... options need --demo");
        return false;
    }
    if (!DemoModule::firmwareKinds().contains(demoFirmware)) {
        *error = tr("--demo-firmware takes %1")
                     .arg(DemoModule::firmwareKinds().join(QStringLiteral(", ")));
        return false;
    }
    if (!DemoModule::flashStates().contains(demoFlash)) {
        *error =
            tr("--demo-flash takes %1").arg(DemoModule::flashStates().join(QStringLiteral(", ")));
        return false;
    }
    return true;
}
