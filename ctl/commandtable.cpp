/*
 * Turns the words of a command line into a call of the function that carries them out. run() looks
 * the words up in a static table, checks the number of arguments and the need for confirmation,
 * then builds a CtlRun and hands it to the row's handler, whose result is the exit code. The
 * checks come before the CtlRun because building one replaces process-wide hooks. The same table
 * feeds the usage messages and the list of commands for completion, so a new row shows up in both.
 */
#include "ctl/commandtable.h"

#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/devicecommands.h"
#include "ctl/exitcode.h"
#include "ctl/featurecommands.h"
#include "ctl/imagecommands.h"
#include "ctl/parametertext.h"
#include "ctl/presetcommands.h"
#include "ctl/terminal.h"
#include "ctl/valuecommands.h"

const QVector<CommandTable::Command> &CommandTable::commands()
{
    // A row gives the words, the argument text for the usage line, the least and greatest number
    // of arguments, whether it needs confirmation, whether it needs the module, and the handler.
    // The counts leave out the second word of the name: preset store has 2, 2 for N and NAME.
    // Static storage keeps the pointers that find() returns valid after the call.
    static const QVector<Command> table = {
        {QStringLiteral("list"), QString(), 0, 0, false, true, DeviceCommands::list},
        {QStringLiteral("info"), QString(), 0, 0, false, true, DeviceCommands::info},
        {QStringLiteral("get"), QStringLiteral("[PARAM...]"), 0, -1, false, true,
         ValueCommands::get},
        {QStringLiteral("set"), QStringLiteral("PARAM=VALUE..."), 1, -1, false, true,
         ValueCommands::set},
        {QStringLiteral("view"), QStringLiteral("NAME"), 1, 1, false, true, ValueCommands::view},
        {QStringLiteral("save-to-device"), QString(), 0, 0, false, true,
         ValueCommands::saveToDevice},
        {QStringLiteral("preset list"), QString(), 0, 0, false, true, PresetCommands::list},
        {QStringLiteral("preset load"), QStringLiteral("N"), 1, 1, false, true,
         PresetCommands::load},
        {QStringLiteral("preset store"), QStringLiteral("N NAME"), 2, 2, false, true,
         PresetCommands::store},
        {QStringLiteral("preset delete"), QStringLiteral("N"), 1, 1, true, true,
         PresetCommands::erase},
        {QStringLiteral("preset-file save"), QStringLiteral("FILE"), 1, 1, false, true,
         PresetCommands::saveFile},
        {QStringLiteral("preset-file load"), QStringLiteral("FILE"), 1, 1, false, true,
         PresetCommands::loadFile},
        {QStringLiteral("backup"), QStringLiteral("DIR"), 1, 1, false, true,
         PresetCommands::backup},
        {QStringLiteral("restore"), QStringLiteral("DIR"), 1, 1, true, true,
         PresetCommands::restore},
        {QStringLiteral("images list"), QString(), 0, 0, false, true, ImageCommands::list},
        {QStringLiteral("images add"), QStringLiteral("SLOT FILE"), 2, 2, false, true,
         ImageCommands::add},
        {QStringLiteral("images delete"), QStringLiteral("SLOT"), 1, 1, true, true,
         ImageCommands::erase},
        {QStringLiteral("images format"), QString(), 0, 0, true, true, ImageCommands::format},
        {QStringLiteral("images export"), QStringLiteral("SLOT FILE.png"), 2, 2, false, true,
         ImageCommands::exportPicture},
        {QStringLiteral("snapshot"), QStringLiteral("FILE.png"), 1, 1, false, true,
         DeviceCommands::snapshot},
        {QStringLiteral("features show"), QString(), 0, 0, false, true, FeatureCommands::show},
        {QStringLiteral("features set"), QStringLiteral("KEY=VALUE..."), 1, -1, false, true,
         FeatureCommands::set},
        {QStringLiteral("load-info"), QStringLiteral("[--follow]"), 0, 1, false, true,
         DeviceCommands::loadInfo},
        {QStringLiteral("firmware update"), QStringLiteral("[--encoder left|right]"), 0, 2, true,
         true, DeviceCommands::firmwareUpdate},
        {QStringLiteral("complete parameters"), QString(), 0, 0, false, false,
         CommandTable::complete},
        {QStringLiteral("complete commands"), QString(), 0, 0, false, false,
         CommandTable::complete},
    };
    return table;
}

// Compares whole words, so preset never matches a preset-file row. For preset load 3, first is
// preset and rest is load, 3: the row preset load matches and *taken becomes 1, which run() then
// cuts off, leaving 3. *taken is written only on a match.
const CommandTable::Command *CommandTable::find(const QString &first, const QStringList &rest,
                                                int *taken)
{
    for (const Command &command : commands()) {
        const QStringList words = command.words.split(QLatin1Char(' '));
        if (words[0] != first) {
            continue;
        }
        if (words.size() == 1) {
            *taken = 0;
            return &command;
        }
        if (!rest.isEmpty() && rest[0] == words[1]) {
            *taken = 1;
            return &command;
        }
    }
    return nullptr;
}

int CommandTable::complete(CtlRun &run, const QStringList &)
{
    // Both completion rows share this handler, and the word that tells them apart was cut from its
    // argument list. It is read from the options instead, where arguments still starts with it.
    const bool parameters = run.options().arguments.value(0) == QLatin1String("parameters");
    QStringList lines;
    if (parameters) {
        lines = ParameterText::catalogueNames();
    } else {
        for (const Command &command : commands()) {
            // Leaves out the completion rows themselves, the ones that need no module.
            if (command.needsModule) {
                lines << command.words;
            }
        }
    }
    for (const QString &line : qAsConst(lines)) {
        run.output().line(line);
    }
    return ExitCode::Done;
}

int CommandTable::run(const CtlOptions &options, UsbBus *bus, FILE *out, FILE *err)
{
    int taken = 0;
    const Command *command = find(options.command, options.arguments, &taken);
    // Plain text with messages on, whatever --json or --quiet say; the run's own Output does not
    // exist yet.
    const Output usage(false, false, out, err);
    if (!command) {
        QStringList known;
        for (const Command &entry : commands()) {
            // The added blank keeps preset from listing the preset-file rows. With preset alone or
            // preset foo the message names the four preset commands; with a wrong first word the
            // list stays empty and the command is called unknown.
            if (entry.words.startsWith(options.command + QLatin1Char(' '))) {
                known << entry.words;
            }
        }
        usage.error(
            known.isEmpty()
                ? tr("unknown command \"%1\"; see meterdeckctl --help").arg(options.command)
                : tr("%1 takes one of: %2").arg(options.command, known.join(QStringLiteral(", "))));
        return ExitCode::Usage;
    }
    const QStringList arguments = options.arguments.mid(taken);
    if (arguments.size() < command->minArguments ||
        (command->maxArguments >= 0 && arguments.size() > command->maxArguments)) {
        // trimmed() drops the blank left at the end when the command takes no arguments, as with
        // list.
        usage.error(
            tr("usage: meterdeckctl %1 %2").arg(command->words, command->arguments).trimmed());
        return ExitCode::Usage;
    }
    // Nothing is sent before a change that cannot be confirmed is refused.
    if (command->destructive && !options.yes && !Terminal::canAsk()) {
        usage.error(tr("%1 changes what the Orvane holds: give --yes to confirm it, or run it on "
                       "a terminal to be asked.")
                        .arg(command->words));
        return ExitCode::Usage;
    }
    CtlRun run(options, bus, out, err);
    return command->run(run, arguments);
}
