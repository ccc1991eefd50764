#pragma once

#include "firmware/firmwarelink.h"
#include "firmware/firmwareupdate.h"
#include "link/modulelink.h"
#include "link/packet.h"
#include "params/hostentry.h"
#include "resources/resourcememory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class Diagnostics;
class FeatureSettings;
class OperationGate;
class PresetStore;
class QTimer;
class UsbBus;
class UsbDeviceHandle;
class UsbListener;
struct UsbDevice;
struct UsbHotplugEvent;

// The connected module without widgets: the bus connection, the receive thread, the
// dispatcher and its routing table, the hosts, the resource memory and the state of every
// subsystem. Its operations ask through the prompt seam; the window (the device dock and
// the dialogs) and any other face show what it reports through its signals.
class Module : public QObject, public ModuleLink, public FirmwareLink
{
    Q_OBJECT

public:
    explicit Module(UsbBus *bus, QObject *parent = nullptr);
    ~Module() override;

    // Where the bus is watched and scanned; after the faces connected to the signals.
    void start();
    // As start(), but the modules found are only listed, for a face that opens one itself
    // (openUsb). Returns the modules found, -1 when the bus gave no list.
    int startListing();
    // The ready connection reads the global and view values again after a short while, as
    // the window wants them fresh; a face that uses the values the enumeration brought turns
    // it off.
    void setReloadWhenReady(bool reload) { m_reloadWhenReady = reload; }

    // Transport (modulesenders.cpp).
    bool sendPacket(const Packet &packet) override;
    void sendFlashData(uint32_t address, const uint8_t *data, int length,
                       int &pendingRecords) override;
    int sendEepromData(uint32_t address, const uint8_t *data, int length) override;
    bool transact(const Packet &request, Packet &reply) override;
    // Reads and discards what the module still has queued; before synchronous exchanges.
    void drainIn();
    void sendResourceReadRequest(uint16_t length, uint32_t address);
    void sendSectorErase(uint32_t address);
    void sendPresetInfoRequest(uint16_t slot);
    void sendPresetLoadRequest(uint16_t slot);
    void sendPresetStoreRequest(uint16_t slot, const QByteArray &name);
    void sendPresetEraseRequest(uint16_t slot);
    void sendParameterRequest(uint16_t configuration, uint16_t parameter);

    // What a firmware version says: the old firmware needs an update to work, a version of
    // the update loader runs nothing but the update.
    static bool isOldFirmware(uint16_t version) { return version <= 0x010E; }
    static bool isLoaderVersion(uint16_t version) { return version > 0xFEFF; }
    // "1.12" for 0x0112: the two bytes of a version word as the module's version line
    // shows them.
    static QString versionText(uint16_t version) { return FirmwareUpdate::versionText(version); }

    // Firmware (moduledispatch.cpp, the update itself is FirmwareUpdate): an old module or
    // one in its loader can be updated.
    bool firmwareUpdateAvailable() const;
    // The module reports its update loader: nothing but the update works with it.
    bool inUpdateLoader() const;
    void startFirmwareUpdate();

    // What the update needs of the connection (moduleconnection.cpp).
    void stopListening() override;
    void closeConnection() override { closeUsb(); }
    void watchForReturn() override;

    // Connection (moduleconnection.cpp).
    void connectionReady();
    bool isConnected() const override { return m_handle != nullptr && !m_linkFailed; }
    // connectionChanged(true) went out and the connection has not closed since.
    bool isReady() const { return m_ready; }

    // The dispatcher's routing table (moduledispatch.cpp).
    void registerRoute(uint16_t code, int minimumLength, Handler handler) override;

    OperationGate *operationGate() override { return m_operationGate; }
    unsigned connectionSerial() const override { return m_connectionSerial; }
    QObject *dialogParent() override { return m_dialogParent; }
    // The window the boxes and dialogs of the operations belong to; none without a window.
    void setDialogParent(QObject *parent) { m_dialogParent = parent; }

    // The modules found on the bus, one row each, in the order of the last scan.
    struct DeviceRow {
        int key = -1;
        QString label;
        // Where it is plugged in (bus and hub ports), which a restart keeps; empty when the
        // bus cannot tell.
        QByteArray port;
        // Its bus number and device address, as a user names it ("BUS:ADDR").
        int bus = -1;
        int address = -1;
    };
    const std::vector<DeviceRow> &deviceRows() const { return m_deviceRows; }
    // The row of the connected module in deviceRows(), or -1.
    int connectedRow() const;
    // A module restarted and the scan for its return is still to come.
    bool rescanPending() const;

    // One name per configuration, row r naming host r.
    const QStringList &configurationNames() const { return m_configurationNames; }
    // The host shown, -1 for none.
    int selectedHost() const { return m_selectedHost; }
    void selectHost(int host);
    // The active view host when the global and active hosts were last marked, or -1.
    int markedViewHost() const { return m_markedViewHost; }

