#pragma once

#include "link/modulelink.h"
#include "link/packet.h"
#include "params/hostentry.h"
#include "resources/resourcememory.h"

#include <QDockWidget>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class Diagnostics;
class FeatureSettings;
class OperationGate;
class PresetStore;
class UsbBus;
class UsbDeviceHandle;
class UsbListener;
struct UsbDevice;
struct UsbHotplugEvent;

namespace Ui {
class UsbDock;
}

// The device dock: owns the connection to the module and everything that talks to it.
class UsbDock : public QDockWidget, public ModuleLink
{
    Q_OBJECT

public:
    UsbDock(UsbBus *bus, QWidget *parent = nullptr);
    ~UsbDock() override;

    // Transport (link/senders.cpp).
    bool sendPacket(const Packet &packet) override;
    void sendFlashData(uint32_t address, const uint8_t *data, int length,
                       int &pendingRecords) override;
    int sendEepromData(uint32_t address, const uint8_t *data, int length) override;
    bool transact(const Packet &request, Packet &reply) override;
    // Reads and discards what the module still has queued; before synchronous exchanges.
    void drainIn();
    bool sendFirmwareChunk(uint16_t offset, const uint8_t *data, int length);
    bool writeFirmwareSector(uint16_t sector);
    void sendResourceReadRequest(uint16_t length, uint32_t address);
    void sendSectorErase(uint32_t address);
    void sendPresetInfoRequest(uint16_t slot);
    void sendPresetLoadRequest(uint16_t slot);
    void sendPresetStoreRequest(uint16_t slot, const QByteArray &name);
    void sendPresetEraseRequest(uint16_t slot);
    void sendParameterRequest(uint16_t configuration, uint16_t parameter);

    // Firmware (protocol/firmware.cpp): an old module or one in its loader can be updated.
    bool firmwareUpdateAvailable() const;
    // The module reports its update loader: nothing but the update works with it.
    bool inUpdateLoader() const;
    void startFirmwareUpdate();

    // Connection (link/connection.cpp).
    void connectionReady();
    bool isConnected() const override { return m_handle != nullptr && !m_linkFailed; }

    // The dispatcher's routing table (protocol/dispatcher.cpp).
    void registerRoute(uint16_t code, int minimumLength, Handler handler) override;

    OperationGate *operationGate() override { return m_operationGate; }
    unsigned connectionSerial() const override { return m_connectionSerial; }
    QWidget *dialogParent() override { return this; }

    // State read by the main window, the editors and the dialogs.
    ResourceMemory &resourceMemory() { return m_resourceMemory; }
    int hostCount() const { return int(m_hosts.size()); }
    HostEntry *host(int index) const
    {
        return index >= 0 && index < hostCount() ? m_hosts[size_t(index)].get() : nullptr;
    }
    int activeViewHost() const;
    uint16_t firmwareVersion() const { return m_firmwareVersion; }
    // The words of this connection's version message as they came; null before it came.
    struct Versions
    {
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

Q_SIGNALS:
    void connectionClosed();
    void connectionChanged(bool connected);
    void parameterUpdated(int host, int par);
    void parameterChanged(int host, int par);
    void hostSelected(int host);

public Q_SLOTS:
    void scan();
    void openFeatures();
    void openResources();
    void openPresets();
    void openUsb(int index);
    void closeUsb();
    void newData();
    void cmdParSet(int host, int par);
    void cmdPresetSave();
    void snapshot();
    void cmdRealtimeLoad();
    void realtimeInfo();
    void reloadParams();
    void updateSelectedHosts();
    void loadPreset();
    void savePreset();
    void loadAll();
    void saveAll();

private:
    // Sends data as records of up to 56 bytes, batched per transfer; returns the records.
    int sendRecords(uint16_t code, uint32_t address, const uint8_t *data, int length,
                    int recordsPerTransfer, const char *errorLine, const char *shortLine);

    // Connection.
    void disconnectDevice();
    void clearDeviceList();
    // Rebuilds devicesBox from the bus without connecting; returns the modules found (or
    // -1 when the bus gave no list) and the row of the connected one, or -1.
    int listDevices(int *matchingRow);
    // The module with that key left the bus: its row goes.
    void forgetDevice(int key);
    // The dock's buttons and list follow the connection and the operation gate.
    void updateControls();
    void explainOpenFailure(int error);
    // Where the bus reports arrivals and departures, the module is connected when it is
    // plugged in and let go when it leaves, without a scan; the scans remain the fallback.
    void watchBus();
    void onHotplug(const UsbHotplugEvent &event);
    void scanForArrival();
    // A read error of the receive thread; one reported before the connection it belonged
    // to closed must not close the next.
    void onListenerError();
    // A transfer failed: later sends do nothing, and the connection closes from the event
    // loop, so that nothing is destroyed under the caller of the send.
    void failLink();
    // Runs the step from the event loop, outside the handler that asks for it, and only if
    // the connection it was asked for is still the one that is open.
    void postToConnection(std::function<void()> step);

    // Dispatcher and its handlers (protocol/dispatcher.cpp, protocol/configurations.cpp).
    struct Route
    {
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
    void followModuleView();
    static uint32_t definitionKey(int configuration, int parameter)
    {
        return uint32_t(uint16_t(configuration)) << 16 | uint16_t(parameter);
    }
    // Waits until the definitions of the host's first count parameters are no longer owed.
    bool waitForParameterReplies(int host, int count);
    // The reload's work, for the steps of an operation that already holds the gate.
    void refreshParameters();

    // Firmware (protocol/firmware.cpp).
    void checkOldFirmware();
    bool askEncoderOrientation();
    void updateFirmware();
    bool sendFirmwareImage(const QByteArray &image);
    void sendRestartRequest();

    ResourceMemory m_resourceMemory;
    Ui::UsbDock *m_ui = nullptr;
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
    // The connection is ready (connectionChanged(true) went out) and not closed since.
    bool m_ready = false;
    UsbBus *m_bus = nullptr;
    std::vector<UsbDevice *> m_devices;
    UsbDeviceHandle *m_handle = nullptr;
    int m_connectedKey = -1;
    UsbListener *m_listener = nullptr;
    std::vector<std::unique_ptr<HostEntry>> m_hosts;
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
    int m_encoderOrientation = -1;
    FeatureSettings *m_featureSettings = nullptr;
    Diagnostics *m_diagnostics = nullptr;
};
