// Meterdeck on a virtual Orvane: the whole program without hardware.
#include "app/commandline.h"
#include "app/consoledock.h"
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/windowbus.h"
#include "bus/busnames.h"
#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/pngfile.h"
#include "editors/hostviewform.h"
#include "editors/parcolform.h"
#include "link/recordingbus.h"
#include "sim/demomodule.h"
#include "sim/demooptions.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"
#include "ui/qtprompts.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace
{

// Each number of seconds is off at 0, and an empty screenshot means no picture. main() reads these
// itself; module goes on to DemoModule::setUp().
struct WindowOptions {
    bool log = false;
    double quitAfter = 0;
    double touchEvery = 0;
    double replugEvery = 0;
    bool screen = false;
    double colourEditAfter = 0;
    QString screenshot;
    DemoModule::Options module;
};

// False, with *error saying why, for a value of the virtual module's options it does not take.
bool parseOptions(const QStringList &arguments, WindowOptions *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("demo", "Meterdeck on a virtual Orvane."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption log(QStringLiteral("log"),
                                 QCoreApplication::translate("demo", "Print every console line."));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QCoreApplication::translate("demo", "End after SECONDS."),
                                       QStringLiteral("SECONDS"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("demo",
                                    "Save a PNG picture of the window to FILE on quitting."),
        QStringLiteral("FILE"));
    const QCommandLineOption touch(
        QStringLiteral("touch-every"),
        QCoreApplication::translate("demo", "Switch the module's view every SECONDS."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption replug(
        QStringLiteral("replug-every"),
        QCoreApplication::translate("demo", "Unplug the module every SECONDS, and plug it in again "
                                            "SECONDS later."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QCoreApplication::translate("demo", "Open the Screen dock (View > Screen)."));
    const QCommandLineOption colourEdit(
        QStringLiteral("colour-edit-after"),
        QCoreApplication::translate("demo",
                                    "Change the editor's first colour after SECONDS, as its "
                                    "sliders would."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QCoreApplication::translate("demo", "Record the USB traffic to FILE."),
        QStringLiteral("FILE"));
    parser.addOptions({log, quitAfter, screenshot, touch, replug, screen, colourEdit, record,
                       Translations::option()});
    // The virtual module's options, as meterdeckctl --demo takes them.
    for (const DemoOptions::Option &option : DemoOptions::options()) {
        parser.addOption(QCommandLineOption(DemoOptions::bareNames(option), option.help,
                                            option.valueName, option.defaultValue));
    }
    // process() itself answers help and version and ends the program on an unknown option, so a
    // false return stands for the module's values alone.
    parser.process(arguments);
    for (const DemoOptions::Option &option : DemoOptions::options()) {
        const QString name = DemoOptions::bareNames(option).first();
        // Options that were not given are passed over, so the values already in
        // DemoModule::Options stay; the parser's default value is not taken from here.
        if (parser.isSet(name)) {
            DemoOptions::take(option, parser.value(name), &options->module);
        }
    }

    options->log = parser.isSet(log);
    // Text that is no number gives 0 here, which leaves the timer off like a missing option.
    options->quitAfter = parser.value(quitAfter).toDouble();
    options->touchEvery = parser.value(touch).toDouble();
    options->replugEvery = parser.value(replug).toDouble();
    options->screen = parser.isSet(screen);
    options->colourEditAfter = parser.value(colourEdit).toDouble();
    options->screenshot = parser.value(screenshot);
    // Set by hand, as --record is declared in this function; check() comes last so that it sees
    // this value too.
    options->module.record = parser.value(record);
    return DemoOptions::check(options->module, error);
}

} // namespace

// Works in a fixed order: names and language, the answer to help or version, a window already
// running, the virtual module, then the window and its timers. It returns 2 for options or a
// module that cannot be set up, 1 for a picture or recording that could not be written, and
// otherwise the event loop's result or the hand-over's.
int main(int argc, char *argv[])
{
    // Names the settings that keep the window's layout and the last-used folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Meterdeck"));
    // Differs from the name in main.cpp, so the demo's settings are kept apart from the real
    // program's.
    QCoreApplication::setApplicationName(QStringLiteral("Meterdeck Demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
    WindowOptions options;
    QString error;
    // The language comes first: the help is written in it.
    const QString language = Translations::requested(argc, argv);
    const QString helpOrVersion = helpOrVersionOption(argc, argv);
    if (!helpOrVersion.isEmpty()) {
        QCoreApplication app(argc, argv);
        Translations::install(language);
        // The program name and the one option are all the parser gets, so other arguments cannot
        // be refused before the answer.
        parseOptions({QCoreApplication::arguments().value(0), helpOrVersion}, &options, &error);
        return 0; // not reached: the parser answered and ended the program
    }

    QApplication::setStyle(QStringLiteral("fusion"));
    lastUsedFolder() = QDir::homePath();
    QApplication app(argc, argv);
    Translations::install(language);
    QtPrompts::install();
    // QApplication has taken Qt's own options out of arguments() by now; the parser would refuse
    // them as unknown.
    if (!parseOptions(QCoreApplication::arguments(), &options, &error)) {
        fprintf(stderr, "%s\n",
                qPrintable(QCoreApplication::translate("demo", "%1; see --help.").arg(error)));
        return 2;
    }
    // One demo window owns its virtual module: a later start brings the first to the front.
    const int handedOver =
        WindowBus::handOver(BusNames::demoServiceName(), !options.module.record.isEmpty());
    // Negative means that no window took over and this start goes on; from 0 up the value is the
    // exit code.
    if (handedOver >= 0) {
        return handedOver;
    }
    // Declared before the window, so the module and the buses outlive it: module, simulated and
    // bus below all come from demo.
    DemoModule demo;
    if (!demo.setUp(options.module, &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    VirtualOrvane *module = demo.module();
    SimulatedBus &simulated = *demo.simulatedBus();
    RecordingBus &bus = *demo.recordingBus();

    // The block below destroys the window before stopRecording(), so USB traffic from its going
    // away can still be recorded.
    int result = 0;
    {
        MainWindow window(&bus);
        auto *busFace = new WindowBus(&window, BusNames::demoServiceName());
        // If the name is taken, qMax() turns a hand-over that finds nobody after all into exit
        // code 0.
        if (!busFace->start()) {
            // Another start took the name meanwhile: that one is the window.
            return qMax(0, WindowBus::handOver(BusNames::demoServiceName(), false));
        }
        if (options.log) {
            // Lines logged before the window existed are printed first.
            for (const QString &line : console->lines()) {
                printf("%s\n", qPrintable(line));
            }
            fflush(stdout);
            // Flushed line by line, since output to a pipe or file would otherwise sit in the
            // buffer.
            console->addLineObserver([](const QString &line) {
                printf("%s\n", qPrintable(line));
                fflush(stdout);
            });
        }
        window.show();
        // The menus speak the window's language.
        QAction *screenEntry = window.menuEntry(
            QCoreApplication::translate("MainWindow", "&View").remove(QLatin1Char('&')),
            QCoreApplication::translate("MainWindow", "&Screen").remove(QLatin1Char('&')));
        // The saved layout may have opened the dock already, and trigger() would then close it.
        if (options.screen && !screenEntry->isChecked()) {
            screenEntry->trigger();
        }
        if (options.colourEditAfter > 0) {
            QTimer::singleShot(int(options.colourEditAfter * 1000), &window, [&window] {
                const QVector<ParForm *> none;
                // While there is no host view the list is empty and nothing is edited.
                for (ParForm *form : window.hostView() ? window.hostView()->editors() : none) {
                    if (auto *editor = qobject_cast<ParColForm *>(form)) {
                        // The exclusive or changes the value whatever it was: 0x0000 becomes
                        // 0xF81F and 0xFFFF becomes 0x07E0. The return after it leaves the other
                        // editors alone.
                        editor->applyColour(uint16_t(editor->colour() ^ 0xF81F));
                        return;
                    }
                }
            });
        }

        // Declared outside the if, as is replugTimer, so that both live until app.exec() returns.
        QTimer touchTimer;
        if (options.touchEvery > 0) {
            QObject::connect(&touchTimer, &QTimer::timeout, [module] { module->touch(); });
            touchTimer.start(int(options.touchEvery * 1000));
        }
        // The cable, as a user would pull it and put it back: the program follows on its own.
        QTimer replugTimer;
        if (options.replugEvery > 0) {
            QObject::connect(&replugTimer, &QTimer::timeout, [&simulated, module] {
                // Each tick turns the state round: with --replug-every 5 the module goes at 5 s,
                // is back at 10 s and goes again at 15 s.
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
                QString failure;
                // The picture is taken before the loop ends, while the window still stands. A
                // failed write ends the program with 1 instead of 0.
                if (!options.screenshot.isEmpty() &&
                    !writePngFile(options.screenshot, window.grab().toImage(), -1, &failure)) {
                    fprintf(stderr, "%s\n", qPrintable(failure));
                    QCoreApplication::exit(1);
                    return;
                }
                QCoreApplication::quit();
            });
        }
        result = app.exec();
    }
    // A recording that runs to the end is written now; one that could not be says so.
    if (!bus.stopRecording()) {
        fprintf(stderr, "%s\n", qPrintable(bus.stoppedBecause()));
        // An exit code other than 0 from the event loop is kept; the failed recording shows as 1
        // only after a 0.
        return result == 0 ? 1 : result;
    }
    return result;
}
