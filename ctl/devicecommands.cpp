/*
 * Runs the commands that treat the module as a device. list works on the Module itself, opening
 * the USB devices one after another, while info, loadInfo and snapshot ask run.target() and at
 * most word what it hands back. The firmware update comes in two halves: confirmUpdate settles the
 * questions and leaves the encoder choice in the run's prompts, then firmwareUpdate waits while
 * the module takes its own steps and reports through signals. A CommandEnd from the target is
 * asked isResult() before code(), and a result is passed on untouched.
 */
#include "ctl/devicecommands.h"

#include "bus/busnames.h"
#include "core/waiter.h"
#include "ctl/bustarget.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/ctltarget.h"
#include "ctl/exitcode.h"
#include "ctl/terminal.h"
#include "ctl/terminalprogress.h"
#include "device/module.h"
#include "link/usbbus.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace
{

// Each listed device that stays silent can hold list up for this long before it is shown as giving
// no answer.
constexpr int VersionWaitMs = 2000;
constexpr int LoadEveryMs = 1000;
// The image, two restarts and the rescans after them, on a slow machine.
constexpr int UpdateLimitMs = 120000;

// Pads with zeros to at least the given digits: hex(0x12, 4) gives 0x0012. A longer value is not
// cut.
QString hex(uint32_t value, int digits)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

CommandEnd DeviceCommands::list(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    module.startListing();
    // Held by value, so the loop keeps the same rows while devices are opened and closed.
    const std::vector<Module::DeviceRow> rows = module.deviceRows();
    // An empty bus ends as NoModule in both output modes. JSON gets its empty array as well, so
    // that a script can parse the output before it looks at the exit status.
    if (rows.empty()) {
        if (run.output().isJson()) {
            run.output().json(QJsonArray()); // the list, which is empty
        }
        run.output().error(tr("No Orvane found."));
        return ExitCode::NoModule;
    }
    QVector<QStringList> lines;
    QJsonArray modules;
    for (size_t row = 0; row < rows.size(); ++row) {
        QJsonObject object;
        object[QStringLiteral("bus")] = rows[row].bus;
        object[QStringLiteral("address")] = rows[row].address;
        QString state;
        // The row's index is what openUsb goes by, so the rows must stay in the order deviceRows()
        // gave them.
        module.openUsb(int(row));
        if (module.isConnected()) {
            // An opened device has not necessarily told its versions yet. If the pointer is still
            // null after the wait, the device counts as not answering, and the listing goes on
            // with the next one.
            run.waitFor([&module] { return module.versions() != nullptr; }, VersionWaitMs);
            if (const Module::Versions *versions = module.versions()) {
                state = tr("firmware %1").arg(hex(versions->firmware, 4));
                object[QStringLiteral("firmware")] = hex(versions->firmware, 4);
            } else {
                state = tr("no answer");
                object[QStringLiteral("error")] = state;
            }
            // Closed before the next row is opened, as the one Module serves all rows in turn.
            module.closeUsb();
        } else {
            // The window that serves the module on the bus is who holds it.
            const bool window = !run.options().demo && BusTarget::isServed(BusNames::serviceName());
            // The served window only matters for Busy: an Access error reads "no permission"
            // whether or not a window runs. A demo run does not ask the bus at all.
            state = module.openError() == UsbError::Busy
                        ? (window ? tr("held by Meterdeck (the window)")
                                  : tr("held by another program"))
                    : module.openError() == UsbError::Access ? tr("no permission")
                                                             : tr("cannot be opened");
            object[QStringLiteral("error")] = state;
        }
        lines.append({CtlRun::place(rows[row].bus, rows[row].address), state});
        modules.append(object);
    }
    if (run.output().isJson()) {
        run.output().json(modules);
    } else {
        run.output().table(lines);
    }
    // Devices that could not be opened or did not answer leave the exit status at Done; their
    // state stands in their row, and in JSON under "error".
    return ExitCode::Done;
}

CommandEnd DeviceCommands::info(CtlRun &run, const QStringList &)
{
    QJsonObject info;
    const CommandEnd told = run.target().info(&info);
    // Only a plain Done means that info was filled here for printing; anything else goes back to
    // the caller as it came.
    if (told.isResult() || told.code() != ExitCode::Done) {
        return told;
    }
    if (run.output().isJson()) {
        run.output().json(info);
        return ExitCode::Done;
    }
    const auto text = [&info](const char *key) {
        return info.value(QLatin1String(key)).toString();
    };
    // JSON numbers are read as doubles. A missing key gives 0, which the lines below word as an
    // unknown chip or an unformatted slot table.
    const auto number = [&info](const char *key) {
        return qint64(info.value(QLatin1String(key)).toDouble());
    };
    const QString flash = number("flashSize") > 0
                              ? tr("%1, %2 bytes").arg(text("flashChip")).arg(number("flashSize"))
                              : tr("%1, unknown chip").arg(text("flashChip"));
    const QString table = number("slotTableEntries") > 0
                              ? tr("%1 entries, %2 slots used")
                                    .arg(number("slotTableEntries"))
                                    .arg(number("slotsUsed"))
                              : tr("none (the resource memory is not formatted)");
    run.output().table({
        {tr("Firmware"), text("firmware")},
        {tr("IO"), text("io")},
        {tr("Hardware"), text("hardware")},
        {tr("Flash"), flash},
        {tr("Slot table"), table},
        {tr("Preset slots"), QString::number(number("presetSlots"))},
        {tr("View"), text("view")},
    });
    return ExitCode::Done;
}

CommandEnd DeviceCommands::loadInfo(CtlRun &run, const QStringList &arguments)
{
    const bool follow = arguments.contains(QStringLiteral("--follow"));
    const Output &output = run.output();
    // A reading as the load info window words it, on one line.
    const auto loadText = [](const QJsonObject &load) {
        // A share that is null is shown as "-", so that it is not mistaken for 0. Others get one
        // decimal: 12.34 becomes "12.3%".
        const auto share = [&load](const char *key) {
            const QJsonValue value = load.value(QLatin1String(key));
            return value.isNull() ? QStringLiteral("-")
                                  : QStringLiteral("%1%").arg(value.toDouble(), 0, 'f', 1);
        };
        return tr("Fps:%1  Display:%2  Process:%3")
            .arg(load.value(QStringLiteral("fps")).toInt())
            .arg(share("display"), share("process"));
    };
    // While it follows, an interrupt ends it as done.
    run.catchInterrupts();
    for (;;) {
        QJsonObject load;
        const CommandEnd read = run.target().loadInfo(&load);
        // Asked before the reading is judged: a question that an interrupt broke off may come back
        // as failed, and following is still meant to end as Done.
        if (CtlRun::interrupted()) {
            return ExitCode::Done;
        }
        if (read.isResult() || read.code() != ExitCode::Done) {
            return read;
        }
        if (output.isJson()) {
            output.json(load);
        } else {
            output.line(loadText(load));
        }
        if (!follow) {
            return ExitCode::Done;
        }
        // The next question a second after the last, as the load info window asks.
        waitUntil([] { return CtlRun::interrupted(); }, LoadEveryMs, 100);
        // The wait ends early on an interrupt, so this is asked again here instead of sending one
        // more question first.
        if (CtlRun::interrupted()) {
            return ExitCode::Done;
        }
    }
}

CommandEnd DeviceCommands::snapshot(CtlRun &run, const QStringList &arguments)
{
    // Made absolute once, so that the question about the file and the target that writes it mean
    // the same place.
    const QString file = QDir::current().absoluteFilePath(arguments[0]);
    if (!run.confirmSuffixed(file, QStringLiteral("png"))) {
        return run.outcome(ExitCode::Failed);
    }
    return run.target().snapshot(file);
}

int DeviceCommands::confirmUpdate(CtlRun &run, const QStringList &arguments)
{
    // The table took only "--encoder left" or "--encoder right".
    const QStringList encoders = {QStringLiteral("left"), QStringLiteral("right")};
    // arguments holds "--encoder" and then the side, so value(1) is the side, or empty without the
    // option. left gives 0, right 1 and no option -1; -1 is refused only when there is no terminal
    // to ask on.
    const int encoder = encoders.indexOf(arguments.value(1));
    if (encoder < 0 && !Terminal::canAsk()) {
        run.output().error(tr("firmware update needs --encoder left|right when there is no "
                              "terminal to ask which way the Orvane is mounted."));
        return ExitCode::Usage;
    }
    // Asked after the usage check, so that nobody agrees to an update that then cannot start. A no
    // ends as Failed.
    if (!run.prompts().confirm(tr("Update the firmware of the Orvane? Keep it plugged in until "
                                  "the update has ended."))) {
        return ExitCode::Failed;
    }
    // Kept for the module's own question during the update, so the order of encoders above must
    // match the order of its choices.
    run.prompts().setChoice(encoder);
    return ExitCode::Done;
}

CommandEnd DeviceCommands::firmwareUpdate(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    // Asked first because the wait below would otherwise run its full time for an update that
    // never begins.
    if (!module.firmwareUpdateAvailable()) {
        run.output().error(tr("The Orvane runs current firmware (%1): there is nothing to update.")
                               .arg(hex(module.firmwareVersion(), 4)));
        return ExitCode::Failed;
    }
    // The module's own steps run from here: the old firmware's question and restart, the
    // loader's image, the restart into the new firmware and the scans that follow each.
    TerminalProgress progress(tr("Firmware"), !run.output().isQuiet());
    // Set when the module says its progress has ended. updated() needs it, so that a version alone
    // never counts as a finished update.
    bool imageSent = false;
    QObject::connect(&module, &Module::firmwareProgress, &module,
                     [&progress](int value, int maximum) {
                         // The maximum comes with the reports, so the display can only be started
                         // from one of them: the report of 0 while nothing is done yet.
                         if (progress.done() == 0 && value == 0) {
                             progress.start(maximum);
                         }
                         progress.setDone(value);
                     });
    QObject::connect(&module, &Module::firmwareProgressEnded, &module, [&] {
        imageSent = true;
        progress.finish();
    });
    CtlPrompts &prompts = run.prompts();
    // Versions can be missing while the module restarts, and the loader reports a version too.
    // Only an answer that is neither old firmware nor the loader, after the image was sent, is
    // success.
    const auto updated = [&] {
        const Module::Versions *versions = module.versions();
        return imageSent && versions && !Module::isOldFirmware(versions->firmware) &&
               !Module::isLoaderVersion(versions->firmware);
    };
    // Old firmware that restarts without a finger on the display comes back as it was: the
    // update would start over and over.
    const unsigned firstConnection = module.connectionSerial();
    // The old firmware is also what the module runs at the start. Without the changed connection
    // serial this would be true at once and end the wait before the first restart.
    const auto backOld = [&] {
        const Module::Versions *versions = module.versions();
        return module.connectionSerial() != firstConnection && versions &&
               Module::isOldFirmware(versions->firmware);
    };
    // The first of these to come true ends the wait; otherwise the time limit does. Which one it
    // was is worked out again below.
    waitUntil([&] { return updated() || backOld() || prompts.failed() || prompts.quitAsked(); },
              UpdateLimitMs, 100);
    // Success is tested first. After that the old firmware gets its own advice, and failed prompts
    // end as Failed with no further text from here.
    if (!updated()) {
        if (backOld()) {
            run.output().error(tr("The Orvane came back with its old firmware: keep a finger on "
                                  "its display while it restarts, and update again."));
        } else if (!prompts.failed()) {
            run.output().error(tr("The firmware update did not end in time."));
        }
        return ExitCode::Failed;
    }
    run.output().message(
        tr("Firmware updated: the Orvane runs %1.").arg(hex(module.firmwareVersion(), 4)));
    return ExitCode::Done;
}
