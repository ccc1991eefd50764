#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "app/consoledock.h"
#include "core/log.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parform.h"
#include "link/usbdock.h"

#include <QScrollArea>

MainWindow::MainWindow(UsbBus *bus, QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::MainWindow)
{
    // The order matters: the device dock logs and may connect while it is being built.
    m_ui->setupUi(this);
    m_scrollArea = new QScrollArea(this);
    setCentralWidget(m_scrollArea);

    m_restoreAction = m_ui->toolBar->addAction(tr("Restore From Backup"));
    m_exportAction = m_ui->toolBar->addAction(tr("Export Backup"));
    enableActions(false);

    console = new ConsoleDock(this);
    console->hide();
    appendLine(tr("Glintfield ver.%1.%2").arg(1).arg(12));

    m_usbDock = new UsbDock(bus, this);
    connect(m_usbDock, &UsbDock::connectionChanged, this, &MainWindow::enableActions);
    addDockWidget(Qt::LeftDockWidgetArea, m_usbDock);
    m_usbDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    connect(m_usbDock, &UsbDock::connectionClosed, this, &MainWindow::hideHostView);
    connect(m_usbDock, &UsbDock::hostSelected, this, &MainWindow::displayHostView);
    addParametersDock();
}

MainWindow::~MainWindow()
{
    hideHostView();
    delete m_ui;
    // The dock goes with the other children; the console pointer must not outlive it.
    delete m_usbDock;
    m_usbDock = nullptr;
    console = nullptr;
}

void MainWindow::displayHostView(int host_id)
{
    hideHostView();
    HostEntry *host = m_usbDock->host(host_id);
    if (!host) {
        return;
    }
    m_hostView = new HostViewForm(this, host_id, host, m_usbDock);
    connect(m_usbDock, &UsbDock::parameterUpdated, m_hostView, &HostViewForm::parameterUpdate);
    connect(m_usbDock, &UsbDock::parameterChanged, m_hostView, &HostViewForm::parameterUpdate);
    connect(m_hostView, &HostViewForm::parameterChanged, m_usbDock, &UsbDock::cmdParSet);
    // The parameters dock shows the colours too; edits here reach it only this way.
    connect(m_hostView, &HostViewForm::parameterChanged, m_parametersDock,
            &ParametersDock::parameterUpdate);
    m_scrollArea->setWidget(m_hostView);
}

void MainWindow::hideHostView()
{
    if (m_hostView) {
        m_scrollArea->takeWidget();
        delete m_hostView;
        m_hostView = nullptr;
    }
}

void MainWindow::addParametersDock()
{
    m_parametersDock = new ParametersDock(m_usbDock, this);
    addDockWidget(Qt::RightDockWidgetArea, m_parametersDock);
    // Wide enough for a name, a slider and a spin box side by side.
    resizeDocks({m_parametersDock}, {320}, Qt::Horizontal);
    connect(m_parametersDock, &ParametersDock::colourEditorRequested, this,
            &MainWindow::revealColourEditor);
}

// Colours are edited in the host view: scroll to the colour's editor and put the keyboard
// on its first control.
void MainWindow::revealColourEditor(int host, int par)
{
    ParForm *editor = m_hostView && m_hostView->hostIndex() == host
                          ? m_hostView->editors().value(par)
                          : nullptr;
    if (!editor) {
        return;
    }
    m_scrollArea->ensureWidgetVisible(editor);
    for (QWidget *next = editor->nextInFocusChain(); editor->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainWindow::enableActions(bool en)
{
    m_restoreAction->setEnabled(en);
    m_exportAction->setEnabled(en);
}
