/*
 * Shows the module's load in a modal dialog that asks for new figures once a second. The timer
 * triggers a request, Diagnostics turns the answer into a signal, and the dialog writes it into
 * its labels. The watch in Diagnostics lasts exactly as long as the dialog is open.
 */
#include "diagnostics/loadinfodialog.h"

#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "diagnostics/diagnostics.h"
#include "ui/qtprompts.h"
#include "ui/screenfit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
constexpr int LoadPeriodMs = 1000;
} // namespace

LoadInfoDialog::LoadInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    resize(200, 100);
    setWindowTitle(tr("Load info"));
    auto *layout = new QVBoxLayout(this);
    auto *figures = new QFormLayout;
    // Adds one row and returns its value label, which shows "-" until the first answer arrives.
    // The dialog owns the label.
    const auto figure = [this, figures](const char *name, const QString &label) {
        auto *value = new QLabel(QStringLiteral("-"), this);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addRow(label, value);
        return value;
    };
    m_framesPerSecond = figure("framesPerSecondLabel", tr("Frames per second:"));
    m_display = figure("displayLabel", tr("Drawing the display:"));
    m_process = figure("processLabel", tr("Processing the signal:"));
    layout->addLayout(figures);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    keepWithinScreen(this);
}

void LoadInfoDialog::showFigures(int framesPerSecond, double displayPercent, double processPercent)
{
    const auto share = [](double percent) {
        // Diagnostics sends a negative share when the module measured no span, and it is shown as
        // "-".
        return percent < 0 ? QStringLiteral("-") : tr("%1 %").arg(percent, 0, 'f', 1);
    };
    m_framesPerSecond->setText(QString::number(framesPerSecond));
    m_display->setText(share(displayPercent));
    m_process->setText(share(processPercent));
}

// Blocks until the dialog closes, by the user or by the end of the connection. It opens nothing
// without a connection, while an operation holds the gate, or when the load is already watched:
// the watch is a single flag, so closing a second dialog would end it for the first.
void LoadInfoDialog::run(Module *module)
{
    Diagnostics *diagnostics = module->diagnostics();
    if (!module->isConnected() || diagnostics->isLoadWatched() ||
        module->operationGate()->isBusy()) {
        return;
    }
    LoadInfoDialog dialog(windowOf(module->dialogParent()));
    connect(diagnostics, &Diagnostics::loadMeasured, &dialog, &LoadInfoDialog::showFigures);
    connect(module, &Module::connectionClosed, &dialog, &QDialog::reject);
    // The timer goes with the dialog, and with it the requests.
    auto *timer = new QTimer(&dialog);
    connect(timer, &QTimer::timeout, diagnostics, &Diagnostics::requestLoadInfo);
    timer->start(LoadPeriodMs);
    // Sends the first request at once instead of after the timer's first second. The connections
    // above have to exist by then, so that its answer is shown.
    diagnostics->startLoadWatch();
    prompts()->exec(&dialog);
    diagnostics->stopLoadWatch();
}
