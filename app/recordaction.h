#pragma once

#include <QObject>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;
class RecordingBus;

// Help > Record USB Traffic...: asks for a file and starts a recording on the bus; chosen
// again, it stops it. The status bar says "Recording" while one runs, however it started.
class RecordAction : public QObject
{
    Q_OBJECT

public:
    RecordAction(QMenu *menu, RecordingBus *bus, QStatusBar *statusBar, QWidget *window);

    QAction *action() const { return m_action; }

private:
    void toggle();
    void onRecordingChanged(bool recording);

    RecordingBus *m_bus = nullptr;
    QWidget *m_window = nullptr;
    QAction *m_action = nullptr;
    QLabel *m_label = nullptr;
};
