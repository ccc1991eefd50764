#pragma once

#include <QMainWindow>

class HostViewForm;
class QAction;
class QScrollArea;
class UsbBus;
class UsbDock;

namespace Ui {
class MainWindow;
}

// The one top-level window: the toolbar, the device dock on the left and the editor of
// one host in the middle. It only wires the dock to its own slots.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(UsbBus *bus, QWidget *parent = nullptr);
    ~MainWindow() override;

    UsbDock *usbDock() const { return m_usbDock; }
    HostViewForm *hostView() const { return m_hostView; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QAction *restoreAction() const { return m_restoreAction; }
    QAction *exportAction() const { return m_exportAction; }

public Q_SLOTS:
    void displayHostView(int host_id);
    void hideHostView();
    void enableActions(bool en);

private:
    // The preset entries, after the backup actions; enabled with them.
    void addPresetActions();

    Ui::MainWindow *m_ui = nullptr;
    UsbDock *m_usbDock = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    HostViewForm *m_hostView = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_exportAction = nullptr;
    // Every entry that starts an operation on the module: enabled while a module is ready
    // and no operation runs.
    QList<QAction *> m_moduleActions;
    bool m_moduleReady = false;
};
