// Meterdeck for real hardware: the module on USB through libusb.
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/windowbus.h"
#include "bus/busnames.h"
#include "core/lastusedfolder.h"
#include "link/libusbbus.h"
#include "link/recordingbus.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace
{

// Describes the program and its options to the parser; returns the option --record.
QCommandLineOption addOptions(QCommandLineParser *parser)
{
    const QCommandLineOption record(
        QStringLiteral("record"),
        QCoreApplication::translate("main", "Record the USB traffic to FILE, for a bug report."),
        QStringLiteral("FILE"));
    parser->setApplicationDescription(
        QCoreApplication::translate("main", "Sets up the Orvane USB display module."));
    parser->addHelpOption();
    parser->addVersionOption();
    parser->addOption(record);
    parser->addOption(Translations::option());
    return record;
}

} // namespace

int main(int argc, char *argv[])
{
    // Names the settings that keep the window's layout and the last-used folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Meterdeck"));
    QCoreApplication::setApplicationName(QStringLiteral("Meterdeck"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MD_VERSION));
    // The language comes first: the help is written in it.
    const QString language = Translations::requested(argc, argv);
    const QString helpOrVersion = helpOrVersionOption(argc, argv);
    if (!helpOrVersion.isEmpty()) {
        QCoreApplication app(argc, argv);
        Translations::install(language);
        QCommandLineParser parser;
        addOptions(&parser);
        parser.process({QCoreApplication::arguments().value(0), helpOrVersion}); // ends here
        return 0;
    }

    QApplication::setStyle(QStringLiteral("fusion"));
    lastUsedFolder() = QDir::homePath();
    QApplication app(argc, argv);
    Translations::install(language);
    QtPrompts::install();
    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("meterdeck"));
    QCommandLineParser parser;
    const QCommandLineOption record = addOptions(&parser);
    parser.process(app);
    // One window owns the module: a later start brings the first to the front instead.
    const int handedOver = WindowBus::handOver(BusNames::serviceName(), parser.isSet(record));
    if (handedOver >= 0) {
        return handedOver;
    }

    LibusbBus libusb;
    RecordingBus bus(&libusb);
    QString error;
    if (parser.isSet(record) && !bus.startRecording(parser.value(record), &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    int result = 0;
    {
        MainWindow window(&bus);
        auto *busFace = new WindowBus(&window, BusNames::serviceName());
        if (busFace->start()) {
            window.show();
            result = app.exec();
        } else {
            // Another start took the name meanwhile: that one is the window.
            result = qMax(0, WindowBus::handOver(BusNames::serviceName(), false));
        }
    }
    // A recording that runs to the end is written now; one that could not be says so.
    if (!bus.stopRecording()) {
        fprintf(stderr, "%s\n", qPrintable(bus.stoppedBecause()));
        return result == 0 ? 1 : result;
    }
    return result;
}
