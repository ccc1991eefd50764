#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "app/consoledock.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/screendock.h"
#include "editors/edithistory.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parform.h"
#include "presets/presetstore.h"
#include "ui/screenfit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <algorithm>

MainWindow::MainWindow(UsbBus *bus, QWidget *parent)
    : QMainWindow(parent)
    , m_ui(new Ui::MainWindow)
    , m_bus(bus)
{
    // The order matters: the device dock logs and may connect while it is being built.
    m_ui->setupUi(this);
    m_scrollArea = new QScrollArea(this);
    // The host view takes the area's width and lays its colour tiles out to fit it.
    m_scrollArea->setWidgetResizable(true);
    setCentralWidget(m_scrollArea);

    m_restoreAction = m_ui->toolBar->addAction(tr("Restore From Backup"));
    m_exportAction = m_ui->toolBar->addAction(tr("Export Backup"));
    m_restoreAction->setToolTip(
        tr("Put a backup from a folder into the Orvane: every preset slot and image slot"));
    m_exportAction->setToolTip(tr("Save every preset and image of the Orvane into a folder"));
    m_moduleActions = {m_restoreAction, m_exportAction};
    m_viewActions = m_moduleActions;
    enableActions(false);

    console = new ConsoleDock(this);
    console->hide();
    appendLine(logText("Glintfield ver.%1.%2").arg(1).arg(12));

    m_usbDock = new UsbDock(bus, this);
    connect(m_restoreAction, &QAction::triggered, m_usbDock, &UsbDock::loadAll);
    connect(m_exportAction, &QAction::triggered, m_usbDock, &UsbDock::saveAll);
    connect(m_usbDock, &UsbDock::connectionChanged, this, &MainWindow::enableActions);
    addDockWidget(Qt::LeftDockWidgetArea, m_usbDock);
    m_usbDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    connect(m_usbDock, &UsbDock::connectionClosed, this, &MainWindow::hideHostView);
    connect(m_usbDock, &UsbDock::hostSelected, this, &MainWindow::displayHostView);
    // While an operation makes the module use settings that are not the user's, the editor
    // keeps the user's and takes no edits.
    connect(m_usbDock->module(), &Module::editingHeldChanged, this, [this](const QString &reason) {
        if (m_hostView) {
            m_hostView->setHeld(reason);
        }
    });
    addParametersDock();
    addScreenDock();
    m_editHistory = new EditHistory(m_usbDock->module(), this);
    connect(m_parametersDock, &ParametersDock::parameterEdited, m_editHistory,
            &EditHistory::record);
    connect(m_editHistory, &EditHistory::valueRestored, m_parametersDock,
            &ParametersDock::parameterUpdate);
    followShownSettings();

    // Around what the window is made of: the log on demand, menus, a status line.
    addDockWidget(Qt::BottomDockWidgetArea, console);
    console->hide();
    buildMenus();
    m_statusLine = new StatusLine(statusBar(), m_scrollArea, m_usbDock, console, this);
    connect(m_usbDock->operationGate(), &OperationGate::busyChanged, this,
            &MainWindow::updateActionStates);
    connect(WhoseTurn::instance(), &WhoseTurn::turnChanged, this, &MainWindow::updateActionStates);
    connect(m_usbDock->operationGate(), &OperationGate::busyChanged, this,
            &MainWindow::closeOnceFree);
    connect(m_usbDock, &UsbDock::hostSelected, this, &MainWindow::updateActionStates);
    connect(m_usbDock, &UsbDock::connectionClosed, this, &MainWindow::updateActionStates);
    // The view selector's definition and value decide the view host.
    const auto followViewSelector = [this](int host, int par) {
        if (host == 0 && par == 0) {
            updateActionStates();
        }
    };
    connect(m_usbDock, &UsbDock::parameterUpdated, this, followViewSelector);
    connect(m_usbDock, &UsbDock::parameterChanged, this, followViewSelector);
    updateActionStates();
    restoreLayout();
    fitIntoScreen();
}

