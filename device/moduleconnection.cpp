// Finding the module on the bus, connecting to it and letting it go.
#include "device/module.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "link/usbbus.h"
#include "link/usblistener.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace
{
// The longest a module that restarted is waited for before the bus is scanned anyway: it
// may come back where nothing tells of it (at an address it had before, or unseen).
constexpr int RescanDelayMs = 5000;
// How often the bus is looked at for its return where the bus reports no arrivals.
constexpr int ReturnPollMs = 10;
// How long the start waits for the enumeration's next value once the slot table is in,
// before it asks for them again as the start always did at this time.
constexpr int StartValuesLimitMs = 100;

int deviceKey(int busNumber, int address)
{
    return (busNumber << 16) | (address & 0xFF);
}
} // namespace

void Module::scan()
{
    // Asked for from inside an operation's wait (a rescan timer): it runs once that ends.
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        m_scanDeferred = true;
        return;
    }
    appendLine(logText("Scan for devices..."));
    int matchingRow = -1;
    const int found = listDevices(&matchingRow);
    if (found < 0) {
        return;
    }
    if (found == 0) {
        appendLine(logText("Scan complete. No connected device."));
        return;
    }
    appendLine(found == 1 ? logText("Scan complete. Found 1 device.")
                          : logText("Scan complete. Found %1 devices.").arg(found));
    // A module still listed keeps its connection; listDevices made its row current.
    if (matchingRow == -1) {
        openUsb(rowToConnect());
    }
}

bool Module::rescanPending() const
{
    return m_rescanTimer->isActive() || m_returnPoll->isActive();
}

void Module::stopListening()
{
    m_listener->stop();
    drainIn();
}

void Module::watchForReturn()
{
    m_restartedPort = m_connectedPort;
    m_keysAtRestart.clear();
    m_keysAtRestart.push_back(m_connectedKey);
    for (const DeviceRow &row : m_deviceRows) {
        m_keysAtRestart.push_back(row.key);
    }
    m_rescanTimer->start(RescanDelayMs);
    // Where the bus reports arrivals, the module's own connects it.
    if (!m_busWatched) {
        m_returnPoll->start(ReturnPollMs);
    }
}

bool Module::returnSeen() const
{
    UsbDevice **list = nullptr;
    const long listed = m_bus->getDeviceList(&list);
    if (listed < 0) {
        return false;
    }
    bool back = false;
    for (long i = 0; i < listed && !back; ++i) {
        UsbDevice *device = list[i];
        UsbDeviceDescriptor descriptor;
        if (m_bus->getDeviceDescriptor(device, &descriptor) < 0 ||
            descriptor.idVendor != UsbLink::VendorId ||
            descriptor.idProduct != UsbLink::ProductId) {
            continue;
        }
        // Until it has gone, the module that restarts is still listed as it was.
        const int key = deviceKey(m_bus->getBusNumber(device), m_bus->getDeviceAddress(device));
        back = std::find(m_keysAtRestart.begin(), m_keysAtRestart.end(), key) ==
                   m_keysAtRestart.end() &&
               (m_restartedPort.isEmpty() || portOf(device) == m_restartedPort);
    }
    m_bus->freeDeviceList(list, true);
    return back;
}

void Module::pollForReturn()
{
    if (!returnSeen()) {
        return;
    }
    m_returnPoll->stop();
    if (m_operationGate->isBusy()) {
        // The end of the operation scans for it, not the upper bound.
        m_rescanTimer->stop();
        m_scanDeferred = true;
        return;
    }
    // The upper bound stays until it is connected: a module that cannot be opened yet is
    // scanned for again then.
    scan();
}

void Module::rescanAfterRestart()
{
    m_returnPoll->stop();
    scan();
}

int Module::rowToConnect() const
{
    if (!m_restartedPort.isEmpty()) {
        for (size_t row = 0; row < m_deviceRows.size(); ++row) {
            if (m_deviceRows[row].port == m_restartedPort) {
                return int(row);
            }
        }
    }
    return 0;
}

QByteArray Module::portOf(UsbDevice *device) const
{
    uint8_t ports[8] = {};
    const int count = m_bus->getPortNumbers(device, ports, int(sizeof ports));
    if (count <= 0) {
        return QByteArray();
    }
    QByteArray port(1, char(m_bus->getBusNumber(device)));
    port.append(reinterpret_cast<const char *>(ports), count);
    return port;
}

