// Construction and tear-down of the device dock.
#include "usbdock.h"
#include "ui_usbdock.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "diagnostics/diagnostics.h"
#include "features/featuresettings.h"
#include "link/usbbus.h"
#include "link/usblistener.h"
#include "presets/presetstore.h"

UsbDock::UsbDock(UsbBus *bus, QWidget *parent)
    : QDockWidget(parent)
    , m_resourceMemory(this, [this] { connectionReady(); })
    , m_ui(new Ui::UsbDock)
    , m_bus(bus)
{
    m_ui->setupUi(this);
    m_operationGate = new OperationGate(this);
    // Work put off while an operation ran is caught up once the gate is free. Each flag is cleared
    // before its call is queued, so one deferral leads to one run, and queueing lets this signal
    // finish first. With both flags set, the scan is queued ahead of the reload.
    connect(m_operationGate, &OperationGate::busyChanged, this, [this](bool busy) {
        updateControls();
        if (!busy && m_scanDeferred) {
            m_scanDeferred = false;
            QMetaObject::invokeMethod(this, &UsbDock::scanForArrival, Qt::QueuedConnection);
        }
        if (!busy && m_reloadDeferred) {
            m_reloadDeferred = false;
            QMetaObject::invokeMethod(this, &UsbDock::reloadParams, Qt::QueuedConnection);
        }
    });
    registerCoreRoutes();
    m_featureSettings = new FeatureSettings(this, this);
    m_diagnostics = new Diagnostics(this, this);
    connect(this, &UsbDock::connectionClosed, m_featureSettings, &FeatureSettings::closeDialog);
    connect(this, &UsbDock::connectionClosed, m_diagnostics, &Diagnostics::closeDialog);
    m_presets = new PresetStore(this);
    m_listener = new UsbListener(this);

    connect(m_ui->scanButton, &QPushButton::clicked, this, &UsbDock::scan);
    connect(m_ui->reloadButton, &QPushButton::clicked, this, &UsbDock::reloadParams);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &UsbDock::cmdPresetSave);
    // activated fires only when the user picks an entry, so filling the box from code opens no
    // device.
    connect(m_ui->devicesBox, QOverload<int>::of(&QComboBox::activated), this,
            &UsbDock::openUsb);
    connect(m_ui->configurationList, &QListWidget::currentRowChanged, this,
            &UsbDock::hostSelected);

    updateControls();
    m_ui->label->hide();
    m_ui->configurationList->hide();

    // Queued, so both slots run from the dock's event loop and not inside the listener's emit.
    connect(m_listener, &UsbListener::newData, this, &UsbDock::newData, Qt::QueuedConnection);
    connect(m_listener, &UsbListener::ioError, this, &UsbDock::onListenerError,
            Qt::QueuedConnection);

    // A failure is only reported; construction carries on.
    if (m_bus->init() < 0) {
        appendLine(tr("Error in usb communication init"));
    }
    watchBus();
    scan();
}

UsbDock::~UsbDock()
{
    // Comes first because after it returns no hotplug callback can run into a dock being torn
    // down.
    m_bus->deregisterHotplug();
    clearDeviceList();
    if (m_handle) {
        disconnectDevice();
    }
    // The bus is shut down only after the device list is cleared and an open device disconnected,
    // since both belong to it.
    m_bus->exit();
    delete m_ui;
}