MainWindow::~MainWindow()
{
    saveLayout();
    hideHostView();
    delete m_ui;
    // The dock goes with the other children; the console pointer must not outlive it.
    delete m_usbDock;
    m_usbDock = nullptr;
    console = nullptr;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_usbDock->operationGate()->isBusy()) {
        QMainWindow::closeEvent(event);
        emit closing();
        return;
    }
    event->ignore();
    if (m_closeWhenFree) {
        return; // asked already: the window closes when the operation is over
    }
    const auto answer = prompts()->question(
        this, tr("Quit"),
        tr("An operation on the Orvane is still running. Quit once it has ended?"),
        Prompts::Yes | Prompts::No, Prompts::No);
    m_closeWhenFree = answer == Prompts::Yes;
}

// The title names the preset or file the module's settings came from, marked once the user
// changed a value; a restore or another connection brings settings of no name.
void MainWindow::followShownSettings()
{
    setWindowTitle(tr("Meterdeck") + QStringLiteral("[*]"));
    connect(m_usbDock->presetStore(), &PresetStore::presetNamed, this, &MainWindow::showNamed);
    connect(m_parametersDock, &ParametersDock::parameterEdited, this, &MainWindow::markModified);
    connect(m_editHistory, &EditHistory::valueRestored, this, &MainWindow::markModified);
    // Every new connection closes the last one first.
    connect(m_usbDock, &UsbDock::connectionClosed, this, [this] { showNamed(QString()); });
}

void MainWindow::showNamed(const QString &name)
{
    setWindowTitle(name.isEmpty() ? tr("Meterdeck") + QStringLiteral("[*]")
                                  : tr("Meterdeck - %1").arg(name) + QStringLiteral("[*]"));
    setWindowModified(false);
}

void MainWindow::markModified()
{
    setWindowModified(true);
}

void MainWindow::closeOnceFree(bool busy)
{
    // From the event loop: the gate is freed inside the operation's last step.
    if (!busy && m_closeWhenFree) {
        QTimer::singleShot(0, this, [this] {
            if (!m_usbDock->operationGate()->isBusy()) {
                m_closeWhenFree = false;
                close();
            }
        });
    }
}

void MainWindow::displayHostView(int host_id)
{
    hideHostView();
    HostEntry *host = m_usbDock->host(host_id);
    if (!host) {
        return;
    }
    m_hostView = new HostViewForm(this, host_id, host);
    connect(m_usbDock, &UsbDock::parameterUpdated, m_hostView, &HostViewForm::parameterUpdate);
    connect(m_usbDock, &UsbDock::parameterChanged, m_hostView, &HostViewForm::parameterUpdate);
    connect(m_hostView, &HostViewForm::parameterChanged, m_usbDock, &UsbDock::cmdParSet);
    connect(m_hostView, &HostViewForm::parameterEdited, m_editHistory, &EditHistory::record);
    connect(m_hostView, &HostViewForm::parameterEdited, this, &MainWindow::markModified);
    connect(m_editHistory, &EditHistory::valueRestored, m_hostView, &HostViewForm::parameterUpdate);
    // The parameters dock shows the colours too; edits here reach it only this way.
    connect(m_hostView, &HostViewForm::parameterChanged, m_parametersDock,
            &ParametersDock::parameterUpdate);
    m_hostView->setHeld(m_usbDock->module()->editingHeld());
    m_scrollArea->setWidget(m_hostView);
    m_hostView->installEventFilter(this);
    keepRoomForEditors();
}

// The editors are laid out again as they come and go: the room they need may change.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hostView && event->type() == QEvent::LayoutRequest) {
        keepRoomForEditors();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The docks give up room before the colour tiles would be narrower than they can be: a
// sideways scroll bar would hide the right ends of their sliders.
void MainWindow::keepRoomForEditors()
{
    const int room = m_hostView
                         ? m_hostView->minimumSizeHint().width() + 2 * m_scrollArea->frameWidth() +
                               m_scrollArea->verticalScrollBar()->sizeHint().width()
                         : 0;
    m_scrollArea->setMinimumWidth(room);
}

void MainWindow::hideHostView()
{
    if (m_hostView) {
        m_scrollArea->takeWidget();
        delete m_hostView;
        m_hostView = nullptr;
        // The area keeps the ranges of the editor it held: it has nothing to scroll now.
        m_scrollArea->verticalScrollBar()->setRange(0, 0);
        m_scrollArea->horizontalScrollBar()->setRange(0, 0);
        keepRoomForEditors();
    }
}

