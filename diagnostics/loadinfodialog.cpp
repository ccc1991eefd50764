#include "diagnostics/loadinfodialog.h"

#include "core/operationgate.h"
#include "core/prompts.h"
#include "device/module.h"
#include "diagnostics/diagnostics.h"
#include "ui/qtprompts.h"
#include "ui/screenfit.h"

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
    m_label = new QLabel(this);
    layout->addWidget(m_label);
    keepWithinScreen(this);
}

void LoadInfoDialog::run(Module *module)
{
    Diagnostics *diagnostics = module->diagnostics();
    if (!module->isConnected() || diagnostics->isLoadWatched() ||
        module->operationGate()->isBusy()) {
        return;
    }
    LoadInfoDialog dialog(windowOf(module->dialogParent()));
    connect(diagnostics, &Diagnostics::loadInfo, dialog.m_label, &QLabel::setText);
    connect(module, &Module::connectionClosed, &dialog, &QDialog::reject);
    // The timer goes with the dialog, and with it the requests.
    auto *timer = new QTimer(&dialog);
    connect(timer, &QTimer::timeout, diagnostics, &Diagnostics::requestLoadInfo);
    timer->start(LoadPeriodMs);
    diagnostics->startLoadWatch();
    prompts()->exec(&dialog);
    diagnostics->stopLoadWatch();
}