int Module::listDevices(int *matchingRow)
{
    UsbDevice **list = nullptr;
    const long listed = m_bus->getDeviceList(&list);
    if (listed < 0) {
        appendLine(logText("Error getting list of devices"));
        return -1;
    }
    clearDeviceList();

    int found = 0;
    *matchingRow = -1;
    for (long i = 0; i < listed; ++i) {
        UsbDevice *device = list[i];
        UsbDeviceDescriptor descriptor;
        if (m_bus->getDeviceDescriptor(device, &descriptor) < 0) {
            appendLine(logText("Failed to get device descriptor"));
            continue;
        }
        if (descriptor.idVendor != UsbLink::VendorId ||
            descriptor.idProduct != UsbLink::ProductId) {
            continue;
        }
        const int busNumber = m_bus->getBusNumber(device);
        const int address = m_bus->getDeviceAddress(device);
        const int key = deviceKey(busNumber, address);
        if (key == m_connectedKey) {
            *matchingRow = found;
        }
        m_deviceRows.push_back({key, tr("ORVANE (%1:%2)").arg(busNumber).arg(address),
                                portOf(device), busNumber, address});
        m_devices.push_back(m_bus->refDevice(device));
        ++found;
    }
    m_bus->freeDeviceList(list, true);
    Q_EMIT devicesChanged();
    return found;
}

void Module::watchBus()
{
    if (!m_bus->hasHotplug()) {
        return;
    }
    // The bus calls from its own thread: the event reaches the module queued. The module ends
    // the watch before it goes, and events still queued for it go with it. A watch that
    // cannot be registered leaves the scans, as without hotplug.
    m_busWatched = m_bus->registerHotplug(
                       UsbLink::VendorId, UsbLink::ProductId, [this](const UsbHotplugEvent &event) {
                           QMetaObject::invokeMethod(
                               this, [this, event] { onHotplug(event); }, Qt::QueuedConnection);
                       }) == UsbError::Success;
}

void Module::onHotplug(const UsbHotplugEvent &event)
{
    if (event.arrived) {
        scanForArrival();
        return;
    }
    const int key = deviceKey(event.busNumber, event.address);
    if (m_handle && key == m_connectedKey) {
        closeUsb();
    }
    forgetDevice(key);
}

// As if the user pressed Scan, which is off while an operation runs: then the scan waits for
// the gate to free, and looks again when it runs. A module already connected stays; the
// list only shows the newcomer.
void Module::scanForArrival()
{
    if (m_operationGate->isBusy()) {
        m_scanDeferred = true;
    } else if (!m_handle) {
        scan();
    } else {
        int matchingRow = -1;
        listDevices(&matchingRow);
    }
}

void Module::runDeferredScan()
{
    if (!m_scanDeferred) {
        return;
    }
    m_scanDeferred = false;
    // Right after a restart request the module may still be on the bus as it was: the rescan
    // that waits for its return scans instead, or its arrival does.
    if (rescanPending()) {
        return;
    }
    QMetaObject::invokeMethod(this, &Module::scanForArrival, Qt::QueuedConnection);
}

void Module::forgetDevice(int key)
{
    const auto found = std::find_if(m_deviceRows.begin(), m_deviceRows.end(),
                                    [key](const DeviceRow &row) { return row.key == key; });
    const auto row = found - m_deviceRows.begin();
    if (found == m_deviceRows.end() || row >= long(m_devices.size())) {
        return;
    }
    m_bus->unrefDevice(m_devices[size_t(row)]);
    m_devices.erase(m_devices.begin() + row);
    m_deviceRows.erase(found);
    Q_EMIT devicesChanged();
}

void Module::onListenerError()
{
    if (m_listener->readFailed()) {
        closeUsb();
    }
}

void Module::clearDeviceList()
{
    m_deviceRows.clear();
    for (UsbDevice *device : m_devices) {
        m_bus->unrefDevice(device);
    }
    m_devices.clear();
    Q_EMIT devicesChanged();
}

