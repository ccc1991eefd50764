#pragma once

#include <QDialog>

class Module;
class QLabel;

// The load info dialog: the module's frame rate and load, renewed once a second while it is
// open, each figure on its own line with its name and unit.
class LoadInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadInfoDialog(QWidget *parent = nullptr);

    // One dialog at a time, and none from inside another operation's wait; a connection that
    // closes ends it.
    static void run(Module *module);

private:
    // The figures of one answer; a share below 0 was not measured.
    void showFigures(int framesPerSecond, double displayPercent, double processPercent);

    QLabel *m_framesPerSecond = nullptr;
    QLabel *m_display = nullptr;
    QLabel *m_process = nullptr;
};
