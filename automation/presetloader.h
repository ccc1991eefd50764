#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class Module;

// Loads a preset slot, or puts back values kept before, for whatever asked without a user
// at the window's controls (the tray, the automation rules): at once when the module is
// ready and free, else once the running operation has ended and the module is ready. Each
// run leaves a line in the log and says it by ran().
class PresetLoader : public QObject
{
    Q_OBJECT

public:
    PresetLoader(Module *module, QObject *parent);

    // Loads preset (1 to the slot count); cause ends the line ("module connected").
    void load(int preset, const QString &cause);
    // Runs a step of the caller's (it holds the gate) under the same conditions; the step
    // returns the line to log, empty for none.
    void run(const QString &key, std::function<QString()> step);
    int pending() const { return int(m_jobs.size()); }

Q_SIGNALS:
    // A job ran: the text of its line ("Preset 2 loaded: module connected").
    void ran(const QString &text);

private:
    struct Job {
        QString key; // a later job of the same key replaces a waiting one
        std::function<QString()> step;
    };
    QString loadNow(int preset, const QString &cause);
    void post();
    void runNext();

    Module *m_module = nullptr;
    QVector<Job> m_jobs;
    bool m_posted = false;
};
