#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The desktop's autostart entry that starts the program in the background at login
// ($XDG_CONFIG_HOME/autostart, ~/.config/autostart where that is not set). It is written
// only when the user turns it on (the menu entry, meterdeckctl autostart on), through the
// one file writer, and removed when the user turns it off.
class AutostartEntry
{
    Q_DECLARE_TR_FUNCTIONS(AutostartEntry)

public:
    // The entry of the window program, or of the demo's (meterdeck-demo).
    explicit AutostartEntry(bool demo = false);

    QString path() const;
    bool isOn() const;
    // False, with *error saying why, when the entry could not be written or removed.
    bool turnOn(QString *error);
    bool turnOff(QString *error);
    // What the entry holds.
    QByteArray text() const;

private:
    QString m_program;
};
