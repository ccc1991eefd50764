// The device dock: its widgets follow the module, its slots forward to it.
#include "usbdock.h"
#include "ui_usbdock.h"

#include "core/operationgate.h"
#include "core/qtcompat.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/loadinfodialog.h"
#include "features/features.h"
#include "presets/backup.h"
#include "presets/presetfileoperations.h"
#include "presets/presetsmanager.h"
#include "presets/presetstore.h"
#include "resources/resourcesmanager.h"
#include "ui/progresswindow.h"

#include <QProgressDialog>
#include <QSignalBlocker>

UsbDock::UsbDock(UsbBus *bus, QWidget *parent)
    : QDockWidget(parent)
    , m_ui(new Ui::UsbDock)
{
    m_ui->setupUi(this);
    m_module = new Module(bus, this);
    m_module->setDialogParent(this);
    connect(m_module, &Module::connectionClosed, this, &UsbDock::connectionClosed);
    // Connected before the dock's own connectionChanged, because slots run in the order of their
    // connection: the buttons are up to date when outside listeners hear of the change.
    connect(m_module, &Module::connectionChanged, this, &UsbDock::updateControls);
    connect(m_module, &Module::connectionChanged, this, &UsbDock::connectionChanged);
    connect(m_module, &Module::parameterUpdated, this, &UsbDock::parameterUpdated);
    connect(m_module, &Module::parameterChanged, this, &UsbDock::parameterChanged);
    connect(m_module, &Module::hostSelected, this, &UsbDock::showSelectedHost);
    connect(m_module, &Module::hostSelected, this, &UsbDock::hostSelected);
    connect(m_module, &Module::devicesChanged, this, &UsbDock::showDevices);
    connect(m_module, &Module::configurationsChanged, this, &UsbDock::showConfigurations);
    connect(m_module, &Module::firmwareProgress, this, &UsbDock::showFirmwareProgress);
    connect(m_module, &Module::firmwareProgressEnded, this, &UsbDock::endFirmwareProgress);
    connect(m_module->operationGate(), &OperationGate::busyChanged, this, &UsbDock::updateControls);
    // The controls depend on isWorking(), which tells work from a question to the user, so a
    // change of turn must refresh them as well as busyChanged.
    connect(WhoseTurn::instance(), &WhoseTurn::turnChanged, this, &UsbDock::updateControls);

    connect(m_ui->scanButton, &QPushButton::clicked, this, &UsbDock::scan);
    connect(m_ui->reloadButton, &QPushButton::clicked, this, &UsbDock::reloadParams);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &UsbDock::cmdPresetSave);
    // activated comes only from a choice by the user. A signal for every index change would also
    // fire while showDevices() refills the box, and open a module unasked.
    connect(m_ui->devicesBox, QOverload<int>::of(&QComboBox::activated), this, &UsbDock::openUsb);
    // Unlike activated, currentRowChanged also fires when code sets the row, so the methods that
    // change this list block its signals first.
    connect(m_ui->configurationList, &QListWidget::currentRowChanged, m_module,
            &Module::selectHost);

    updateControls();
    m_ui->label->hide();
    m_ui->configurationList->hide();
    // Started last, so that whatever the module reports from here on finds its slots connected and
    // the widgets made.
    m_module->start();
}

UsbDock::~UsbDock()
{
    // The module lets the connection go while the dock and its widgets still listen.
    delete m_module;
    m_module = nullptr;
    // Freed after the module, whose last signals can still run slots that reach the widgets
    // through m_ui.
    delete m_ui;
}

void UsbDock::updateControls()
{
    // Greyed while the module is being talked to; behind a question the gate alone refuses.
    const bool free = !m_module->operationGate()->isWorking();
    // Reloading and saving need a module that is ready; scanning and choosing one must work
    // without it.
    const bool ready = m_module->isReady();
    m_ui->scanButton->setEnabled(free);
    m_ui->devicesBox->setEnabled(free);
    m_ui->reloadButton->setEnabled(ready && free);
    m_ui->saveButton->setEnabled(ready && free);
}

void UsbDock::showDevices()
{
    QComboBox *box = m_ui->devicesBox;
    box->clear();
    // The items keep the order of deviceRows(), since openUsb() hands the module nothing but the
    // index.
    for (const Module::DeviceRow &row : m_module->deviceRows()) {
        box->addItem(QIcon(), row.label, row.key);
    }
    const int connected = m_module->connectedRow();
    // With -1 no row is connected, and the box stays on the first item, which Qt selects when an
    // empty box is filled.
    if (connected != -1) {
        box->setCurrentIndex(connected);
    }
}

