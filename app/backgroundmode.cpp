/*
 * Adds the login-start and automation entries to the window's menus, and in a background start
 * puts a tray menu and icon around the hidden window. begin() builds the loader, the engine and
 * the mode, then calls start() or shows the window. The module's connection and preset signals
 * lead to updateToolTip(), which refreshes the preset submenu along with the tip. In background
 * mode a close goes through eventFilter(), which tells the user's close button from the program's
 * own close().
 */
#include "app/backgroundmode.h"

#include "app/mainwindow.h"
#include "app/recordaction.h"
#include "app/statusline.h"
#include "app/usbdock.h"
#include "automation/automationclock.h"
#include "automation/automationdialog.h"
#include "automation/automationengine.h"
#include "automation/autostartentry.h"
#include "automation/presetloader.h"
#include "automation/sleepwatcher.h"
#include "core/log.h"
#include "core/prompts.h"
#include "device/module.h"
#include "presets/presetstore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCommandLineOption>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QSystemTrayIcon>

namespace
{

// The tray's picture: three meter bars on the module's dark screen.
QIcon trayPicture()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("meterdeck"));
    if (!themed.isNull()) {
        return themed;
    }
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x20, 0x24, 0x2c));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 4, 30, 24), 4, 4);
    // The bars stand on y = 24, are 5 wide and start 8 apart. The second has i = 1 and height 18,
    // so it starts at x = 14, y = 6, with hue 120 - 50 = 70.
    const int heights[] = {10, 18, 14};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(QColor::fromHsv(120 - 50 * i, 200, 240));
        painter.drawRect(QRectF(6 + 8 * i, 24 - heights[i], 5, heights[i]));
    }
    return QIcon(picture);
}

} // namespace

BackgroundMode::BackgroundMode(MainWindow *window, PresetLoader *loader, AutomationEngine *engine,
                               bool demo)
    : QObject(window)
    , m_window(window)
    , m_loader(loader)
    , m_engine(engine)
    , m_demo(demo)
{
    // Start at Login: written only when the user checks it.
    m_startAtLogin = new QAction(tr("Start at Lo&gin"), this);
    m_startAtLogin->setCheckable(true);
    m_startAtLogin->setChecked(AutostartEntry(demo).isOn());
    // triggered() comes from a user's choice and not from setChecked(), so setStartAtLogin() can
    // put the tick right without calling itself.
    connect(m_startAtLogin, &QAction::triggered, this, &BackgroundMode::setStartAtLogin);
    m_automation = new QAction(tr("&Automation..."), this);
    connect(m_automation, &QAction::triggered, this,
            [this] { AutomationDialog::run(m_window->usbDock()->module(), m_engine, m_window); });
    addToWindowMenus();
    // What ran without the user at the window's controls is said in its status line.
    connect(m_loader, &PresetLoader::ran, m_window, [this](const QString &text) {
        m_window->statusBar()->showMessage(text, StatusLine::ErrorShownMs);
    });
}

QCommandLineOption BackgroundMode::option()
{
    return QCommandLineOption(
        QStringLiteral("background"),
        tr("Start without a window: keep the module, with an icon in the tray."));
}

BackgroundMode *BackgroundMode::begin(MainWindow *window, bool background, bool demo)
{
    Module *module = window->usbDock()->module();
    auto *loader = new PresetLoader(module, window);
    auto *engine =
        new AutomationEngine(module, loader, AutomationRules::ofProgram(demo),
                             new AutomationClock(window), new SleepWatcher(window), window);
    auto *mode = new BackgroundMode(window, loader, engine, demo);
    if (background) {
        mode->start();
    } else {
        window->show();
    }
    return mode;
}

// Start at Login before the File menu's Quit, Automation... at the end of the Device menu.
void BackgroundMode::addToWindowMenus()
{
    // Looked up in MainWindow's translation context, so the titles equal what buildMenus() got
    // from tr(). A title changed there and not here leaves the actions out of the menu without any
    // message.
    const QString file = QCoreApplication::translate("MainWindow", "&File");
    const QString device = QCoreApplication::translate("MainWindow", "&Device");
    for (QAction *entry : m_window->menuBar()->actions()) {
        QMenu *menu = entry->menu();
        if (menu && entry->text() == file) {
            // The last action is Quit as long as buildMenus() adds it last. In an empty menu the
            // index is -1, value() gives null and insertAction() appends.
            menu->insertAction(menu->actions().value(menu->actions().size() - 1), m_startAtLogin);
        } else if (menu && entry->text() == device) {
            menu->addSeparator();
            menu->addAction(m_automation);
        }
    }
}

