#pragma once

#include <QDockWidget>

#include <functional>
#include <vector>

namespace Ui
{
class ConsoleDock;
}

// The program's log pane. It is created hidden and collects one line per event; while it
// lives it is the sink of appendLine (core/log.h).
class ConsoleDock : public QDockWidget
{
public:
    explicit ConsoleDock(QWidget *parent = nullptr);
    ~ConsoleDock() override;

    void appendLine(const QString &line);
    QStringList lines() const;

    // Called with every appended line, e.g. to echo the log to standard output or to show
    // errors in the status bar; observers are called in the order they were added.
    void addLineObserver(std::function<void(const QString &)> observer);

private:
    Ui::ConsoleDock *m_ui = nullptr;
    std::vector<std::function<void(const QString &)>> m_observers;
    std::function<void(const QString &)> m_previousSink;
};

// The one log pane of the process, set by the main window before the device dock exists.
extern ConsoleDock *console;
