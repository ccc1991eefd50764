#pragma once

#include <QCoreApplication>
#include <QString>

class VirtualOrvane;

// Where the virtual module is kept between runs of meterdeckctl --demo, so that a script
// finds it as it left it: values, preset slots, resource flash and EEPROM.
class DemoState
{
    Q_DECLARE_TR_FUNCTIONS(DemoState)

public:
    // $XDG_STATE_HOME/meterdeck/demo-state, else ~/.local/state/meterdeck/demo-state.
    static QString defaultPath();

    explicit DemoState(const QString &path)
        : m_path(path)
    {
    }

    QString path() const { return m_path; }
    bool exists() const;
    // Puts the kept state into the module; false, with *error saying why, for a file that
    // cannot be read or holds no state of a virtual module.
    bool restore(VirtualOrvane *module, QString *error) const;
    // Replaces the file with the module's state; false, with *error saying why.
    bool store(const VirtualOrvane &module, QString *error) const;

private:
    QString m_path;
};