    // State read by the faces, the editors and the dialogs.
    ResourceMemory &resourceMemory() { return m_resourceMemory; }
    int hostCount() const { return int(m_hosts.size()); }
    HostEntry *host(int index) const
    {
        return index >= 0 && index < hostCount() ? m_hosts[size_t(index)].get() : nullptr;
    }
    int activeViewHost() const;
    uint16_t firmwareVersion() const override { return m_firmwareVersion; }
    // The words of this connection's version message as they came; null before it came.
    struct Versions {
        uint16_t firmware = 0;
        uint16_t io = 0;
        uint16_t hardware = 0;
        uint32_t flash = 0;
        uint32_t presets = 0;
    };
    const Versions *versions() const { return m_versionKnown ? &m_versions : nullptr; }
    // Its line in the log, every word in base 16.
    QString versionLine() const;
    uint32_t presetsWord() const;
    PresetStore *presetStore() const { return m_presets; }
    UsbListener *listener() const { return m_listener; }
    FeatureSettings *featureSettings() const { return m_featureSettings; }
    Diagnostics *diagnostics() const { return m_diagnostics; }
    FirmwareUpdate *firmwareUpdate() const { return m_firmwareUpdate; }

    // The operations.
    void scan();
    void openUsb(int index);
    // Why the last openUsb did not connect (a UsbError code); 0 once one connected.
    int openError() const { return m_openError; }
    void closeUsb();
    void newData();
    // Sends a parameter's current value; a new view choice (host 0, parameter 0) only marks
    // the rows of the global and the new view host. For the operations that send many
    // values and read them back once at their end (a preset file, a backup's values put
    // back), and for the device dock's slot of that name (the host view's colours).
    void cmdParSet(int host, int par);
    // A value the user chose (the Parameters dock, undo, the command line): sent as
    // cmdParSet sends it, and a new view choice then moves the editors to the new view host
    // once the module has switched. The rule for a view choice lives here and in cmdParSet.
    void setParameter(int host, int par);
    void cmdPresetSave();
    void reloadParams();
    void updateSelectedHosts();
    // Reads the values of every host, the global one and each view host, for an operation
    // that holds the gate; true when every answer came.
    bool reloadAllHosts();
    // While an operation makes the module use settings that are not the user's (a backup
    // loads every preset to read it), the faces keep what they show and take no edits: the
    // values, the view and the marks the module reports reach them once the hold ends, in
    // one go. The reason is for the faces to show. A host list that goes still reaches them.
    void holdEditing(const QString &reason);
    void releaseEditing();
    // Why editing is held; empty when it is not.
    const QString &editingHeld() const { return m_editingHeld; }

Q_SIGNALS:
    void connectionClosed();
    void connectionChanged(bool connected);
    void parameterUpdated(int host, int par);
    void parameterChanged(int host, int par);
    void hostSelected(int host);
    // The editing hold began (with its reason) or ended (empty).
    void editingHeldChanged(const QString &reason);
    // deviceRows() or connectedRow() changed.
    void devicesChanged();
    // configurationNames() or markedViewHost() changed.
    void configurationsChanged();
    // The firmware image is being sent: value bytes of maximum are out. Ends with
    // firmwareProgressEnded().
    void firmwareProgress(int value, int maximum);
    void firmwareProgressEnded();
    // cmdParSet sent the parameter's value (an edit of the window, a client, an undo).
    void parameterSent(int host, int par);

private:
    // Sends data as records of up to 56 bytes, batched per transfer; returns the records.
    int sendRecords(uint16_t code, uint32_t address, const uint8_t *data, int length,
                    int recordsPerTransfer, const char *errorLine, const char *shortLine);

    // Connection.
    void disconnectDevice();
    void clearDeviceList();
    // Rebuilds the device rows from the bus without connecting; returns the modules found
    // (or -1 when the bus gave no list) and the row of the connected one, or -1.
    int listDevices(int *matchingRow);
    // The module with that key left the bus: its row goes.
    void forgetDevice(int key);
    void explainOpenFailure(int error);
    // Where the bus reports arrivals and departures, the module is connected when it is
    // plugged in and let go when it leaves, without a scan; the scans remain the fallback.
    void watchBus();
    void onHotplug(const UsbHotplugEvent &event);
    void scanForArrival();
    // The gate freed: a scan asked for meanwhile runs now, or with the rescan of a module
    // that is restarting (which may still be on the bus as it was).
    void runDeferredScan();
    // The row a scan connects: that of a module that restarted, else the first.
    int rowToConnect() const;
    QByteArray portOf(UsbDevice *device) const;
    // A read error of the receive thread; one reported before the connection it belonged
    // to closed must not close the next.
    void onListenerError();
    // A transfer failed: later sends do nothing, and the connection closes from the event
    // loop, so that nothing is destroyed under the caller of the send.
    void failLink();
    // Runs the step from the event loop, outside the handler that asks for it, and only if
    // the connection it was asked for is still the one that is open.
    void postToConnection(std::function<void()> step);

