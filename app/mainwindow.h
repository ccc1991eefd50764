#pragma once

#include <QList>
#include <QMainWindow>
#include <QVector>

class EditHistory;
class HostViewForm;
class ParametersDock;
class QAction;
class QCloseEvent;
class QKeySequence;
class QMenu;
class StatusLine;
class QScrollArea;
class ScreenDock;
class UsbBus;
class UsbDock;

namespace Ui
{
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
    ParametersDock *parametersDock() const { return m_parametersDock; }
    ScreenDock *screenDock() const { return m_screenDock; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QAction *restoreAction() const { return m_restoreAction; }
    QAction *exportAction() const { return m_exportAction; }
    StatusLine *statusLine() const { return m_statusLine; }
    EditHistory *editHistory() const { return m_editHistory; }
    // The entry of the menu bar with that menu title and text (access keys left out).
    QAction *menuEntry(const QString &menu, const QString &text) const;

Q_SIGNALS:
    // The window accepted its close: the program ends with it.
    void closing();

public Q_SLOTS:
    void displayHostView(int host_id);
    void hideHostView();
    void enableActions(bool en);

protected:
    // Quitting under an operation would end the event loops its waits run: the user is
    // asked, and the window closes once the operation has ended.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepRoomForEditors();
    void closeOnceFree(bool busy);
    void followShownSettings();
    void showNamed(const QString &name);
    void markModified();
    // Menus (app/mainmenus.cpp).
    void buildMenus();
    QAction *addModuleAction(QMenu *menu, const QString &text, void (UsbDock::*slot)(),
                             const QKeySequence &shortcut = {});
    // Entries that need a ready module, and no operation running, to start anything; the
    // view entries also the view host, known once the global host's view selector is.
    void updateActionStates();
    void addEditMenu();
    void updateEditActions();
    void showAbout();
    void showDeviceAccess();
    void restoreLayout();
    void saveLayout();
    void fitIntoScreen();
    void addParametersDock();
    void addScreenDock();
    void makeRoomForScreen();
    void placeFloatingScreen();
    void revealColourEditor(int host, int par);

    Ui::MainWindow *m_ui = nullptr;
    UsbBus *m_bus = nullptr;
    UsbDock *m_usbDock = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    HostViewForm *m_hostView = nullptr;
    ParametersDock *m_parametersDock = nullptr;
    ScreenDock *m_screenDock = nullptr;
    QAction *m_restoreAction = nullptr;
    QAction *m_exportAction = nullptr;
    QVector<QAction *> m_moduleActions;
    // Of those, the ones that also need the view host: preset files, backup and restore.
    QVector<QAction *> m_viewActions;
    QAction *m_scanAction = nullptr;
    QAction *m_firmwareAction = nullptr;
    QAction *m_colorHelperAction = nullptr;
    EditHistory *m_editHistory = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    StatusLine *m_statusLine = nullptr;
    bool m_ready = false;
    bool m_closeWhenFree = false;
};
