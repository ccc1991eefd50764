#include "automation/presetloader.h"

#include "core/log.h"
#include "core/operationgate.h"
#include "device/module.h"
#include "link/requests.h"
#include "presets/presetstore.h"

#include <QTimer>

PresetLoader::PresetLoader(Module *module, QObject *parent)
    : QObject(parent)
    , m_module(module)
{
    // A job waits for the end of the operation that runs, or for the module to be ready.
    connect(module->operationGate(), &OperationGate::busyChanged, this, [this](bool busy) {
        if (!busy) {
            post();
        }
    });
    connect(module, &Module::connectionChanged, this, [this](bool connected) {
        if (connected) {
            post();
        }
    });
}

void PresetLoader::load(int preset, const QString &cause)
{
    run(QStringLiteral("load %1").arg(cause),
        [this, preset, cause] { return loadNow(preset, cause); });
}

void PresetLoader::run(const QString &key, std::function<QString()> step)
{
    for (Job &job : m_jobs) {
        if (job.key == key) {
            job.step = std::move(step);
            return;
        }
    }
    m_jobs.append({key, std::move(step)});
    post();
}

// From the event loop: the gate is freed inside the operation's last step, and the
// connection becomes ready inside the handler of a message.
void PresetLoader::post()
{
    if (m_posted || m_jobs.isEmpty()) {
        return;
    }
    m_posted = true;
    QTimer::singleShot(0, this, &PresetLoader::runNext);
}

void PresetLoader::runNext()
{
    m_posted = false;
    if (m_jobs.isEmpty() || !m_module->isReady() || m_module->operationGate()->isBusy()) {
        return; // the gate's end or the connection posts again
    }
    const Job job = m_jobs.takeFirst();
    const QString line = job.step();
    if (!line.isEmpty()) {
        appendLine(line);
        emit ran(line);
    }
    post();
}

QString PresetLoader::loadNow(int preset, const QString &cause)
{
    PresetStore *store = m_module->presetStore();
    const int count = store->slotCount();
    if (preset < 1 || preset > count) {
        return logText("Preset %1 not loaded (%2): the Orvane has %3 preset slots")
            .arg(preset)
            .arg(cause)
            .arg(count);
    }
    const OperationGuard guard(m_module->operationGate());
    if (!guard) {
        return logText("Preset %1 not loaded (%2): an operation runs").arg(preset).arg(cause);
    }
    if (!store->sendAwaited(Requests::presetSlot(Msg::PresetLoad, uint16_t(preset - 1)))) {
        return logText("Preset %1 not loaded (%2): the Orvane did not confirm it")
            .arg(preset)
            .arg(cause);
    }
    return logText("Preset %1 loaded: %2").arg(preset).arg(cause);
}
