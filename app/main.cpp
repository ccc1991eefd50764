// Meterdeck for real hardware: the module on USB through libusb.
#include "core/lastusedfolder.h"
#include "app/mainwindow.h"
#include "link/libusbbus.h"

#include <QApplication>
#include <QDir>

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
    LibusbBus bus;
    int result = 0;
    {
        MainWindow window(&bus);
        window.show();
        result = app.exec();
    }
    return result;
}
