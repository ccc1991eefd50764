#pragma once

#include "device/module.h"

#include <QDockWidget>
#include <QPointer>

class QProgressDialog;

namespace Ui
{
class UsbDock;
}

// The device dock: the window's face on the connected module. It owns the Module, shows its
// list of modules and its configurations, and forwards each slot to it.
class UsbDock : public QDockWidget
{
    Q_OBJECT

public:
    UsbDock(UsbBus *bus, QWidget *parent = nullptr);
    ~UsbDock() override;

    Module *module() const { return m_module; }

    // The module's state, for the main window and its editors.
    ResourceMemory &resourceMemory() { return m_module->resourceMemory(); }
    int hostCount() const { return m_module->hostCount(); }
    HostEntry *host(int index) const { return m_module->host(index); }
    int activeViewHost() const { return m_module->activeViewHost(); }
    uint16_t firmwareVersion() const { return m_module->firmwareVersion(); }
    using Versions = Module::Versions;
    const Versions *versions() const { return m_module->versions(); }
    QString versionLine() const { return m_module->versionLine(); }
    uint32_t presetsWord() const { return m_module->presetsWord(); }
    PresetStore *presetStore() const { return m_module->presetStore(); }
    UsbListener *listener() const { return m_module->listener(); }
    OperationGate *operationGate() const { return m_module->operationGate(); }
    bool isConnected() const { return m_module->isConnected(); }
    unsigned connectionSerial() const { return m_module->connectionSerial(); }
    bool isConnectedSince(unsigned serial) const { return m_module->isConnectedSince(serial); }
    bool firmwareUpdateAvailable() const { return m_module->firmwareUpdateAvailable(); }
    bool inUpdateLoader() const { return m_module->inUpdateLoader(); }
    void startFirmwareUpdate() { m_module->startFirmwareUpdate(); }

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
    // The dock's buttons and list follow the connection and the operation gate.
    void updateControls();
    // devicesBox and configurationList show what the module reports.
    void showDevices();
    void showConfigurations();
    void showSelectedHost(int host);
    void showFirmwareProgress(int value, int maximum);
    void endFirmwareProgress();

    Ui::UsbDock *m_ui = nullptr;
    Module *m_module = nullptr;
    QPointer<QProgressDialog> m_firmwareProgress;
};
