#pragma once

#include <QDialog>

class Module;
class QLabel;

// The load info dialog: the module's frame rate and load, renewed once a second while it is
// open.
class LoadInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadInfoDialog(QWidget *parent = nullptr);

    // One dialog at a time, and none from inside another operation's wait; a connection that
    // closes ends it.
    static void run(Module *module);

private:
    QLabel *m_label = nullptr;
};
