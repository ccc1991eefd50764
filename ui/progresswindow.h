#pragma once

#include "ui/progressbarreport.h"

#include <QPointer>
#include <QString>

class QDialog;
class QProgressBar;
class QWidget;

// Shows an operation's progress in a small window of its own, with a title and a bar, from
// the start of the operation to its finish.
class ProgressWindow : public ProgressReport
{
public:
    ProgressWindow(const QString &title, QWidget *parent);
    ~ProgressWindow() override;

    void start(int steps) override;
    void setDone(int done) override;
    int done() const override;
    void finish() override;

private:
    QString m_title;
    QPointer<QWidget> m_parent;
    QPointer<QDialog> m_window;
    ProgressBarReport m_bar{nullptr};
};
