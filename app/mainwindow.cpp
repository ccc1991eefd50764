#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "app/consoledock.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "editors/hostviewform.h"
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
    addToolActions();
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

void MainWindow::enableActions(bool en)
{
    m_restoreAction->setEnabled(en);
    m_exportAction->setEnabled(en);
    m_ready = en;
    updateToolActions();
}

void MainWindow::addToolActions()
{
    const struct {
        const char *text;
        void (UsbDock::*slot)();
    } tools[] = {
        {QT_TR_NOOP("Resources..."), &UsbDock::openResources},
        {QT_TR_NOOP("Features..."), &UsbDock::openFeatures},
        {QT_TR_NOOP("Load Info..."), &UsbDock::realtimeInfo},
        {QT_TR_NOOP("Snapshot..."), &UsbDock::snapshot},
    };
    for (const auto &tool : tools) {
        QAction *action = m_ui->toolBar->addAction(tr(tool.text));
        connect(action, &QAction::triggered, m_usbDock, tool.slot);
        m_toolActions.append(action);
    }
    connect(m_usbDock->operationGate(), &OperationGate::busyChanged, this,
            &MainWindow::updateToolActions);
    updateToolActions();
}

// Each tool starts an operation on the module: none while another one runs.
void MainWindow::updateToolActions()
{
    const bool enabled = m_ready && !m_usbDock->operationGate()->isBusy();
    for (QAction *action : qAsConst(m_toolActions)) {
        action->setEnabled(enabled);
    }
}
