#pragma once

#include <QObject>
#include <QString>

class AutomationEngine;
class MainWindow;
class PresetLoader;
class QAction;
class QCommandLineOption;
class QMenu;
class QSystemTrayIcon;

// The program without its window: it keeps the module and shows an icon in the desktop's
// tray, whose menu loads a preset slot, shows the window, records the USB traffic and ends
// the program. Where the desktop has no tray, the program says so once in the log and keeps
// running. While the background mode is on, closing the window hides it (a setting), and
// only Quit ends the program.
class BackgroundMode : public QObject
{
    Q_OBJECT

public:
    // The program's settings (QSettings) hold whether closing the window hides it.
    static constexpr const char *HideOnCloseKey = "background/hideOnClose";
    static constexpr const char *ToldHiddenKey = "background/toldHidden";

    // The demo names its own autostart entry.
    BackgroundMode(MainWindow *window, PresetLoader *loader, AutomationEngine *engine, bool demo);

    // The programs' option --background.
    static QCommandLineOption option();
    // Gives the window of a program its loader and background mode, and shows it unless the
    // program starts in the background.
    static BackgroundMode *begin(MainWindow *window, bool background, bool demo);

    // Turns the background mode on: the window stays hidden until asked for.
    void start();
    bool isOn() const { return m_on; }
    // The tray's menu (it is there with or without a tray); null before start().
    QMenu *menu() const { return m_menu; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QAction *hideOnCloseAction() const { return m_hideOnClose; }
    // "Start at Login", in the tray menu and the window's File menu.
    QAction *startAtLoginAction() const { return m_startAtLogin; }
    // "Automation...", in the tray menu and the window's Device menu.
    QAction *automationAction() const { return m_automation; }
    // What the tray icon's tooltip says.
    QString toolTip() const;
    // Shows the window and brings it to the front.
    void showWindow();
    // Ends the program, through the window's close (which asks while an operation runs).
    void quit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void addToWindowMenus();
    void setStartAtLogin(bool on);
    void fillPresetMenu();
    void updateToolTip();

    MainWindow *m_window = nullptr;
    PresetLoader *m_loader = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_presetMenu = nullptr;
    QAction *m_hideOnClose = nullptr;
    QAction *m_startAtLogin = nullptr;
    QAction *m_automation = nullptr;
    AutomationEngine *m_engine = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QString m_preset;
    bool m_on = false;
    bool m_demo = false;
};