void Module::openUsb(int index)
{
    // Never a new connection under a running operation: its waits would go on on it.
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        return;
    }
    if (m_handle) {
        closeUsb();
    }
    if (index < 0 || index >= int(m_devices.size())) {
        return;
    }
    UsbDeviceHandle *handle = nullptr;
    const int opened = m_bus->open(m_devices[size_t(index)], &handle);
    m_openError = opened < 0 ? opened : 0;
    if (opened == UsbError::NotSupported) {
        const auto answer = prompts()->question(
            nullptr, tr("USB error"),
            tr("USB driver is not installed! Do you want to proceed with installation?"),
            Prompts::Yes | Prompts::No, Prompts::NoButton);
        if (answer != Prompts::No) {
            prompts()->openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                   QStringLiteral("/zadig-2.5.exe")));
        }
        return;
    }
    if (opened < 0) {
        explainOpenFailure(opened);
        return;
    }
    m_openError = handle->setConfiguration(UsbLink::Configuration);
    if (m_openError < 0) {
        m_bus->close(handle);
        appendLine(logText("Failed to connect"));
        return;
    }
    m_openError = handle->claimInterface(UsbLink::Interface);
    if (m_openError < 0) {
        m_bus->close(handle);
        appendLine(logText("Failed to interface device"));
        return;
    }
    m_handle = handle;
    m_linkFailed = false;
    ++m_connectionSerial;
    m_connectedKey = m_deviceRows[size_t(index)].key;
    m_connectedPort = m_deviceRows[size_t(index)].port;
    // The module that restarted is back (or, where the bus tells no ports, a module is): its
    // rescan is not needed any more.
    if (m_restartedPort.isEmpty() || m_restartedPort == m_connectedPort) {
        m_rescanTimer->stop();
        m_returnPoll->stop();
        m_restartedPort.clear();
    }
    m_listener->startListening(m_handle);
    appendLine(logText("Device connected"));
    sendPacket(Packet::withCode(Msg::VersionRequest, 2));
}

void Module::explainOpenFailure(int error)
{
    appendLine(logText("Failed to connect. Error: %1").arg(error));
#ifdef Q_OS_LINUX
    if (error == UsbError::Access) {
        appendLine(logText("Access to the Orvane was denied. Install the udev rule shipped with "
                           "Meterdeck (70-orvane.rules) and plug the Orvane in again."));
    }
#endif
}

void Module::closeUsb()
{
    if (m_handle) {
        disconnectDevice();
        appendLine(logText("Device disconnected"));
    }
}

void Module::disconnectDevice()
{
    Q_EMIT connectionClosed();
    m_listener->stop();
    m_handle->releaseInterface(UsbLink::Interface);
    m_bus->close(m_handle);
    m_handle = nullptr;
    m_linkFailed = false;
    m_versionKnown = false;
    m_viewReloadPosted = false;
    m_reloadOnViewSelector = false;
    m_owedDefinitions.clear();
    m_connectedKey = -1;
    m_connectedPort.clear();
    m_hosts.clear();
    m_configurationNames.clear();
    m_markedViewHost = -1;
    Q_EMIT configurationsChanged();
    selectHost(-1);
    m_resourceMemory.clear();
    m_ready = false;
    m_startPending = false;
    m_startTimer->stop();
    Q_EMIT connectionChanged(false);
    // Waits that look at the connection (or the memory just cleared) end now.
    wakeWaiters();
}

int Module::connectedRow() const
{
    for (size_t row = 0; row < m_deviceRows.size(); ++row) {
        if (m_deviceRows[row].key == m_connectedKey) {
            return int(row);
        }
    }
    return -1;
}

void Module::failLink()
{
    if (m_linkFailed) {
        return;
    }
    m_linkFailed = true;
    wakeWaiters(); // isConnected() changed
    QMetaObject::invokeMethod(this, &Module::closeUsb, Qt::QueuedConnection);
}

void Module::postToConnection(std::function<void()> step)
{
    const unsigned serial = m_connectionSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial, step = std::move(step)] {
            if (isConnected() && serial == m_connectionSerial) {
                step();
            }
        },
        Qt::QueuedConnection);
}

void Module::connectionReady()
{
    // The table load may end after the connection did (a late reply, a failed send).
    if (!isConnected()) {
        return;
    }
    m_ready = true;
    Q_EMIT connectionChanged(true);
    if (m_reloadWhenReady) {
        m_startPending = true;
        m_startTimer->start(StartValuesLimitMs);
        showStartValues();
    }
}
