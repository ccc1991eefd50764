#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class ConsoleDock;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStatusBar;
class UsbDock;

// Tells the user where the connection stands: the status bar's permanent text (no module,
// connecting, connected, the view being edited), the last error line of the log for a few
// seconds, a busy indicator while an operation on the module runs, and the same hint as
// the status bar in the empty editor area while no module is connected.
class StatusLine : public QObject
{
    Q_OBJECT

public:
    enum : int { ErrorShownMs = 6000, DoneShownMs = 8000 };

    StatusLine(QStatusBar *bar, QScrollArea *editorArea, UsbDock *dock, ConsoleDock *console,
               QObject *parent);
    ~StatusLine() override;

    // What the status bar says: the state (no module, connecting, the view being edited),
    // the connection on its right, and the hint in the empty editor area.
    QString text() const;
    QString connection() const;
    QString hint() const;
    // The busy indicator is shown; the text beside it ("Working..." or "Waiting for you"),
    // empty while no operation runs.
    bool isWorkingShown() const;
    QString turnText() const;

    // "1.12" for 0x0112: the two bytes of a version word as the module's version line
    // shows them.
    static QString versionText(uint16_t version);
    // Whether a log line reports something that went wrong.
    static bool isErrorLine(const QString &line);

private:
    void setText(const QString &text);
    void onLine(const QString &line);
    void onReady(bool ready);
    void onHostSelected(int host);
    void onBusy(bool busy);
    void showTurn();
    // From the first image sector sent until a module with other firmware is ready.
    void showUpdating();
    void showNoModule();

    QStatusBar *m_bar = nullptr;
    QScrollArea *m_editorArea = nullptr;
    UsbDock *m_dock = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_connection = nullptr;
    QLabel *m_hint = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_turn = nullptr;
    bool m_busyCursor = false;
    bool m_updating = false;
    std::function<void(const QString &)> m_previousStatusSink;
};