void UsbDock::showConfigurations()
{
    QListWidget *list = m_ui->configurationList;
    // Adding rows, removing them and setting the current one would otherwise each call the
    // module's selectHost() with a passing row.
    const QSignalBlocker blocker(list);
    const QStringList &names = m_module->configurationNames();
    // The list is fitted to the number of names instead of being cleared, so remaining items are
    // reused. With 5 items and 3 names, rows 4 and 3 go. takeItem() passes ownership to the
    // caller, hence the delete.
    while (list->count() > names.size()) {
        delete list->takeItem(list->count() - 1);
    }
    while (list->count() < names.size()) {
        list->addItem(QString());
    }
    const int active = m_module->markedViewHost();
    for (int row = 0; row < names.size(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setText(names[row]);
        // A negative value marks no view host, and the fonts then stay as they are. With 2, rows 0
        // and 2 become heavy and the others return to the default font, which clears an earlier
        // mark.
        if (active >= 0) {
            const bool marked = row == 0 || row == active;
            // The heaviest weight Qt offers marks the global and the active view host.
            item->setFont(marked ? QFont(QString(), 10, QtCompat::HeaviestFontWeight, false)
                                 : QFont());
        }
    }
    list->setCurrentRow(m_module->selectedHost());
}

void UsbDock::showSelectedHost(int host)
{
    // The selection comes from the module here; unblocked, it would go straight back to
    // selectHost().
    const QSignalBlocker blocker(m_ui->configurationList);
    m_ui->configurationList->setCurrentRow(host);
}

void UsbDock::showFirmwareProgress(int value, int maximum)
{
    // The first report creates the dialog, and only that report's maximum is used. The QPointer
    // turns null when the dialog is deleted, so a later update gets a new one.
    if (!m_firmwareProgress) {
        // A null text for the cancel button means that the dialog has none.
        m_firmwareProgress =
            new QProgressDialog(tr("Update firmware"), QString(), 0, maximum, this);
        // Shows the dialog without Qt's usual delay of some seconds.
        m_firmwareProgress->setMinimumDuration(0);
        m_firmwareProgress->setWindowModality(Qt::WindowModal);
    }
    // For a modal dialog setValue() also processes events, so other slots may run before it
    // returns.
    m_firmwareProgress->setValue(value);
}

void UsbDock::endFirmwareProgress()
{
    // May come without any progress before it: deleting a null pointer does nothing.
    delete m_firmwareProgress;
}

void UsbDock::scan()
{
    m_module->scan();
}

void UsbDock::openFeatures()
{
    Features::run(m_module);
}

void UsbDock::openResources()
{
    ResourcesManager::run(m_module);
}

void UsbDock::openPresets()
{
    PresetsManager::run(m_module);
}

void UsbDock::openUsb(int index)
{
    m_module->openUsb(index);
}

void UsbDock::closeUsb()
{
    m_module->closeUsb();
}

void UsbDock::newData()
{
    m_module->newData();
}

void UsbDock::cmdParSet(int host, int par)
{
    m_module->cmdParSet(host, par);
}

void UsbDock::cmdPresetSave()
{
    m_module->cmdPresetSave();
}

void UsbDock::snapshot()
{
    m_module->diagnostics()->snapshot();
}

void UsbDock::cmdRealtimeLoad()
{
    m_module->diagnostics()->requestLoadInfo();
}

void UsbDock::realtimeInfo()
{
    LoadInfoDialog::run(m_module);
}

void UsbDock::reloadParams()
{
    m_module->reloadParams();
}

void UsbDock::updateSelectedHosts()
{
    m_module->updateSelectedHosts();
}

void UsbDock::loadPreset()
{
    PresetFileOperations(m_module).load().tell(m_module->dialogParent());
}

void UsbDock::savePreset()
{
    PresetFileOperations(m_module).save().tell(m_module->dialogParent());
}

void UsbDock::loadAll()
{
    // Declared before the Backup that holds its address, so it is destroyed after it.
    ProgressWindow progress(tr("Resources update..."), this);
    Backup restore(m_module, &progress);
    restore.loadAll();
    // An incomplete load counts too, as it may have replaced settings; with other outcomes the
    // title keeps its name.
    if (restore.outcome() == Backup::Outcome::Complete ||
        restore.outcome() == Backup::Outcome::Incomplete) {
        // The module holds the backup's settings now, which have no one name.
        m_module->presetStore()->showInTitle(QString());
    }
}

void UsbDock::saveAll()
{
    ProgressWindow progress(tr("Resources update..."), this);
    Backup(m_module, &progress).saveAll();
}
