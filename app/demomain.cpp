// Meterdeck on a virtual Orvane: the whole program without hardware.
#include "core/lastusedfolder.h"
#include "app/commandline.h"
#include "app/consoledock.h"
#include "core/log.h"
#include "app/mainwindow.h"
#include "firmware/firmwareimages.h"
#include "link/recordingbus.h"
#include "sim/replaymodule.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The demo's own firmware images: deterministic bytes the virtual loader knows.
QByteArray demoFirmwareImage(uint32_t seed)
{
    QByteArray image(FirmwareImages::ImageSize, Qt::Uninitialized);
    uint32_t state = seed;
    for (char &byte : image) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return image;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct DemoOptions
{
    bool log = false;
    double quitAfter = 0;
    double touchEvery = 0;
    double replugEvery = 0;
    QString screenshot;
    QString record;
    QString replay;
    bool fast = false;
    QString firmware = QStringLiteral("current");
    QString flash = QStringLiteral("formatted");
};

bool parseOptions(const QStringList &arguments, DemoOptions *options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("demo", "Meterdeck on a virtual Orvane."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption log(QStringLiteral("log"),
                                 QCoreApplication::translate("demo", "Print every console line."));
    const QCommandLineOption quitAfter(
        QStringLiteral("quit-after"), QCoreApplication::translate("demo", "End after SECONDS."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("demo", "Save a picture of the window to FILE on quitting."),
        QStringLiteral("FILE"));
    const QCommandLineOption firmware(
        QStringLiteral("firmware"),
        QCoreApplication::translate("demo", "Module firmware: current, old or loader."),
        QStringLiteral("KIND"), options->firmware);
    const QCommandLineOption flash(
        QStringLiteral("flash"),
        QCoreApplication::translate("demo", "Resource flash: formatted, unformatted or unknown."),
        QStringLiteral("STATE"), options->flash);
    const QCommandLineOption touch(
        QStringLiteral("touch-every"),
        QCoreApplication::translate("demo", "Switch the module's view every SECONDS."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption replug(
        QStringLiteral("replug-every"),
        QCoreApplication::translate("demo",
                                    "Unplug the module every SECONDS, and plug it in again "
                                    "SECONDS later."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QCoreApplication::translate("demo", "Record the USB traffic to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QCoreApplication::translate("demo", "A module that answers as in the recording FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption fast(
        QStringLiteral("fast"),
        QCoreApplication::translate(
            "demo", "No waiting: the virtual module answers at once, without the real "
                    "module's pace, and a replay without the recorded pauses."));
    parser.addOptions({log, quitAfter, screenshot, firmware, flash, touch, replug, record, replay,
                       fast});
    parser.process(arguments);

    options->log = parser.isSet(log);
    options->quitAfter = parser.value(quitAfter).toDouble();
    options->touchEvery = parser.value(touch).toDouble();
    options->replugEvery = parser.value(replug).toDouble();
    options->screenshot = parser.value(screenshot);
    options->firmware = parser.value(firmware);
    options->flash = parser.value(flash);
    options->record = parser.value(record);
    options->replay = parser.value(replay);
    options->fast = parser.isSet(fast);
    const QStringList firmwareKinds = {"current", "old", "loader"};
    const QStringList flashStates = {"formatted", "unformatted", "unknown"};
    return firmwareKinds.contains(options->firmware) && flashStates.contains(options->flash);
}

VirtualOrvane::Setup moduleSetup(const DemoOptions &options)
{
    VirtualOrvane::Setup setup;
    setup.paced = !options.fast;
    setup.leftImage = demoFirmwareImage(0x1EF7);
    setup.rightImage = demoFirmwareImage(0x7A11);
    writeFile(FirmwareImages::path(FirmwareImages::EncoderLeft), setup.leftImage);
    writeFile(FirmwareImages::path(FirmwareImages::EncoderRight), setup.rightImage);
    if (options.firmware == QLatin1String("old")) {
        setup.firmwareVersion = 0x010E;
    } else if (options.firmware == QLatin1String("loader")) {
        setup.firmwareVersion = 0xFF00;
    }
    if (options.flash == QLatin1String("unformatted")) {
        setup.flashState = VirtualOrvane::FlashState::Unformatted;
    } else if (options.flash == QLatin1String("unknown")) {
        setup.flashIdentifier = 0x123456;
    }
    return setup;
}

} // namespace

int main(int argc, char *argv[])
{
    // Names the settings that keep the window's layout and the last-used folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Meterdeck"));
    QCoreApplication::setApplicationName(QStringLiteral("Meterdeck Demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
    DemoOptions options;
    const QString helpOrVersion = helpOrVersionOption(argc, argv);
    if (!helpOrVersion.isEmpty()) {
        QCoreApplication app(argc, argv);
        parseOptions({QCoreApplication::arguments().value(0), helpOrVersion}, &options);
        return 0; // not reached: the parser answered and ended the program
    }

    QApplication::setStyle(QStringLiteral("fusion"));
    lastUsedFolder() = QDir::homePath();
    QApplication app(argc, argv);
    QtPrompts::install();
    if (!parseOptions(QCoreApplication::arguments(), &options)) {
        fprintf(stderr, "Unknown --firmware or --flash value; see --help.\n");
        return 2;
    }
    QTemporaryDir firmwareFolder;
    FirmwareImages::setFolder(firmwareFolder.path());

    // The loader checks that it receives exactly the images the program finds here.
    const VirtualOrvane::Setup setup = moduleSetup(options);
    SimulatedBus simulated;
    RecordingBus bus(&simulated);
    QString error;
    if (!options.record.isEmpty() && !bus.startRecording(options.record, &error)) {
        fprintf(stderr, "Cannot record to %s: %s\n", qPrintable(options.record),
                qPrintable(error));
        return 2;
    }
    std::unique_ptr<ReplayModule> replay;
    VirtualOrvane *module = nullptr;
    if (options.replay.isEmpty()) {
        module = simulated.plugIn(setup);
    } else if ((replay = ReplayModule::plugIn(&simulated, options.replay, options.fast, &error))) {
        module = replay->module();
    } else {
        fprintf(stderr, "Cannot replay: %s\n", qPrintable(error));
        return 2;
    }
    // The old-firmware road needs a finger on the display when the module restarts.
    module->holdDisplay(options.firmware == QLatin1String("old"));

    int result = 0;
    {
        MainWindow window(&bus);
        if (options.log) {
            // Lines logged before the window existed are printed first.
            for (const QString &line : console->lines()) {
                printf("%s\n", qPrintable(line));
            }
            fflush(stdout);
            console->addLineObserver([](const QString &line) {
                printf("%s\n", qPrintable(line));
                fflush(stdout);
            });
        }
        window.show();

        QTimer touchTimer;
        if (options.touchEvery > 0) {
            QObject::connect(&touchTimer, &QTimer::timeout, [module] { module->touch(); });
            touchTimer.start(int(options.touchEvery * 1000));
        }
        // The cable, as a user would pull it and put it back: the program follows on its own.
        QTimer replugTimer;
        if (options.replugEvery > 0) {
            QObject::connect(&replugTimer, &QTimer::timeout, [&simulated, module] {
                if (module->isOnBus()) {
                    simulated.unplug(module);
                } else {
                    simulated.replug(module);
                }
            });
            replugTimer.start(int(options.replugEvery * 1000));
        }
        if (options.quitAfter > 0) {
            QTimer::singleShot(int(options.quitAfter * 1000), &window, [&window, &options] {
                if (!options.screenshot.isEmpty()) {
                    window.grab().save(options.screenshot);
                }
                QCoreApplication::quit();
            });
        }
        result = app.exec();
    }
    return result;
}
