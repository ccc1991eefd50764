// The main window's menus: every operation of the program, with the platform's shortcuts.
#include "mainwindow.h"

#include "app/consoledock.h"
#include "app/languagemenu.h"
#include "app/recordaction.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "diagnostics/screendock.h"
#include "editors/edithistory.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "link/recordingbus.h"
#include "link/usbbus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>

// Makes an entry that runs a slot of the dock and notes it in m_moduleActions, the list
// updateActionStates() greys together. The action is returned so that a caller can put it into
// m_viewActions as well.
QAction *MainWindow::addModuleAction(QMenu *menu, const QString &text, void (UsbDock::*slot)(),
                                     const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(text, m_usbDock, slot);
    action->setShortcut(shortcut);
    m_moduleActions.append(action);
    return action;
}

// Needs the docks, the console and the edit history to exist, as the entries connect to them.
// BackgroundMode later finds the File and Device menus by the titles given here.
void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    // The preset and backup entries go into both lists: they need a known view host as well as a
    // ready module.
    m_viewActions << addModuleAction(file, tr("&Load Preset..."), &UsbDock::loadPreset,
                                     QKeySequence::Open)
                  << addModuleAction(file, tr("&Save Preset..."), &UsbDock::savePreset,
                                     QKeySequence::Save);
    file->addSeparator();
    m_viewActions << addModuleAction(file, tr("&Export Backup..."), &UsbDock::saveAll)
                  << addModuleAction(file, tr("&Restore From Backup..."), &UsbDock::loadAll);
    file->addSeparator();
    addModuleAction(file, tr("Save Screen S&napshot..."), &UsbDock::snapshot);
    file->addSeparator();
    // Kept last in the menu: BackgroundMode puts its login entry before the last action. The close
    // event from close() is not spontaneous, so the background mode lets it through instead of
    // hiding the window.
    QAction *quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    addEditMenu();

    QMenu *device = menuBar()->addMenu(tr("&Device"));
    // Not a module action: scanning has to work while no module is ready.
    QAction *scan = device->addAction(tr("&Scan"), m_usbDock, &UsbDock::scan);
    scan->setShortcut(QKeySequence::Refresh);
    m_scanAction = scan;
    addModuleAction(device, tr("&Load Current Fnctn"), &UsbDock::reloadParams);
    addModuleAction(device, tr("Save To &Device"), &UsbDock::cmdPresetSave);
    device->addSeparator();
    addModuleAction(device, tr("&Presets..."), &UsbDock::openPresets);
    addModuleAction(device, tr("&Resources..."), &UsbDock::openResources);
    addModuleAction(device, tr("&Features..."), &UsbDock::openFeatures);
    addModuleAction(device, tr("Load &Info..."), &UsbDock::realtimeInfo);
    device->addSeparator();
    // Kept out of the list too, as its state follows firmwareUpdateAvailable() and not m_ready.
    m_firmwareAction =
        device->addAction(tr("&Update Firmware..."), m_usbDock, &UsbDock::startFirmwareUpdate);
    // Whether an update is on offer depends on the module's version, known only later.
    connect(device, &QMenu::aboutToShow, this, &MainWindow::updateActionStates);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    // An action of our own: the dock's toggle action follows its closable feature, which the
    // console does not have.
    QAction *log = view->addAction(tr("&Log"));
    log->setCheckable(true);
    // isHidden() and not isVisible(), which is false for a dock until the window itself is shown.
    log->setChecked(!console->isHidden());
    connect(log, &QAction::toggled, console, &QWidget::setVisible);
    // The dock itself, not the global: that is cleared while the window's children go.
    ConsoleDock *dock = console;
    connect(console, &QDockWidget::visibilityChanged, log, [log, dock](bool visible) {
        if (!visible && !dock->isHidden()) {
            return; // only tabbed away behind another dock
        }
        // This and the toggled connection call each other, but setChecked() emits toggled on a
        // change alone, so the circle ends.
        log->setChecked(visible);
    });
    m_colorHelperAction = view->addAction(tr("&Color Helper"), this, [this] {
        if (m_hostView) {
            m_hostView->colorsHelper();
        }
    });
    QAction *parameters = m_parametersDock->toggleViewAction();
    parameters->setText(tr("&Parameters"));
    view->addAction(parameters);
    QAction *screen = m_screenDock->toggleViewAction();
    screen->setText(tr("&Screen"));
    view->addAction(screen);
    view->addSeparator();
    new LanguageMenu(view, statusBar(), this);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(tr("&About Meterdeck"), this, &MainWindow::showAbout);
    help->addAction(tr("&Device Access..."), this, &MainWindow::showDeviceAccess);
    // Over a bus that does not record there is nothing to switch, so the entry is left out. The
    // tray menu looks for this RecordAction among the window's children.
    if (auto *recording = dynamic_cast<RecordingBus *>(m_bus)) {
        new RecordAction(help, recording, statusBar(), this);
    }
}

// Undo and Redo take back and make again the program's own edits of parameters, one step
// an edit, with the parameter in the entry's text.
void MainWindow::addEditMenu()
{
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QUndoStack *stack = m_editHistory->stack();
    m_undoAction = edit->addAction(tr("&Undo"), stack, &QUndoStack::undo);
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction = edit->addAction(tr("&Redo"), stack, &QUndoStack::redo);
    // Ctrl+Shift+Z comes first and so is the one the menu shows; the platform's keys follow
    // without repeats. Platform keys Ctrl+Y and Ctrl+Shift+Z give the list Ctrl+Shift+Z, Ctrl+Y.
    QList<QKeySequence> redo{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    for (const QKeySequence &platform : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!redo.contains(platform)) {
            redo << platform;
        }
    }
    m_redoAction->setShortcuts(redo);
    // The stack reports each push, undo and redo here, so texts and states follow without a call
    // from the editors.
    connect(stack, &QUndoStack::indexChanged, this, &MainWindow::updateEditActions);
}