void BackgroundMode::start()
{
    m_on = true;
    // Hidden, the window is no reason to end; Quit is.
    qApp->setQuitOnLastWindowClosed(false);
    m_window->installEventFilter(this);
    // With quitting on the last closed window turned off, the window's closing signal has to end
    // the event loop.
    connect(m_window, &MainWindow::closing, this, [] { QCoreApplication::quit(); });
    Module *module = m_window->usbDock()->module();
    connect(module, &Module::connectionChanged, this, &BackgroundMode::updateToolTip);
    connect(module->presetStore(), &PresetStore::presetNamed, this, [this](const QString &name) {
        m_preset = name;
        updateToolTip();
    });
    // Built before the tray check: menu() serves without a tray too, and eventFilter() reads
    // m_hideOnClose, which is null until here.
    buildMenu();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        appendLine(logText("No system tray on this desktop: Meterdeck runs in the background "
                           "without an icon."));
        return;
    }
    m_tray = new QSystemTrayIcon(trayPicture(), this);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    showWindow();
                }
            });
    updateToolTip();
    m_tray->show();
}

void BackgroundMode::buildMenu()
{
    m_menu = new QMenu(m_window);
    m_presetMenu = m_menu->addMenu(tr("Load &Preset"));
    // The slots the module has now.
    connect(m_presetMenu, &QMenu::aboutToShow, this, &BackgroundMode::fillPresetMenu);
    // Filled once now, as the submenu's enabled state is set there too. A disabled submenu does
    // not open, so aboutToShow alone could not enable it again; updateToolTip() refills it when
    // the connection changes.
    fillPresetMenu();
    m_menu->addAction(tr("&Show Window"), this, &BackgroundMode::showWindow);
    if (auto *record = m_window->findChild<RecordAction *>()) {
        m_menu->addAction(record->action());
    }
    m_menu->addSeparator();
    m_menu->addAction(m_automation);
    m_menu->addAction(m_startAtLogin);
    m_hideOnClose = m_menu->addAction(tr("&Keep Running When the Window Closes"));
    m_hideOnClose->setCheckable(true);
    m_hideOnClose->setChecked(QSettings().value(QLatin1String(HideOnCloseKey), true).toBool());
    // Connected after the saved value is set, so that restoring it does not write it back.
    connect(m_hideOnClose, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(QLatin1String(HideOnCloseKey), on); });
    m_menu->addSeparator();
    m_menu->addAction(tr("&Quit"), this, &BackgroundMode::quit);
}

void BackgroundMode::setStartAtLogin(bool on)
{
    AutostartEntry entry(m_demo);
    QString error;
    if (!(on ? entry.turnOn(&error) : entry.turnOff(&error))) {
        prompts()->warning(m_window, tr("Start at Login"), error, Prompts::Ok, Prompts::NoButton);
    }
    // Read back from the entry, not taken from the argument: after a failure the tick returns to
    // what is really set up.
    m_startAtLogin->setChecked(entry.isOn());
}

void BackgroundMode::fillPresetMenu()
{
    m_presetMenu->clear();
    Module *module = m_window->usbDock()->module();
    // A module that is not ready counts as having no slots, which empties and disables the
    // submenu. Slots are numbered from 1: a count of 3 gives Preset 1 to Preset 3.
    const int count = module->isReady() ? module->presetStore()->slotCount() : 0;
    for (int preset = 1; preset <= count; ++preset) {
        m_presetMenu->addAction(tr("Preset %1").arg(preset), this, [this, preset] {
            m_loader->load(preset, logText("from the tray"));
        });
    }
    m_presetMenu->setEnabled(count > 0);
}

QString BackgroundMode::toolTip() const
{
    const bool connected = m_window->usbDock()->module()->isReady();
    if (!connected) {
        return tr("Meterdeck: no Orvane connected");
    }
    return m_preset.isEmpty() ? tr("Meterdeck: Orvane connected")
                              : tr("Meterdeck: Orvane connected, preset %1").arg(m_preset);
}

void BackgroundMode::updateToolTip()
{
    if (!m_window->usbDock()->module()->isReady()) {
        // Forgotten with the connection, or the next module would be shown with the last one's
        // preset until a new name arrives.
        m_preset.clear();
    }
    fillPresetMenu();
    if (m_tray) {
        m_tray->setToolTip(toolTip());
    }
}

void BackgroundMode::showWindow()
{
    // Takes away the minimised flag alone, so a maximised window comes back maximised.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void BackgroundMode::quit()
{
    // close() sends a close event that is not spontaneous, so eventFilter() lets it pass whatever
    // the setting says; the quit itself comes from the closing signal connected in start().
    m_window->close();
}

// The window's close button hides it while the setting says so; the menus' Quit (not
// spontaneous) ends the program.
bool BackgroundMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::Close || !event->spontaneous() ||
        !m_hideOnClose->isChecked()) {
        return QObject::eventFilter(watched, event);
    }
    // Ignoring the event keeps the window from being closed, and returning true keeps the event
    // from the window's own close handling.
    event->ignore();
    m_window->hide();
    QSettings settings;
    // The flag is kept in the settings, so the user is told once and not again in later runs.
    // Without a tray icon the log line is the only notice.
    if (!settings.value(QLatin1String(ToldHiddenKey), false).toBool()) {
        settings.setValue(QLatin1String(ToldHiddenKey), true);
        const QString text = tr("Meterdeck keeps running in the background; Quit in its tray "
                                "menu ends it.");
        if (m_tray) {
            m_tray->showMessage(tr("Meterdeck"), text);
        }
        appendLine(logText("The window is hidden: Meterdeck keeps running in the background."));
    }
    return true;
}
