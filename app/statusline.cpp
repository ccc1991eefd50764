#include "statusline.h"

#include "app/consoledock.h"
#include "app/usbdock.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "params/effectcatalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

StatusLine::StatusLine(QStatusBar *bar, QScrollArea *editorArea, UsbDock *dock,
                       ConsoleDock *consoleDock, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
    , m_editorArea(editorArea)
    , m_dock(dock)
{
    m_text = new QLabel(bar);
    m_bar->addWidget(m_text, 1);
    m_connection = new QLabel(bar);
    m_bar->addPermanentWidget(m_connection);
    m_busy = new QProgressBar(bar);
    m_busy->setRange(0, 0); // no steps known: it only shows that something runs
    m_busy->setMaximumWidth(120);
    m_busy->hide();
    m_bar->addPermanentWidget(m_busy);
    m_turn = new QLabel(bar);
    m_turn->hide();
    m_bar->addPermanentWidget(m_turn);

    // The hint lies on the editor area's viewport, so the area itself stays empty.
    m_hint = new QLabel(editorArea->viewport());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(editorArea->viewport());
    layout->addWidget(m_hint);

    connect(dock, &UsbDock::connectionChanged, this, &StatusLine::onReady);
    connect(dock, &UsbDock::hostSelected, this, &StatusLine::onHostSelected);
    connect(dock->operationGate(), &OperationGate::busyChanged, this, &StatusLine::onBusy);
    connect(WhoseTurn::instance(), &WhoseTurn::turnChanged, this, &StatusLine::showTurn);
    connect(dock->module(), &Module::firmwareProgress, this, &StatusLine::showUpdating);
    if (consoleDock) {
        consoleDock->addLineObserver([this](const QString &line) { onLine(line); });
    }
    m_previousStatusSink =
        setStatusSink([this](const QString &line) { m_bar->showMessage(line, DoneShownMs); });
    if (dock->isConnected()) {
        setText(tr("Connecting..."));
    } else {
        showNoModule();
    }
}

StatusLine::~StatusLine()
{
    setStatusSink(std::move(m_previousStatusSink));
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
    }
}

QString StatusLine::text() const
{
    return m_text->text();
}

QString StatusLine::connection() const
{
    return m_connection->text();
}

QString StatusLine::hint() const
{
    // isVisibleTo() ignores whether the window itself is shown, so the hint can be read before the
    // window is on screen.
    return m_hint->isVisibleTo(m_editorArea->viewport()) ? m_hint->text() : QString();
}

QString StatusLine::versionText(uint16_t version)
{
    return Module::versionText(version);
}

bool StatusLine::isErrorLine(const QString &line)
{
    static const char *const marks[] = {"Error",   "error",        "Failed",         "failed",
                                        "falied",  "out of range", "Invalid",        "Unknow",
                                        "refused", "timeout",      "did not arrive", "denied"};
    for (const char *mark : marks) {
        if (line.contains(QLatin1String(mark))) {
            return true;
        }
    }
    return false;
}

void StatusLine::setText(const QString &text)
{
    m_text->setText(text);
}

void StatusLine::showNoModule()
{
    // The editor area says what to do; the status bar only where the connection stands.
    setText(tr("Not connected"));
    m_connection->clear();
    m_hint->setText(tr("No module found: plug in the Orvane and press Scan"));
    m_hint->show();
}

void StatusLine::showUpdating()
{
    m_updating = true;
    setText(tr("Updating firmware..."));
    m_hint->hide();
}

void StatusLine::onLine(const QString &line)
{
    // Through an update the module restarts twice, into its loader and out of it: to the
    // user it is one step. Only an update restarts it.
    const bool restarting =
        line == logText("Device disconnected") && m_dock->module()->rescanPending();
    if (restarting || (m_updating && line == logText("Device connected"))) {
        showUpdating();
    } else if (line == logText("Device connected")) {
        setText(tr("Connecting..."));
        m_hint->hide();
    } else if (line == logText("Device disconnected") ||
               (line == logText("Scan complete. No connected device.") && !m_dock->isConnected())) {
        m_updating = false;
        showNoModule();
    }
    if (isErrorLine(line)) {
        m_bar->showMessage(line, ErrorShownMs);
    }
}

void StatusLine::onReady(bool ready)
{
    if (!ready) {
        return; // the disconnect's own line says the rest
    }
    const auto *box = m_dock->findChild<QComboBox *>(QStringLiteral("devicesBox"));
    const QString connected =
        tr("Connected: %1, firmware %2")
            .arg(box ? box->currentText() : QString(), versionText(m_dock->firmwareVersion()));
    m_connection->setText(connected);
    m_hint->hide();
    // Still in the loader, the update goes on; with old firmware it did not take.
    if (m_updating && !m_dock->inUpdateLoader()) {
        m_updating = false;
        if (!Module::isOldFirmware(m_dock->firmwareVersion())) {
            announceLine(
                logText("Firmware updated to %1").arg(versionText(m_dock->firmwareVersion())));
        }
    }
    // The resource memory read again (a dialog's Discard) makes the connection ready again:
    // the view being edited stays on the left.
    const int selected = m_dock->module()->selectedHost();
    if (m_dock->host(selected)) {
        onHostSelected(selected);
    } else {
        setText(connected);
    }
}

void StatusLine::onHostSelected(int host)
{
    const HostEntry *entry = m_dock->host(host);
    if (entry) {
        setText(tr("Editing: %1").arg(effectName(entry->effect)));
    }
}

void StatusLine::onBusy(bool busy)
{
    showTurn();
    // The update holds the gate from its question on: when it is over and the module is
    // still in its loader, the update did not run.
    if (!busy && m_dock->inUpdateLoader()) {
        const QString loader = tr("Module in its update loader: Device > Update Firmware...");
        setText(loader);
        m_hint->setText(loader);
        m_hint->show();
    }
}

// Working while the module is being talked to; an operation that waits behind a question
// or a dialog of the program waits for the user, and says so.
void StatusLine::showTurn()
{
    const OperationGate *gate = m_dock->operationGate();
    const bool working = gate->isWorking();
    m_busy->setVisible(working);
    m_turn->setText(working ? tr("Working...") : tr("Waiting for you"));
    m_turn->setVisible(gate->isBusy());
    if (working != m_busyCursor) {
        m_busyCursor = working;
        if (working) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
}

bool StatusLine::isWorkingShown() const
{
    return m_busy->isVisibleTo(m_bar);
}

QString StatusLine::turnText() const
{
    return m_turn->isVisibleTo(m_bar) ? m_turn->text() : QString();
}
