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
    m_moduleActions = {m_restoreAction, m_exportAction};
    enableActions(false);

    console = new ConsoleDock(this);
    console->hide();
    appendLine(tr("Glintfield ver.%1.%2").arg(1).arg(12));

    m_usbDock = new UsbDock(bus, this);
    connect(m_restoreAction, &QAction::triggered, m_usbDock, &UsbDock::loadAll);
    connect(m_exportAction, &QAction::triggered, m_usbDock, &UsbDock::saveAll);
    connect(m_usbDock, &UsbDock::connectionChanged, this, &MainWindow::enableActions);
    connect(m_usbDock->operationGate(), &OperationGate::busyChanged, this,
            [this] { enableActions(m_moduleReady); });
    addPresetActions();
    addDockWidget(Qt::LeftDockWidgetArea, m_usbDock);
    m_usbDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    connect(m_usbDock, &UsbDock::connectionClosed, this, &MainWindow::hideHostView);
    connect(m_usbDock, &UsbDock::hostSelected, this, &MainWindow::displayHostView);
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

void MainWindow::addPresetActions()
{
    m_moduleActions << m_ui->toolBar->addAction(tr("Presets..."), m_usbDock, &UsbDock::openPresets)
                    << m_ui->toolBar->addAction(tr("Load Preset..."), m_usbDock,
                                                &UsbDock::loadPreset)
                    << m_ui->toolBar->addAction(tr("Save Preset..."), m_usbDock,
                                                &UsbDock::savePreset);
    enableActions(m_moduleReady);
}

void MainWindow::enableActions(bool en)
{
    m_moduleReady = en;
    const bool idle = !m_usbDock || !m_usbDock->operationGate()->isBusy();
    for (QAction *action : qAsConst(m_moduleActions)) {
        action->setEnabled(en && idle);
    }
}
