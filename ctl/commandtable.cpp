/*
 * Holds the table of commands and takes one command line through it. runCommand() finds the entry,
 * parses the words, counts and checks them and refuses a destructive change nobody can confirm,
 * all before a CtlRun exists. openAndRun() then opens what the entry needs and calls its handler.
 * A step that ends with anything but Done ends the command with that exit code. Usage, help and
 * completion are built from the same table, so a new entry shows up in them by itself unless it is
 * marked unlisted.
 */
#include "ctl/commandtable.h"

#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/devicecommands.h"
#include "ctl/exitcode.h"
#include "ctl/featurecommands.h"
#include "ctl/imagecommands.h"
#include "ctl/moduletarget.h"
#include "ctl/presetcommands.h"
#include "ctl/terminal.h"
#include "ctl/valuecommands.h"
#include "ctl/watchcommand.h"
#include "device/parametertext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace
{

// The width of the command column of the help, and of the option column of a command's.
constexpr int CommandColumn = 29;
constexpr int OptionColumn = 24;

bool isHelp(const QString &word)
{
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

// A word that starts with a dash names an option, unless it is a negative number.
bool looksLikeOption(const QString &word)
{
    // A lone "-" is an argument, and so are "-5" and "-.5"; "-h" and "--" count as options. The
    // size is tested first because word[1] is read after it.
    return word.size() > 1 && word[0] == QLatin1Char('-') && !word[1].isDigit() &&
           word[1] != QLatin1Char('.');
}

// Whether --help or -h comes before the end of the options.
bool helpAsked(const QStringList &words)
{
    // Words after "--" are arguments, so "backup -- --help" names a folder and does not ask for
    // help.
    for (const QString &word : words) {
        if (word == QLatin1String("--")) {
            return false;
        }
        if (isHelp(word)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The order counts twice: the help prints the entries as they stand here, and find() takes the
// first that fits. Command names have one word or two, since find() compares no more than that.
const QVector<CommandTable::Command> &CommandTable::commands()
{
    using Readiness = CtlRun::Readiness;
    // Built at the first call, which is also when the tr() texts are looked up, and never changed
    // after. find() and matching() return pointers into it, which stay valid for as long as the
    // program runs.
    static const QVector<Command> table = {
        Command(QStringLiteral("list"), QString(), tr("the modules on the bus: BUS:ADDR, firmware"),
                DeviceCommands::list)
            .opening(Readiness::Bus),
        Command(QStringLiteral("info"), QString(), tr("versions, flash, slot table, presets, view"),
                DeviceCommands::info),
        Command(QStringLiteral("get"), QStringLiteral("[PARAM...]"),
                tr("values: all, or by \"Effect/Label\" or HOST:INDEX"), ValueCommands::get)
            .taking(0, -1)
            .checkedBy(ValueCommands::checkGet),
        Command(QStringLiteral("set"), QStringLiteral("PARAM=VALUE..."),
                tr("values as get prints them, #RRGGBB, 0xNNNN"), ValueCommands::set)
            .taking(1, -1)
            .checkedBy(ValueCommands::checkSet),
        Command(QStringLiteral("view"), QStringLiteral("NAME"), tr("switches the module's view"),
                ValueCommands::view)
            .taking(1, 1),
        Command(QStringLiteral("save-to-device"), QString(),
                tr("makes the module keep its current settings"), ValueCommands::saveToDevice),
        Command(QStringLiteral("preset list"), QString(),
                tr("the preset slots: number, name, view"), PresetCommands::list),
        Command(QStringLiteral("preset load"), QStringLiteral("N"), tr("loads preset slot N"),
                PresetCommands::load)
            .taking(1, 1)
            .checkedBy(PresetCommands::checkSlot),
        Command(QStringLiteral("preset store"), QStringLiteral("N NAME"),
                tr("stores the current settings in slot N"), PresetCommands::store)
            .taking(2, 2)
            .checkedBy(PresetCommands::checkStore),
        Command(QStringLiteral("preset delete"), QStringLiteral("N"),
                tr("empties preset slot N (asks first)"), PresetCommands::erase)
            .taking(1, 1)
            .destroying()
            .checkedBy(PresetCommands::checkSlot),
        Command(QStringLiteral("preset-file save"), QStringLiteral("FILE"),
                tr("writes the current values to a preset file"), PresetCommands::saveFile)
            .taking(1, 1),
        Command(QStringLiteral("preset-file load"), QStringLiteral("FILE"),
                tr("sends the values of a preset file"), PresetCommands::loadFile)
            .taking(1, 1)
            .checkedBy(PresetCommands::checkLoadFile),
        Command(QStringLiteral("backup"), QStringLiteral("DIR"),
                tr("writes every preset and image into DIR"), PresetCommands::backup)
            .taking(1, 1)
            .firstRunning(PresetCommands::makeFolder),
        Command(QStringLiteral("restore"), QStringLiteral("DIR"),
                tr("puts a backup in DIR back (asks first)"), PresetCommands::restore)
            .taking(1, 1)
            .destroying()
            .firstRunning(PresetCommands::findFolder),
        Command(QStringLiteral("images list"), QString(), tr("the slots of the resource memory"),
                ImageCommands::list),
        Command(QStringLiteral("images add"), QStringLiteral("SLOT FILE"),
                tr("puts a picture into an empty slot"), ImageCommands::add)
            .taking(2, 2)
            .checkedBy(ImageCommands::checkAdd),
        Command(QStringLiteral("images delete"), QStringLiteral("SLOT"),
                tr("empties an image slot (asks first)"), ImageCommands::erase)
            .taking(1, 1)
            .destroying()
            .checkedBy(ImageCommands::checkSlot),
        Command(QStringLiteral("images format"), QString(),
                tr("a new, empty slot table (asks first)"), ImageCommands::format)
            .destroying(),
        Command(QStringLiteral("images export"), QStringLiteral("SLOT FILE.png"),
                tr("saves the image of a slot as a PNG file"), ImageCommands::exportPicture)
            .taking(2, 2)
            .checkedBy(ImageCommands::checkSlot),
        Command(QStringLiteral("snapshot"), QStringLiteral("FILE.png"),
                tr("saves the module's screen as a PNG file"), DeviceCommands::snapshot)
            .taking(1, 1),
        Command(QStringLiteral("features show"), QString(), tr("the feature settings, by KEY"),
                FeatureCommands::show),
        Command(QStringLiteral("features set"), QStringLiteral("KEY=VALUE..."),
                tr("writes feature settings"), FeatureCommands::set)
            .taking(1, -1)
            .checkedBy(FeatureCommands::checkSet),
        Command(QStringLiteral("load-info"), QString(),
                tr("frames per second, drawing, processing"), DeviceCommands::loadInfo)
            .withOption(
                {QStringLiteral("--follow"), {}, tr("a line every second until interrupted")}),
        // The update is agreed to before the module is opened: the old firmware's own
        // question on the way is taken as answered.
        Command(QStringLiteral("firmware update"), QString(),
                tr("updates old firmware (asks first)"), DeviceCommands::firmwareUpdate)
            .destroying()
            .withOption({QStringLiteral("--encoder"),
                         {QStringLiteral("left"), QStringLiteral("right")},
                         tr("the image for the encoder on that side; asked on a terminal")})
            .opening(Readiness::Version)
            .firstRunning(DeviceCommands::confirmUpdate, CtlPrompts::Questions::Confirmed),
        Command(QStringLiteral("watch"), QString(),
                tr("each change as it comes, through the window, until interrupted"),
                WatchCommand::watch)
            .opening(Readiness::Owner),
        Command(QStringLiteral("help"), QStringLiteral("[COMMAND]"),
                tr("this text, or the usage of a command"), CommandTable::help)
            .taking(0, 2)
            .opening(Readiness::Nothing),
        Command(QStringLiteral("complete parameters"), QString(), QString(), CommandTable::complete)
            .unlisted()
            .opening(Readiness::Nothing),
        Command(QStringLiteral("complete commands"), QString(), QString(), CommandTable::complete)
            .unlisted()
            .opening(Readiness::Nothing),
    };
    return table;
}

// Puts the options of the program first, then a line for each listed command, then the closing
// notes and the exit statuses.
QString CommandTable::helpText()
{
    QString text = CtlOptions::helpText() + QLatin1Char('\n') + tr("Commands:\n");
    for (const Command &command : commands()) {
        if (!command.listed) {
            continue;
        }
        // A usage too wide for its column has its summary on the next line.
        const QString shown = usage(command).mid(QStringLiteral("meterdeckctl ").size());
        text += QStringLiteral("  ") + shown;
        // "list" has 4 characters and gets 25 spaces, so with the indent of 2 its summary starts
        // after 31 characters. A usage of 29 or more would leave no gap; its summary goes to a new
        // line behind 31 spaces, under the others.
        text += shown.size() < CommandColumn
                    ? QString(CommandColumn - shown.size(), QLatin1Char(' '))
                    : QLatin1Char('\n') + QString(CommandColumn + 2, QLatin1Char(' '));
        text += command.summary + QLatin1Char('\n');
    }
    return text + QLatin1Char('\n') +
           tr("Options of a command come after it; -- ends them, so that a FILE may start\n"
              "with a dash.\n"
              "meterdeckctl help COMMAND (or COMMAND --help) shows the usage of one.\n"
              "\n"
              "Exit status: 0 done, 1 failed or not done (a question answered no), 2 usage,\n"
              "3 no module found, 4 no permission, 5 done but incomplete.\n");
}

// Matches whole words, and taken tells how many words of rest belong to the name. For "preset load
// 3", first is "preset" and rest is "load", "3": the entry "preset load" is found with taken 1,
// which leaves "3" as its argument.
const CommandTable::Command *CommandTable::find(const QString &first, const QStringList &rest,
                                                int *taken)
{
    for (const Command &command : commands()) {
        const QStringList words = command.words.split(QLatin1Char(' '));
        if (words[0] != first) {
            continue;
        }
        // A name of one word is taken without a look at rest. An entry of two words with the same
        // first word, placed after it, would never be found.
        if (words.size() == 1) {
            *taken = 0;
            return &command;
        }
        if (!rest.isEmpty() && rest[0] == words[1]) {
            *taken = 1;
            return &command;
        }
    }
    // Also the end for a first word that needs a second one, as "preset" alone does; taken is not
    // written then.
    return nullptr;
}

// Finds the listed commands whose name is these words or goes on after them, for help and for the
// hint after an incomplete name.
QVector<const CommandTable::Command *> CommandTable::matching(const QStringList &words)
{
    const QString wanted = words.join(QLatin1Char(' '));
    QVector<const Command *> found;
    for (const Command &command : commands()) {
        // The space after the wanted words keeps whole words apart: "preset" finds the four
        // "preset ..." commands but not "preset-file save".
        if (command.listed &&
            (command.words == wanted || command.words.startsWith(wanted + QLatin1Char(' ')))) {
            found.append(&command);
        }
    }
    return found;
}

// Builds, for instance, "meterdeckctl firmware update [--encoder left|right]"; an option without
// values shows its name alone.
QString CommandTable::usage(const Command &command)
{
    QString text = QStringLiteral("meterdeckctl ") + command.words;
    for (const Option &option : command.options) {
        const QString value = option.values.isEmpty()
                                  ? QString()
                                  : QLatin1Char(' ') + option.values.join(QLatin1Char('|'));
        text += QStringLiteral(" [") + option.name + value + QLatin1Char(']');
    }
    // The space before the arguments is left over when a command has none; trimmed() takes it
    // away.
    return (text + QLatin1Char(' ') + command.arguments).trimmed();
}

// Works on a whole group as on a single command: JSON gives an array even for one, text gives a
// block each with an empty line between them.
void CommandTable::showHelp(const Output &output, const QVector<const Command *> &commands)
{
    if (output.isJson()) {
        QJsonArray entries;
        for (const Command *command : commands) {
            QJsonObject entry;
            entry[QStringLiteral("name")] = command->words;
            entry[QStringLiteral("usage")] = usage(*command);
            entry[QStringLiteral("summary")] = command->summary;
            entries.append(entry);
        }
        output.json(entries);
        return;
    }
    QStringList blocks;
    for (const Command *command : commands) {
        QString block = tr("Usage: %1").arg(usage(*command)) + QLatin1Char('\n') +
                        QStringLiteral("  ") + command->summary;
        for (const Option &option : command->options) {
            const QString value = option.values.isEmpty()
                                      ? QString()
                                      : QLatin1Char(' ') + option.values.join(QLatin1Char('|'));
            // leftJustified() pads and does not cut: "--encoder left|right" has 20 characters and
            // gets 4 spaces, while a text of 24 or more would touch its summary.
            block += QStringLiteral("\n  ") + (option.name + value).leftJustified(OptionColumn) +
                     option.summary;
        }
        blocks << block;
    }
    output.line(blocks.join(QStringLiteral("\n\n")));
}

CommandEnd CommandTable::help(CtlRun &run, const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        if (run.output().isJson()) {
            showHelp(run.output(), matching({}));
        } else {
            run.output().line(helpText().trimmed());
        }
        return ExitCode::Done;
    }
    // "help preset" shows the whole group and "help preset load" the one command, because the
    // words are matched as the start of a name.
    const QVector<const Command *> found = matching(arguments);
    if (found.isEmpty()) {
        // The same words have just matched nothing, so this ends in the unknown command error, and
        // the last argument makes no difference.
        return unknownCommand(run.output(), arguments.join(QLatin1Char(' ')), false);
    }
    showHelp(run.output(), found);
    return ExitCode::Done;
}

// Serves both completion entries and prints one name a line, or a JSON array. They need no module,
// so completing a command line does not open one.
CommandEnd CommandTable::complete(CtlRun &run, const QStringList &)
{
    // A handler is not told which entry it runs for, and the second word of the name was cut from
    // its arguments. The run's options still hold the words as given, where the first one is
    // "parameters" or "commands".
    const bool parameters = run.options().arguments.value(0) == QLatin1String("parameters");
    QStringList lines;
    if (parameters) {
        lines = ParameterText::catalogueNames();
    } else {
        for (const Command &command : commands()) {
            if (command.listed) {
                lines << command.words;
            }
        }
    }
    if (run.output().isJson()) {
        run.output().json(QJsonArray::fromStringList(lines));
        return ExitCode::Done;
    }
    for (const QString &line : qAsConst(lines)) {
        run.output().line(line);
    }
    return ExitCode::Done;
}

// Tells a word no listed command starts with from one that only lacks its second word. "preset"
// alone is answered with the commands it can be, or with their usage and Done if help was asked.
int CommandTable::unknownCommand(const Output &output, const QString &first, bool helpAsked)
{
    const QVector<const Command *> group = matching({first});
    // Comes before the help case, so an unknown word followed by --help is still a usage error.
    if (group.isEmpty()) {
        output.error(tr("unknown command \"%1\"; see meterdeckctl --help").arg(first));
        return ExitCode::Usage;
    }
    if (helpAsked) {
        showHelp(output, group);
        return ExitCode::Done;
    }
    QStringList known;
    for (const Command *command : group) {
        known << command->words;
    }
    output.error(tr("%1 takes one of: %2").arg(first, known.join(QStringLiteral(", "))));
    return ExitCode::Usage;
}

// Sorts the words into options and arguments, which may come mixed, and leaves their number to
// runCommand(). On false the error has been printed, and parsed may be filled in part.
bool CommandTable::parse(const Command &command, const QStringList &given, const Output &output,
                         Parsed *parsed)
{
    bool ended = false;
    for (int i = 0; i < given.size(); ++i) {
        const QString &word = given[i];
        // Once "--" has come, every word is an argument, a second "--" included. The first one
        // looks like an option itself and so gets past this test to the one below.
        if (ended || !looksLikeOption(word)) {
            parsed->arguments << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            ended = true;
            continue;
        }
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&word](const Option &o) { return o.name == word; });
        // Names are compared in full, so "--encoder=left" is not recognised; the value has to be a
        // word of its own. An option of the program itself gets an error that says where it
        // belongs.
        if (option == command.options.end()) {
            output.error(
                CtlOptions::isOption(word)
                    ? tr("%1 is an option of meterdeckctl: give it before the command").arg(word)
                    : tr("%1 takes no option %2; see meterdeckctl help %1")
                          .arg(command.words, word));
            return false;
        }
        parsed->options << word;
        if (option->values.isEmpty()) {
            continue;
        }
        // The value must be the next word and one of those listed: "--encoder" at the end, or
        // followed by "up", is refused.
        if (i + 1 >= given.size() || !option->values.contains(given[i + 1])) {
            output.error(tr("%1 takes %2").arg(word, option->values.join(tr(" or "))));
            return false;
        }
        // Moves i past the value, which would otherwise be read again as an argument. "--encoder
        // left" adds both words to the options.
        parsed->options << given[++i];
    }
    return true;
}

// The exit code passes through output.written() last, after everything has been printed, and what
// that returns is the status of the program.
int CommandTable::run(const CtlOptions &options, UsbBus *bus, FILE *out, FILE *err)
{
    const Output output(options.json, options.quiet, out, err);
    return output.written(runCommand(options, output, bus, out, err));
}

// The steps go from cheap to costly: name, help, words, count, the command's own check and the
// confirmation are settled before a CtlRun is made. A mistake in the command line therefore opens
// nothing.
int CommandTable::runCommand(const CtlOptions &options, const Output &output, UsbBus *bus,
                             FILE *out, FILE *err)
{
    int taken = 0;
    const Command *command = find(options.command, options.arguments, &taken);
    if (!command) {
        return unknownCommand(output, options.command, helpAsked(options.arguments));
    }
    // Drops the second word of a two-word name, so that it is neither counted nor passed on as an
    // argument.
    const QStringList given = options.arguments.mid(taken);
    // Comes before parsing and counting, so "preset store --help" works without its two arguments.
    // For an unlisted command the word goes on to parse(), which refuses it as an option.
    if (helpAsked(given) && command->listed) {
        showHelp(output, {command});
        return ExitCode::Done;
    }
    Parsed parsed;
    if (!parse(*command, given, output, &parsed)) {
        return ExitCode::Usage;
    }
    const int count = parsed.arguments.size();
    // Options and their values are not counted. A negative maximum means no upper limit: get takes
    // 0 or more arguments, set 1 or more, and preset store exactly 2.
    if (count < command->minArguments ||
        (command->maxArguments >= 0 && count > command->maxArguments)) {
        output.error(tr("usage: %1").arg(usage(*command)));
        return ExitCode::Usage;
    }
    // The check is optional and sees the arguments without the options, in the order given.
    if (command->check) {
        const int checked = command->check(output, parsed.arguments);
        if (checked != ExitCode::Done) {
            return checked;
        }
    }
    // Nothing is sent before a change that cannot be confirmed is refused.
    if (command->destructive && !options.yes && !Terminal::canAsk()) {
        // Typical for a script: "preset delete 3" with no terminal and no --yes ends here as a
        // usage error.
        output.error(tr("%1 changes what the Orvane holds: give --yes to confirm it, or run it on "
                        "a terminal to be asked.")
                         .arg(command->words));
        return ExitCode::Usage;
    }
    CtlRun run(options, bus, out, err);
    // Handlers get one list with the options in front, so a command that has options must look for
    // them there. One without options finds its first argument at 0.
    return run.finish(openAndRun(*command, run, parsed.options + parsed.arguments));
}

// Runs in a fixed order: the step before opening, the opening, the choice of the target, the
// handler. The handler can count on what its entry asked for in needs, since a failed opening
// returns before it.
int CommandTable::openAndRun(const Command &command, CtlRun &run, const QStringList &arguments)
{
    // This step can end the command while nothing is open yet: backup and restore deal with their
    // folder here, and the firmware update asks its question.
    if (command.beforeOpening) {
        const int code = command.beforeOpening(run, arguments);
        if (code != ExitCode::Done) {
            return code;
        }
    }
    const int opened = run.open(command.needs, command.whileOpening);
    if (opened != ExitCode::Done) {
        return opened;
    }
    // Without the owner on the bus, the commands talk to the module this run opened.
    if (!run.owner() && command.needs == CtlRun::Readiness::Values) {
        // Only commands that need the module's values get this target, and it has to be set before
        // the handler runs.
        run.setTarget(std::make_unique<ModuleTarget>(run));
    }
    const CommandEnd end = command.run(run, arguments);
    // A handler ends with an exit code or with an operation's result; the result still has to be
    // turned into a code by the run.
    return end.isResult() ? run.report(end.result()) : end.code();
}
