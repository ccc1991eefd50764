// Meterdeck for real hardware: the module on USB through libusb.
#include "core/lastusedfolder.h"
#include "app/mainwindow.h"
#include "link/libusbbus.h"
#include "link/recordingbus.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setStyle(QStringLiteral("fusion"));
    lastUsedFolder() = QDir::homePath();
    QApplication app(argc, argv);
    // Names the settings that keep the window's layout and the last-used folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Meterdeck"));
    QCoreApplication::setApplicationName(QStringLiteral("Meterdeck"));
    // Ties the window to its desktop entry, for the icon and the name the desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("meterdeck"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QCoreApplication::translate("main", "Record the USB traffic to FILE, for a bug report."),
        QStringLiteral("FILE"));
    QCommandLineParser parser;
    parser.addOption(record);
    parser.process(app);

    LibusbBus libusb;
    RecordingBus bus(&libusb);
    QString error;
    if (parser.isSet(record) && !bus.startRecording(parser.value(record), &error)) {
        fprintf(stderr, "Cannot record to %s: %s\n", qPrintable(parser.value(record)),
                qPrintable(error));
        return 2;
    }
    int result = 0;
    {
        MainWindow window(&bus);
        window.show();
        result = app.exec();
    }
    return result;
}