void MainWindow::updateEditActions()
{
    const bool usable = m_ready && !m_usbDock->operationGate()->isWorking();
    const QUndoStack *stack = m_editHistory->stack();
    // A menu reads a single & as the mark of the shortcut letter, so "Bass & Treble" is passed as
    // "Bass && Treble". The status tips take the text unescaped.
    auto escaped = [](QString text) {
        return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    m_undoAction->setText(stack->canUndo() ? tr("&Undo %1").arg(escaped(stack->undoText()))
                                           : tr("&Undo"));
    m_undoAction->setStatusTip(
        stack->canUndo() ? tr("Undo %1 in %2").arg(stack->undoText(), m_editHistory->undoEffect())
                         : QString());
    m_undoAction->setEnabled(usable && stack->canUndo());
    m_redoAction->setText(stack->canRedo() ? tr("&Redo %1").arg(escaped(stack->redoText()))
                                           : tr("&Redo"));
    m_redoAction->setStatusTip(
        stack->canRedo() ? tr("Redo %1 in %2").arg(stack->redoText(), m_editHistory->redoEffect())
                         : QString());
    m_redoAction->setEnabled(usable && stack->canRedo());
}

// Finds an entry by its titles written without &: "View" and "Screen" lead to "&Screen" in
// "&View". Entries inside submenus are not searched, and without a match the result is null.
QAction *MainWindow::menuEntry(const QString &menu, const QString &text) const
{
    for (QAction *top : menuBar()->actions()) {
        if (!top->menu() || top->text().remove(QLatin1Char('&')) != menu) {
            continue;
        }
        for (QAction *action : top->menu()->actions()) {
            if (action->text().remove(QLatin1Char('&')) == text) {
                return action;
            }
        }
    }
    return nullptr;
}

void MainWindow::updateActionStates()
{
    // Greyed while the module is being talked to; behind a question the gate alone refuses.
    const bool free = !m_usbDock->operationGate()->isWorking();
    const bool usable = m_ready && free;
    for (QAction *action : qAsConst(m_moduleActions)) {
        action->setEnabled(usable);
    }
    // Until the view host is known these operations would refuse without a word.
    const bool viewKnown = usable && m_usbDock->activeViewHost() > 0;
    // These are in m_moduleActions too, so this loop has to come second to override the first.
    // With a ready module and view host 0 they end up grey while the other module actions stay
    // enabled.
    for (QAction *action : qAsConst(m_viewActions)) {
        action->setEnabled(viewKnown);
    }
    m_scanAction->setEnabled(free);
    m_firmwareAction->setEnabled(free && m_usbDock->firmwareUpdateAvailable());
    m_colorHelperAction->setEnabled(usable && m_hostView);
    // The Edit entries depend on the gate and on m_ready as well, and the stack's indexChanged
    // does not report those.
    updateEditActions();
}

void MainWindow::showAbout()
{
    // The three texts go into one arg() call, which fills all places at once, so a % sign inside
    // one of them is not taken for a place.
    QString text = tr("Meterdeck %1\nQt %2\n%3")
                       .arg(QStringLiteral("1.12"), QString::fromLatin1(qVersion()),
                            QString::fromStdString(m_bus->versionText()));
    text += QStringLiteral("\n\n") +
            tr("Sets up the Orvane USB display module and the audio visualisations it draws: "
               "its views and colours, presets, images and settings.") +
            QLatin1Char('\n') + tr("No licence has been chosen for Meterdeck yet.");
    // The module's versions once, as the status bar shows them.
    const UsbDock::Versions *versions = m_usbDock->isConnected() ? m_usbDock->versions() : nullptr;
    // The versions can be null for a connected module too; either way the paragraph is left out.
    if (versions) {
        text += QStringLiteral("\n\n") + tr("Orvane: firmware %1, io %2, hardware %3")
                                             .arg(StatusLine::versionText(versions->firmware),
                                                  StatusLine::versionText(versions->io),
                                                  StatusLine::versionText(versions->hardware));
    }
    prompts()->information(this, tr("About Meterdeck"), text, Prompts::Ok, Prompts::NoButton);
}

// The two paths are filled in after tr(), so a translation keeps %1 and %2 and the build decides
// the paths.
void MainWindow::showDeviceAccess()
{
    // Everything needed is in the box: an installed program has no source folder to look in.
    prompts()->information(
        this, tr("Device Access"),
        tr("If the Orvane is not found, or the log says \"Failed to connect. Error: -3\", "
           "Meterdeck may not be allowed to open it.\n\n"
           "On Linux the udev rule %1 gives the user at the seat access to the Orvane. The "
           "package installs it; from the sources, copy packaging/70-orvane.rules to "
           "/etc/udev/rules.d/. Then load it:\n\n"
           "sudo udevadm control --reload-rules && sudo udevadm trigger\n\n"
           "unplug the Orvane, plug it in again and press Scan.\n\n"
           "More in %2.")
            .arg(QStringLiteral(MD_UDEV_RULE_PATH), QStringLiteral(MD_README_PATH)),
        Prompts::Ok, Prompts::NoButton);
}
