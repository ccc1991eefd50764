// Construction and tear-down of the connected module.
#include "device/module.h"

#include "core/fixedtimers.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "diagnostics/diagnostics.h"
#include "features/featuresettings.h"
#include "firmware/firmwareupdate.h"
#include "link/usbbus.h"
#include "link/usblistener.h"
#include "presets/presetstore.h"

#include <QTimer>

// The bus is kept but not owned: the destructor shuts it down without deleting it. The objects
// made here have the module as their parent. Scanning is left to start() or startListing().
Module::Module(UsbBus *bus, QObject *parent)
    : QObject(parent)
    , m_resourceMemory(this, [this] { connectionReady(); })
    , m_bus(bus)
{
    m_operationGate = new OperationGate(this);
    // Catches up on what was asked for while an operation held the gate, the scan before the
    // reload. The flag is cleared first because reloadParams() sets it again if it finds the gate
    // taken. The reload is queued, as it takes the gate itself and waits, which must not happen
    // inside the gate's own signal.
    connect(m_operationGate, &OperationGate::busyChanged, this, [this](bool busy) {
        if (!busy) {
            runDeferredScan();
        }
        if (!busy && m_reloadDeferred) {
            m_reloadDeferred = false;
            QMetaObject::invokeMethod(this, &Module::reloadParams, Qt::QueuedConnection);
        }
    });
    m_rescanTimer = new QTimer(this);
    m_rescanTimer->setSingleShot(true);
    connect(m_rescanTimer, &QTimer::timeout, this, [this] {
        FixedTimers::ranOut(m_rescanTimer->interval());
        rescanAfterRestart();
    });
    m_returnPoll = new QTimer(this);
    connect(m_returnPoll, &QTimer::timeout, this, &Module::pollForReturn);
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    // Each definition that comes during the start restarts this timer, so it fires only after a
    // gap. With the pending flag cleared, the definitions the reload brings no longer restart it
    // or end the start a second time.
    connect(m_startTimer, &QTimer::timeout, this, [this] {
        m_startPending = false;
        FixedTimers::ranOut(m_startTimer->interval());
        reloadParams();
    });
    registerCoreRoutes();
    m_featureSettings = new FeatureSettings(this, this);
    m_diagnostics = new Diagnostics(this, this);
    m_firmwareUpdate = new FirmwareUpdate(this, this, this);
    connect(m_firmwareUpdate, &FirmwareUpdate::firmwareProgress, this, &Module::firmwareProgress);
    connect(m_firmwareUpdate, &FirmwareUpdate::firmwareProgressEnded, this,
            &Module::firmwareProgressEnded);
    connect(this, &Module::connectionClosed, m_diagnostics, &Diagnostics::connectionClosed);
    connect(this, &Module::connectionChanged, m_diagnostics, &Diagnostics::setLinkReady);
    m_presets = new PresetStore(this, this);
    connect(this, &Module::connectionClosed, m_presets, &PresetStore::forgetConnection);
    connect(m_presets, &PresetStore::presetSlotLoaded, this, &Module::reloadAfterPresetLoad);
    m_listener = new UsbListener(this);

    // Queued, so the handlers run from the module's event loop and not in the receive thread.
    connect(m_listener, &UsbListener::newData, this, &Module::newData, Qt::QueuedConnection);
    connect(m_listener, &UsbListener::ioError, this, &Module::onListenerError,
            Qt::QueuedConnection);
}

// The module handles one message at a time: requests sent after its "preset loaded" are
// answered with the values of the preset. The reload runs from the event loop, not inside
// the dispatcher.
void Module::reloadAfterPresetLoad()
{
    postToConnection([this] { reloadParams(); });
}

void Module::start()
{
    if (m_bus->init() < 0) {
        appendLine(logText("Error in usb communication init"));
    }
    // Watched before the scan, so that a module plugged in between the two is not missed. A failed
    // init is logged and does not stop either step.
    watchBus();
    scan();
}

int Module::startListing()
{
    if (m_bus->init() < 0) {
        appendLine(logText("Error in usb communication init"));
    }
    watchBus();
    int matchingRow = -1;
    return listDevices(&matchingRow);
}

Module::~Module()
{
    // Arrivals and departures are cut off first, so that none reaches a module half torn down. The
    // device list and the open handle go before the bus they came from is shut down.
    m_bus->deregisterHotplug();
    clearDeviceList();
    if (m_handle) {
        disconnectDevice();
    }
    m_bus->exit();
}

void Module::selectHost(int host)
{
    if (host == m_selectedHost) {
        return;
    }
    // Stored even while editing is held, because releaseEditing() reports it later: choosing host
    // 2 during a hold emits nothing until the release sends hostSelected(2).
    m_selectedHost = host;
    // Going to no host always reaches the faces: an editor must not outlive its host.
    if (!m_editingHeld.isEmpty() && host >= 0) {
        return;
    }
    Q_EMIT hostSelected(host);
}

void Module::holdEditing(const QString &reason)
{
    // The text itself marks the hold, so an empty reason holds nothing. Holds are not counted: a
    // second one replaces the reason, and one release ends both.
    m_editingHeld = reason;
    Q_EMIT editingHeldChanged(reason);
}

void Module::releaseEditing()
{
    if (m_editingHeld.isEmpty()) {
        return;
    }
    // Cleared before the signals, so that a slot which calls selectHost() in answer is no longer
    // held back.
    m_editingHeld.clear();
    Q_EMIT editingHeldChanged(QString());
    // The faces take the view and the values the module now uses, once.
    Q_EMIT configurationsChanged();
    Q_EMIT hostSelected(m_selectedHost);
}

uint32_t Module::presetsWord() const
{
    return m_presets->presetsWord();
}
