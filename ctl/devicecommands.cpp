#include "ctl/devicecommands.h"

#include "core/waiter.h"
#include "ctl/ctloptions.h"
#include "ctl/ctlrun.h"
#include "ctl/exitcode.h"
#include "ctl/terminal.h"
#include "ctl/terminalprogress.h"
#include "device/module.h"
#include "device/parametertext.h"
#include "diagnostics/diagnostics.h"
#include "link/usbbus.h"
#include "presets/presetstore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <csignal>

namespace
{

constexpr int VersionWaitMs = 2000;
constexpr int LoadWaitMs = 2000;
constexpr int LoadEveryMs = 1000;
// The image, two restarts and the rescans after them, on a slow machine.
constexpr int UpdateLimitMs = 120000;

std::atomic<bool> g_interrupted{false};

void onInterrupt(int)
{
    g_interrupted = true;
}

QString hex(uint32_t value, int digits)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

CommandEnd DeviceCommands::list(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    module.startListing();
    const std::vector<Module::DeviceRow> rows = module.deviceRows();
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
        module.openUsb(int(row));
        if (module.isConnected()) {
            run.waitFor([&module] { return module.versions() != nullptr; }, VersionWaitMs);
            if (const Module::Versions *versions = module.versions()) {
                state = tr("firmware %1").arg(hex(versions->firmware, 4));
                object[QStringLiteral("firmware")] = hex(versions->firmware, 4);
            } else {
                state = tr("no answer");
                object[QStringLiteral("error")] = state;
            }
            module.closeUsb();
        } else {
            state = module.openError() == UsbError::Busy     ? tr("held by another program")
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
    return ExitCode::Done;
}

CommandEnd DeviceCommands::info(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    const Module::Versions versions = *module.versions();
    ResourceMemory &memory = module.resourceMemory();
    int used = 0;
    for (int slot = 1; slot < memory.count(); ++slot) {
        used += memory.entry(slot).isEmpty() ? 0 : 1;
    }
    const QString view = ParameterText::format(module, 0, 0);
    const int presets = module.presetStore()->slotCount();
    if (run.output().isJson()) {
        QJsonObject object;
        object[QStringLiteral("firmware")] = hex(versions.firmware, 4);
        object[QStringLiteral("io")] = hex(versions.io, 4);
        object[QStringLiteral("hardware")] = hex(versions.hardware, 4);
        object[QStringLiteral("flashChip")] = hex(versions.flash, 6);
        object[QStringLiteral("flashSize")] = memory.memorySize();
        object[QStringLiteral("slotTableEntries")] = memory.count();
        object[QStringLiteral("slotsUsed")] = used;
        object[QStringLiteral("presetSlots")] = presets;
        object[QStringLiteral("view")] = view;
        run.output().json(object);
        return ExitCode::Done;
    }
    const QString flash =
        memory.memorySize() > 0
            ? tr("%1, %2 bytes").arg(hex(versions.flash, 6)).arg(memory.memorySize())
            : tr("%1, unknown chip").arg(hex(versions.flash, 6));
    const QString table = memory.count() > 0
                              ? tr("%1 entries, %2 slots used").arg(memory.count()).arg(used)
                              : tr("none (the resource memory is not formatted)");
    run.output().table({
        {tr("Firmware"), hex(versions.firmware, 4)},
        {tr("IO"), hex(versions.io, 4)},
        {tr("Hardware"), hex(versions.hardware, 4)},
        {tr("Flash"), flash},
        {tr("Slot table"), table},
        {tr("Preset slots"), QString::number(presets)},
        {tr("View"), view},
    });
    return ExitCode::Done;
}

CommandEnd DeviceCommands::loadInfo(CtlRun &run, const QStringList &arguments)
{
    const bool follow = arguments.contains(QStringLiteral("--follow"));
    Diagnostics *diagnostics = run.module().diagnostics();
    int answers = 0;
    const Output &output = run.output();
    QObject::connect(diagnostics, &Diagnostics::loadMeasured, diagnostics,
                     [&](int framesPerSecond, double display, double process) {
                         ++answers;
                         if (!output.isJson()) {
                             return;
                         }
                         QJsonObject object;
                         object[QStringLiteral("fps")] = framesPerSecond;
                         object[QStringLiteral("display")] = display < 0 ? QJsonValue() : display;
                         object[QStringLiteral("process")] = process < 0 ? QJsonValue() : process;
                         output.json(object);
                     });
    QObject::connect(diagnostics, &Diagnostics::loadInfo, diagnostics, [&](const QString &text) {
        if (!output.isJson()) {
            output.line(QString(text).replace(QLatin1Char('\n'), QStringLiteral("  ")));
        }
    });
    g_interrupted = false;
    // While it follows, an interrupt ends it as done; afterwards the run's own handlers again.
    const auto interruptBefore = std::signal(SIGINT, onInterrupt);
    const auto terminateBefore = std::signal(SIGTERM, onInterrupt);
    diagnostics->startLoadWatch();
    int code = ExitCode::Done;
    for (int asked = 1;; ++asked) {
        if (!run.waitFor([&] { return answers >= asked || g_interrupted; }, LoadWaitMs) &&
            !g_interrupted) {
            output.error(tr("The Orvane did not tell its load."));
            code = ExitCode::Failed;
            break;
        }
        if (!follow || g_interrupted) {
            break;
        }
        // The next question a second after the last, as the load info window asks.
        run.waitFor([] { return bool(g_interrupted); }, LoadEveryMs);
        if (g_interrupted || !run.module().isConnected()) {
            break;
        }
        diagnostics->requestLoadInfo();
    }
    diagnostics->stopLoadWatch();
    std::signal(SIGINT, interruptBefore);
    std::signal(SIGTERM, terminateBefore);
    if (code == ExitCode::Done && !run.module().isConnected()) {
        output.error(tr("The Orvane was disconnected."));
        code = ExitCode::Failed;
    }
    return code;
}

CommandEnd DeviceCommands::snapshot(CtlRun &run, const QStringList &arguments)
{
    run.prompts().setPath(QDir::current().absoluteFilePath(arguments[0]));
    switch (run.module().diagnostics()->snapshot()) {
    case Diagnostics::SnapshotEnd::Written:
        return run.outcome(ExitCode::Done);
    case Diagnostics::SnapshotEnd::NotConnected:
        run.output().error(tr("No snapshot was written: the Orvane is not connected."));
        break;
    case Diagnostics::SnapshotEnd::Busy:
        run.output().error(tr("No snapshot was written: another operation runs on the Orvane."));
        break;
    case Diagnostics::SnapshotEnd::Cancelled:
    case Diagnostics::SnapshotEnd::Failed:
        // The question answered no, or the box that said why.
        break;
    }
    return run.outcome(ExitCode::Failed);
}

int DeviceCommands::confirmUpdate(CtlRun &run, const QStringList &arguments)
{
    // The table took only "--encoder left" or "--encoder right".
    const QStringList encoders = {QStringLiteral("left"), QStringLiteral("right")};
    const int encoder = encoders.indexOf(arguments.value(1));
    if (encoder < 0 && !Terminal::canAsk()) {
        run.output().error(tr("firmware update needs --encoder left|right when there is no "
                              "terminal to ask which way the Orvane is mounted."));
        return ExitCode::Usage;
    }
    if (!run.prompts().confirm(tr("Update the firmware of the Orvane? Keep it plugged in until "
                                  "the update has ended."))) {
        return ExitCode::Failed;
    }
    run.prompts().setChoice(encoder);
    return ExitCode::Done;
}

CommandEnd DeviceCommands::firmwareUpdate(CtlRun &run, const QStringList &)
{
    Module &module = run.module();
    if (!module.firmwareUpdateAvailable()) {
        run.output().error(tr("The Orvane runs current firmware (%1): there is nothing to update.")
                               .arg(hex(module.firmwareVersion(), 4)));
        return ExitCode::Failed;
    }
    // The module's own steps run from here: the old firmware's question and restart, the
    // loader's image, the restart into the new firmware and the scans that follow each.
    TerminalProgress progress(tr("Firmware"), !run.output().isQuiet());
    bool imageSent = false;
    QObject::connect(&module, &Module::firmwareProgress, &module,
                     [&progress](int value, int maximum) {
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
    const auto updated = [&] {
        const Module::Versions *versions = module.versions();
        return imageSent && versions && !Module::isOldFirmware(versions->firmware) &&
               !Module::isLoaderVersion(versions->firmware);
    };
    // Old firmware that restarts without a finger on the display comes back as it was: the
    // update would start over and over.
    const unsigned firstConnection = module.connectionSerial();
    const auto backOld = [&] {
        const Module::Versions *versions = module.versions();
        return module.connectionSerial() != firstConnection && versions &&
               Module::isOldFirmware(versions->firmware);
    };
    waitUntil([&] { return updated() || backOld() || prompts.failed() || prompts.quitAsked(); },
              UpdateLimitMs, 100);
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
