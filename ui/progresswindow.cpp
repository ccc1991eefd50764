/*
 * Builds the window on the first start() and routes progress through a ProgressBarReport on its
 * bar; a repeated start() reuses the open window and begins again at zero.
 */
#include "ui/progresswindow.h"

#include "ui/screenfit.h"

#include <QDialog>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(const QString &title, QWidget *parent)
    : m_title(title)
    , m_parent(parent)
{
}

ProgressWindow::~ProgressWindow()
{
    finish();
}

void ProgressWindow::start(int steps)
{
    if (!m_window) {
        m_window = new QDialog(m_parent, Qt::WindowTitleHint | Qt::CustomizeWindowHint);
        m_window->setWindowTitle(m_title);
        m_window->resize(400, 40);
        auto *layout = new QVBoxLayout(m_window);
        auto *bar = new QProgressBar(m_window);
        layout->addWidget(bar);
        m_bar = ProgressBarReport(bar);
        keepWithinScreen(m_window);
        m_window->open();
    }
    m_bar.start(steps);
}

void ProgressWindow::setDone(int done)
{
    m_bar.setDone(done);
}

int ProgressWindow::done() const
{
    return m_bar.done();
}

void ProgressWindow::finish()
{
    m_bar.finish();
    if (m_window) {
        m_window->accept();
        // Deleting the window clears the QPointer, so the destructor's finish() skips this block
        // and a later start() builds a new window.
        delete m_window;
    }
}
