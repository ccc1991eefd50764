#include "presets/presetstore.h"

#include "core/fixedtimers.h"
#include "core/lastusedfolder.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "device/module.h"
#include "presets/presetfile.h"
#include "presets/presetslotlist.h"

#include <QFileInfo>
#include <QTimer>

namespace
{
constexpr int SlotInfoLength = 26;
constexpr int SlotInfoBody = 4;
constexpr int ReplyLength = 4;
// The module has applied the preset by then; the reload reads what it now uses.
constexpr int ReloadAfterLoadMs = 200;
} // namespace

PresetStore::PresetStore(Module *module)
    : QObject(module)
    , m_module(module)
{
    registerRoutes();
    // A module with old firmware never sends its word: nothing of the last one may stay.
    connect(module, &Module::connectionClosed, this, [this] {
        m_presetsWord = 0;
        m_acknowledged = true;
    });
}

void PresetStore::registerRoutes()
{
    m_module->registerRoute(Msg::PresetInfo, SlotInfoLength, [this](Packet &m) { onSlotInfo(m); });
    m_module->registerRoute(Msg::PresetLoaded, ReplyLength, [this](Packet &m) {
        // A bulk operation's load (a backup reads every slot) puts the values back after.
        const bool awaited = !m_acknowledged;
        onReply(Msg::PresetLoaded, m.u16(2));
        if (!awaited) {
            emit valuesReplaced();
        }
        FixedTimers::singleShot(ReloadAfterLoadMs, m_module, [this] { m_module->reloadParams(); });
    });
    m_module->registerRoute(Msg::PresetStored, ReplyLength,
                            [this](Packet &m) { onReply(Msg::PresetStored, m.u16(2)); });
    m_module->registerRoute(Msg::PresetErased, ReplyLength,
                            [this](Packet &m) { onReply(Msg::PresetErased, m.u16(2)); });
}

void PresetStore::announceReplacedValues()
{
    emit valuesReplaced();
}

void PresetStore::setPresetsWord(uint32_t word)
{
    m_presetsWord = word;
    const int announced = int32_t(word) >> 16;
    if (announced > MaxSlots) {
        appendLine(tr("Preset slot count %1 refused: at most %2 are supported")
                       .arg(announced)
                       .arg(MaxSlots));
    }
}

int PresetStore::slotCountOf(uint32_t word)
{
    const int count = int32_t(word) >> 16;
    return count >= 0 && count <= MaxSlots ? count : 0;
}

void PresetStore::setSlotList(PresetSlotList *list)
{
    m_list = list;
}

PresetSlotList *PresetStore::slotList() const
{
    return m_list;
}

void PresetStore::onSlotInfo(const Packet &message)
{
    if (m_list) {
        m_list->updateEntry(message.u16(2),
                            QByteArray(reinterpret_cast<const char *>(message.data) + SlotInfoBody,
                                       message.length - SlotInfoBody));
    }
}

void PresetStore::onReply(uint16_t code, int slot)
{
    if (!m_acknowledged) {
        m_acknowledged = true; // a bulk operation waits for this one; nothing is shown
        return;
    }
    if (!m_list) {
        return;
    }
    // The dialog shows a box for it: never from inside the dispatcher, and only while the
    // list it was asked for is still there.
    const QPointer<PresetSlotList> list = m_list;
    QMetaObject::invokeMethod(
        this,
        [this, list, code, slot] {
            if (list) {
                emit slotReplied(code, slot);
            }
        },
        Qt::QueuedConnection);
}

bool PresetStore::sendAwaited(const Packet &request)
{
    m_acknowledged = false;
    const unsigned serial = m_module->connectionSerial();
    if (!m_module->sendPacket(request)) {
        return false;
    }
    waitUntil([this] { return m_acknowledged || !m_module->isConnected(); }, ReplyWaitMs, 1);
    // A reply that did not come leaves the flag clear, so that it is not shown when it
    // comes late.
    return m_acknowledged && m_module->isConnectedSince(serial);
}

void PresetStore::showInTitle(const QString &name)
{
    emit presetNamed(name);
}

bool PresetStore::hostsReady() const
{
    return m_module->isConnected() && m_module->activeViewHost() > 0;
}

std::unique_ptr<PresetFile> PresetStore::chooseFile(bool saving)
{
    const QString title = saving ? tr("Save Preset") : tr("Load Preset");
    const QString filter = tr("Preset (*.evp)");
    const QString path =
        saving
            ? prompts()->getSaveFileName(m_module->dialogParent(), title, lastUsedFolder(), filter,
                                         QStringLiteral("evp"))
            : prompts()->getOpenFileName(m_module->dialogParent(), title, lastUsedFolder(), filter);
    // The dialog ran the event loop: the module may be gone.
    if (path.isEmpty() || !hostsReady()) {
        return nullptr;
    }
    lastUsedFolder() = QFileInfo(path).path();
    auto file = std::make_unique<PresetFile>(path);
    if (file->open(saving) != PresetFile::Ok) {
        warn(saving ? tr("Save") : tr("Load"), tr("Cannot open file"));
        return nullptr;
    }
    return file;
}

void PresetStore::warn(const QString &title, const QString &text)
{
    prompts()->warning(m_module->dialogParent(), title, text, Prompts::Ok, Prompts::NoButton);
}

int PresetStore::loadPresetFile(QStringList *skipped)
{
    const OperationGuard guard(m_module->operationGate());
    if (!guard || !hostsReady()) {
        return -1;
    }
    const std::unique_ptr<PresetFile> file = chooseFile(false);
    if (!file) {
        return -1;
    }
    if (!file->holdsValuesFor(*m_module)) {
        warn(tr("Load"), tr("%1 is not a preset file").arg(file->fileName()));
        return -1;
    }
    showInTitle(file->fileName());
    file->apply(m_module);
    emit valuesReplaced();
    // Reads back what the module applied and shows the view the file selected.
    m_module->reloadParams();
    if (skipped) {
        *skipped += file->skipped();
    }
    return file->sentCount();
}

void PresetStore::savePresetFile()
{
    const OperationGuard guard(m_module->operationGate());
    if (!guard || !hostsReady()) {
        return;
    }
    m_module->reloadParams();
    const std::unique_ptr<PresetFile> file = chooseFile(true);
    if (!file) {
        return;
    }
    file->store(*m_module);
    if (file->commit() != PresetFile::Ok) {
        warn(tr("Save"), file->errorText());
        return;
    }
    showInTitle(file->fileName());
}