    // Dispatcher and its handlers (moduledispatch.cpp, moduleconfigurations.cpp).
    struct Route {
        bool known = false;
        int minimumLength = 0;
        Handler handler;
    };
    void registerCoreRoutes();
    void dispatch(Packet &message);
    void onVersion(const Packet &message);
    void decideOnVersion(const Packet &message);
    void onResourceReadData(const Packet &message);
    void onConfigurationCount(const Packet &message);
    void onConfigurationInfo(const Packet &message);
    void onParameterDefinition(Packet &message);
    void onParameterValue(Packet &message);
    // The host of a parameter message, or null after logging why it is out of range.
    HostEntry *hostOfParameter(int configuration, int index);
    void discardHosts();
    // The module loaded a preset slot: its values are read again once it has applied them.
    void reloadAfterPresetLoad();
    // The view changed: the parameters are read again from the event loop.
    void followView();
    static uint32_t definitionKey(int configuration, int parameter)
    {
        return uint32_t(uint16_t(configuration)) << 16 | uint16_t(parameter);
    }
    // Waits until the definitions of the host's first count parameters are no longer owed.
    bool waitForParameterReplies(int host, int count);
    // The reload's work, for the steps of an operation that already holds the gate.
    void refreshParameters();
    // The start's end: the view host is shown once the enumeration brought its values and
    // those of the global host, which need not be asked for again.
    void showStartValues();
    // Every place of the host has its definition, and none is still owed.
    bool hostValuesIn(int host) const;
    // Asks for every parameter of the host and waits for the answers; false when some
    // did not come.
    bool requestHostValues(int host);
    // What a parameter message changed reaches the faces, unless editing is held.
    void reportParameter(bool definition, int host, int par);

    // After a restart: the module is back (a module the bus lists at the port of the one that
    // restarted, at an address it did not have); the scan once it is, or at the latest.
    bool returnSeen() const;
    void pollForReturn();
    void rescanAfterRestart();

    ResourceMemory m_resourceMemory;
    QObject *m_dialogParent = nullptr;
    OperationGate *m_operationGate = nullptr;
    std::array<Route, Msg::CodeMask + 1> m_routes;
    bool m_drainPosted = false;
    bool m_linkFailed = false;
    // Counts connections, so that a step posted for one never runs on the next.
    unsigned m_connectionSerial = 0;
    bool m_reloadDeferred = false;
    // A reload for the module's own view switch is posted.
    bool m_viewReloadPosted = false;
    // A module arrived while an operation ran: it is connected once the operation ended.
    bool m_scanDeferred = false;
    // Scans for a module that restarted (into its loader or its new firmware), unless it
    // is connected again before: it is away for a while and comes back at a new address.
    // Where the bus reports arrivals, its arrival connects it; elsewhere the bus is looked at
    // every few milliseconds until it is back. The rescan is the upper bound of both.
    QTimer *m_rescanTimer = nullptr;
    QTimer *m_returnPoll = nullptr;
    // The bus reports arrivals and departures (watchBus registered).
    bool m_busWatched = false;
    // The port of the module that restarted, whose return the rescan waits for, and the
    // modules listed when it restarted; the port of the connected module.
    QByteArray m_restartedPort;
    std::vector<int> m_keysAtRestart;
    QByteArray m_connectedPort;
    // The connection is ready (connectionChanged(true) went out) and not closed since.
    bool m_ready = false;
    bool m_reloadWhenReady = true;
    // The start waits for the enumeration's values; a module that stops sending them gets
    // the reload once the timer ends.
    bool m_startPending = false;
    QTimer *m_startTimer = nullptr;
    int m_openError = 0;
    UsbBus *m_bus = nullptr;
    std::vector<UsbDevice *> m_devices;
    std::vector<DeviceRow> m_deviceRows; // one per device, same order
    UsbDeviceHandle *m_handle = nullptr;
    int m_connectedKey = -1;
    UsbListener *m_listener = nullptr;
    std::vector<std::unique_ptr<HostEntry>> m_hosts;
    QStringList m_configurationNames;
    int m_selectedHost = -1;
    int m_markedViewHost = -1;
    QString m_editingHeld;
    PresetStore *m_presets = nullptr;
    // Parameter requests sent whose definition has not come, by configuration and
    // parameter. The module answers in order, so a reload's own answer is in once nothing
    // is owed for the parameters it asked for, whoever asked for them before.
    std::unordered_map<uint32_t, int> m_owedDefinitions;
    // A reload found no view selector: its definition, when it comes, runs one more.
    bool m_reloadOnViewSelector = false;
    uint16_t m_firmwareVersion = 0;
    bool m_versionKnown = false; // a version message arrived on this connection
    Versions m_versions;
    FeatureSettings *m_featureSettings = nullptr;
    Diagnostics *m_diagnostics = nullptr;
    FirmwareUpdate *m_firmwareUpdate = nullptr;
};
