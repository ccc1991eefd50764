/*
 * Turns the start at login on and off by writing or removing one .desktop file, whose presence is
 * the only state kept. Asking, writing and removing each work out path() afresh, so they follow
 * the environment as it is then. The program name set at construction goes into both the file name
 * and the Exec line, which keeps the demo's entry apart from the window program's.
 */
#include "automation/autostartentry.h"

#include "core/filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

AutostartEntry::AutostartEntry(bool demo)
    : m_program(demo ? QStringLiteral("meterdeck-demo") : QStringLiteral("meterdeck"))
{
}

QString AutostartEntry::path() const
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/autostart/") + m_program + QStringLiteral(".desktop");
}

bool AutostartEntry::isOn() const
{
    // What the file says is not read; a folder of that name does not count.
    return QFileInfo(path()).isFile();
}

QByteArray AutostartEntry::text() const
{
    const bool demo = m_program != QLatin1String("meterdeck");
    QByteArray text = "[Desktop Entry]\n"
                      "Type=Application\n";
    text += demo ? "Name=Meterdeck Demo\n" : "Name=Meterdeck\n";
    text += "Comment=Keeps the Orvane at hand in the background, with an icon in the tray\n";
    text += "Exec=" + m_program.toUtf8() + " --background\n";
    text += "Icon=meterdeck\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool AutostartEntry::turnOn(QString *error)
{
    const QString file = path();
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath() also succeeds when the folder is there already.
    if (!QDir().mkpath(folder)) {
        *error = FileWriter::failureText(file, tr("the folder %1 cannot be made").arg(folder));
        return false;
    }
    return FileWriter::writeFile(file, text(), error);
}

bool AutostartEntry::turnOff(QString *error)
{
    QFile file(path());
    // An entry that is not there counts as turned off, so turning it off twice succeeds.
    if (!file.exists() || file.remove()) {
        return true;
    }
    *error = tr("Cannot remove %1: %2").arg(file.fileName(), file.errorString());
    return false;
}