void MainWindow::addParametersDock()
{
    m_parametersDock = new ParametersDock(m_usbDock->module(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_parametersDock);
    // Wide enough for a name, a slider and a spin box side by side.
    resizeDocks({m_parametersDock}, {320}, Qt::Horizontal);
    connect(m_parametersDock, &ParametersDock::colourEditorRequested, this,
            &MainWindow::revealColourEditor);
}

// The module's screen, live; closed until the user opens it (View > Screen).
void MainWindow::addScreenDock()
{
    m_screenDock = new ScreenDock(m_usbDock->module()->diagnostics()->screenStream(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_screenDock);
    m_screenDock->hide();
    // Opened from the menu, it takes the room its picture needs, where the window has it.
    connect(m_screenDock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
        if (shown) {
            // Once the dock is laid out: the window resizes only docks it shows.
            QTimer::singleShot(0, this, &MainWindow::makeRoomForScreen);
        }
    });
    // A larger zoom, or a dock floated, takes room for the picture again.
    const auto again = [this] { QTimer::singleShot(0, this, &MainWindow::makeRoomForScreen); };
    connect(m_screenDock, &ScreenDock::zoomChanged, this, again);
    connect(m_screenDock, &QDockWidget::topLevelChanged, this, again);
}

void MainWindow::makeRoomForScreen()
{
    if (m_screenDock->isVisible() && m_screenDock->isFloating()) {
        placeFloatingScreen();
        return;
    }
    if (m_screenDock->isVisible()) {
        const QSize wanted = m_screenDock->roomForFrame();
        resizeDocks({m_screenDock}, {wanted.height()}, Qt::Vertical);
        resizeDocks({m_screenDock}, {std::max(wanted.width(), m_screenDock->width())},
                    Qt::Horizontal);
    }
}

// A floated screen opens with room for its picture, within the screen and below the
// window's toolbar, where it hides none of the window's actions.
void MainWindow::placeFloatingScreen()
{
    const QRect toolBar(m_ui->toolBar->mapToGlobal(QPoint()), m_ui->toolBar->size());
    QRect room = screen()->availableGeometry();
    room.setTop(std::max(room.top(), toolBar.bottom() + 1));
    // The window frame around the dock takes its share of the room.
    const QSize frame = m_screenDock->frameGeometry().size() - m_screenDock->size();
    m_screenDock->resize(m_screenDock->roomForFrame()
                             .expandedTo(m_screenDock->size())
                             .boundedTo(room.size() - frame));
    const QRect placed = m_screenDock->frameGeometry();
    const int x =
        std::clamp(placed.x(), room.left(), std::max(room.left(), room.right() - placed.width()));
    const int y =
        std::clamp(placed.y(), room.top(), std::max(room.top(), room.bottom() - placed.height()));
    m_screenDock->move(x, y);
}

// Colours are edited in the host view: scroll to the colour's editor and put the keyboard
// on its first control.
void MainWindow::revealColourEditor(int host, int par)
{
    ParForm *editor =
        m_hostView && m_hostView->hostIndex() == host ? m_hostView->editors().value(par) : nullptr;
    if (!editor) {
        return;
    }
    m_scrollArea->ensureWidgetVisible(editor);
    for (QWidget *next = editor->nextInFocusChain(); editor->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainWindow::enableActions(bool en)
{
    m_ready = en;
    if (!m_usbDock) {
        // Only the backup actions exist before the dock does.
        for (QAction *action : qAsConst(m_moduleActions)) {
            action->setEnabled(en);
        }
        return;
    }
    updateActionStates();
}

// The layout is kept between runs only by the program itself, which names its settings;
// a window made without that name (as in the tests) leaves no trace.
void MainWindow::restoreLayout()
{
    if (QCoreApplication::organizationName().isEmpty()) {
        return;
    }
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    console->hide(); // the log opens on demand, whatever it was at the last close
    const QString folder = settings.value(QStringLiteral("files/lastUsedFolder")).toString();
    if (!folder.isEmpty() && QDir(folder).exists()) {
        lastUsedFolder() = folder;
    }
}

// The default size is in device-independent pixels: at a scale factor of 2 it is larger than
// many screens, and a layout saved on a larger screen can be too. The window opens within
// the screen's free area, where its status bar and docks can be reached.
void MainWindow::fitIntoScreen()
{
    keepWithinScreen(this);
}

void MainWindow::saveLayout()
{
    if (QCoreApplication::organizationName().isEmpty()) {
        return;
    }
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    settings.setValue(QStringLiteral("files/lastUsedFolder"), lastUsedFolder());
}
