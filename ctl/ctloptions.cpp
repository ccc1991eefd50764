/*
 * Turns the words of the command line into the settings of one run. Parsing walks the words from
 * the left, storing each option, until the first word without a leading dash, or whichever follows
 * "--", becomes the command; the rest is kept unread as its arguments. Names that DemoOptions
 * knows are handed to it and fill virtualModule. The demo options are checked against --demo only
 * when the walk is over, so --demo may come after them. The first mistake ends parsing with a
 * message in *error.
 */
#include "ctl/ctloptions.h"

#include "sim/demooptions.h"

#include <QRegularExpression>

namespace
{

// The options that take a value, each with its name as given; the virtual module's come
// from DemoOptions.
const QStringList valueOptions = {
    QStringLiteral("--device"),
    QStringLiteral("--demo-state"),
    QStringLiteral("--record"),
    QStringLiteral("--wait"),
};

// The options that take none.
const QStringList switches = {
    QStringLiteral("-h"),      QStringLiteral("--help"),   QStringLiteral("--version"),
    QStringLiteral("--demo"),  QStringLiteral("--direct"), QStringLiteral("--json"),
    QStringLiteral("-y"),      QStringLiteral("--yes"),    QStringLiteral("-q"),
    QStringLiteral("--quiet"), QStringLiteral("--log"),    QStringLiteral("--demo-reset"),
};

// The width of the option column of the help.
constexpr int OptionColumn = 20;

} // namespace

QString CtlOptions::helpText()
{
    // The 10 after --wait is written out by hand, so a change to DefaultWaitSeconds has to be made
    // here and in the translations too.
    return tr("Usage: meterdeckctl [OPTIONS] COMMAND [ARGS...]\n"
              "\n"
              "While the Meterdeck window (or the demo's, with --demo) is open, the commands go\n"
              "through it on the session bus, and it shows what they do.\n"
              "\n"
              "Options:\n"
              "  --demo               run on the virtual module\n"
              "  --device BUS:ADDR    the module at that bus and address\n"
              "  --direct             open the module itself, not through the Meterdeck window\n"
              "  --json               machine-readable output\n"
              "  -y, --yes            answer yes to every question\n"
              "  -q, --quiet          no messages and no progress, only results and errors\n"
              "  --log                print the program's log lines to stderr\n"
              "  --record FILE        record the USB traffic to FILE\n"
              "  --demo-state FILE    with --demo: where the virtual module is kept between runs\n"
              "  --demo-reset         with --demo: start from the factory state\n"
              "  --wait SECONDS       with --demo: how long to wait for another run (10)\n"
              "  -h, --help           this text\n"
              "  --version            the program's version\n"
              "  --                   the end of the options: the command follows\n"
              "\n"
              "The virtual module, with --demo (meterdeck-demo takes the same):\n") +
           DemoOptions::helpText(OptionColumn);
}

bool CtlOptions::isOption(const QString &word)
{
    // A name listed here also needs its branch in parse(), and one that takes a value has to be in
    // valueOptions, where parse() looks before it reads the next word as the value.
    return valueOptions.contains(word) || switches.contains(word) || DemoOptions::find(word);
}

// Fields are set but never cleared, so this expects a new object; after a false return some of
// them may already hold values from the words before the mistake.
bool CtlOptions::parse(const QStringList &words, QString *error)
{
    // The first word is skipped as the program's own name.
    int i = 1;
    for (; i < words.size(); ++i) {
        const QString &option = words[i];
        if (!option.startsWith(QLatin1Char('-'))) {
            break; // the command
        }
        if (option == QLatin1String("--")) {
            ++i;
            break; // the command follows, whatever it looks like
        }
        const DemoOptions::Option *demoOption = DemoOptions::find(option);
        QString value;
        if (valueOptions.contains(option) || (demoOption && !demoOption->valueName.isEmpty())) {
            if (i + 1 >= words.size()) {
                *error = tr("%1 needs a value").arg(option);
                return false;
            }
            // The next word is the value even when it starts with a dash: "--record --json" sets
            // record to "--json" and leaves json false.
            value = words[++i];
        }
        if (demoOption) {
            DemoOptions::take(*demoOption, value, &virtualModule);
        } else if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            // Returning at once means no command is needed and later words go unread, but an
            // earlier mistake still counts: "--wait x --help" fails while "--help --wait x"
            // succeeds.
            help = true;
            return true;
        } else if (option == QLatin1String("--version")) {
            version = true;
            return true;
        } else if (option == QLatin1String("--demo")) {
            demo = true;
        } else if (option == QLatin1String("--direct")) {
            direct = true;
        } else if (option == QLatin1String("--json")) {
            json = true;
        } else if (option == QLatin1String("--yes") || option == QLatin1String("-y")) {
            yes = true;
        } else if (option == QLatin1String("--quiet") || option == QLatin1String("-q")) {
            quiet = true;
        } else if (option == QLatin1String("--log")) {
            log = true;
        } else if (option == QLatin1String("--demo-reset")) {
            demoReset = true;
        } else if (option == QLatin1String("--demo-state")) {
            demoState = value;
        } else if (option == QLatin1String("--record")) {
            record = value;
        } else if (option == QLatin1String("--wait")) {
            bool number = false;
            waitSeconds = value.toInt(&number);
            // A negative number must be refused because -1 marks the option as not given. The
            // upper limit also keeps waitMs() well within an int: 3600 seconds make 3600000 ms.
            if (!number || waitSeconds < 0 || waitSeconds > MaxWaitSeconds) {
                *error = tr("--wait takes seconds from 0 to %1, not \"%2\"")
                             .arg(MaxWaitSeconds)
                             .arg(value);
                return false;
            }
        } else if (option == QLatin1String("--device")) {
            static const QRegularExpression busAddress(QStringLiteral("^(\\d{1,3}):(\\d{1,3})$"));
            const QRegularExpressionMatch match = busAddress.match(value);
            // The pattern lets through at most three digits, so toInt() can't overflow and only
            // the range is left to check: "003:012" gives 3 and 12, "3:256" is refused.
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
    // A "--" as the last word ends here too, since the step past it puts i at the end.
    if (i >= words.size()) {
        *error = tr("no command given");
        return false;
    }
    command = words[i];
    // Options after the command stay in this list: with "preset --json", json remains false and
    // arguments holds "--json".
    arguments = words.mid(i + 1);
    return checkDemoOptions(error);
}

bool CtlOptions::checkDemoOptions(QString *error) const
{
    const DemoModule::Options factory;
    // Firmware and flash count as given when they differ from a default-constructed Options.
    // waitSeconds starts at -1, so even "--wait 0" needs --demo.
    const bool demoOnly = virtualModule.fast || demoReset || !demoState.isEmpty() ||
                          !virtualModule.replay.isEmpty() || waitSeconds >= 0 ||
                          virtualModule.firmware != factory.firmware ||
                          virtualModule.flash != factory.flash;
    if (demoOnly && !demo) {
        *error = tr("--fast, --replay, --wait and the --demo-... options need --demo");
        return false;
    }
    return DemoOptions::check(virtualModule, error);
}
