// Keeping the host list in step with the module's configurations and parameters.
#include "device/module.h"

#include "core/fixedtimers.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "params/effectcatalogue.h"
#include "params/parenum.h"

#include <QDebug>
#include <QTimer>

namespace
{
constexpr int DefinitionPayload = 8;
constexpr int ValuePayload = 6;
constexpr int ReloadWaitMs = 500;
// The module runs one host per view and a global one, and the largest effect has 63
// parameters; these bounds leave room for far more while a module announcing absurd
// numbers cannot take the program's memory.
constexpr int MaxConfigurations = 64;
constexpr int MaxParametersPerHost = 256;
} // namespace

int Module::activeViewHost() const
{
    const HostEntry *global = host(0);
    const auto *viewMode = global ? dynamic_cast<const ParEnum *>(global->parameter(0)) : nullptr;
    if (!viewMode) {
        return -1;
    }
    const int active = viewMode->value + 1;
    return active < hostCount() ? active : -1;
}

void Module::discardHosts()
{
    // Clearing the list first lets the main window drop an editor that points into the hosts.
    m_configurationNames.clear();
    m_markedViewHost = -1;
    Q_EMIT configurationsChanged();
    selectHost(-1);
    m_hosts.clear();
}

void Module::onConfigurationCount(const Packet &message)
{
    const int count = message.u16(2);
    if (count > MaxConfigurations) {
        // Refused before anything is discarded: the hosts the program has stay usable.
        appendLine(logText("Found configurations: %1").arg(count));
        appendLine(logText("Configuration count %1 refused: at most %2 are supported")
                       .arg(count)
                       .arg(MaxConfigurations));
        return;
    }
    if (!m_hosts.empty()) {
        appendLine(logText("Error. Configurations are already enumerated"));
        discardHosts();
    }
    appendLine(logText("Found configurations: %1").arg(count));
    if (count == 0) {
        return;
    }
    m_hosts.resize(size_t(count));
    for (auto &entry : m_hosts) {
        entry = std::make_unique<HostEntry>();
    }
    for (int index = 0; index < count && isConnected(); ++index) {
        Packet request = Packet::withCode(Msg::ConfigInfoRequest, 4);
        request.put16(2, uint16_t(index));
        sendPacket(request);
    }
}

void Module::onConfigurationInfo(const Packet &message)
{
    const int configuration = message.u16(2);
    const int effect = message.u16(4);
    const int count = message.u16(6);
    if (configuration >= hostCount()) {
        appendLine(logText("Configuration out of range: %1").arg(configuration));
        return;
    }
    if (effect == 0) {
        appendLine(logText("Invalid configuration: %1").arg(configuration));
        return;
    }
    if (count > MaxParametersPerHost) {
        appendLine(logText("Configuration %1 refused: %2 parameters, at most %3 are supported")
                       .arg(configuration)
                       .arg(count)
                       .arg(MaxParametersPerHost));
        return;
    }
    if (m_selectedHost == configuration) {
        selectHost(-1); // the editor of this host must go before its parameters
    }
    HostEntry *entry = host(configuration);
    entry->resetParameters(effect, count);
    const QString name = effectName(effect, Wording::English);
    appendLine(logText("Configuration %1, parameters: %2").arg(name).arg(entry->size()));

    // Row r is host r, even when a configuration is announced twice or out of order.
    while (m_configurationNames.size() <= configuration) {
        m_configurationNames.append(QString());
    }
    m_configurationNames[configuration] = name;
    Q_EMIT configurationsChanged();

    for (int index = 0; index < count && isConnected(); ++index) {
        sendParameterRequest(uint16_t(configuration), uint16_t(index));
    }
    if (configuration == hostCount() - 1) {
        QTimer::singleShot(200, this, &Module::updateSelectedHosts);
    }
}

HostEntry *Module::hostOfParameter(int configuration, int index)
{
    HostEntry *entry = host(configuration);
    if (!entry) {
        appendLine(logText("Configuration out of range: %1").arg(configuration));
        return nullptr;
    }
    if (index >= entry->size()) {
        appendLine(logText("Parameter out of range: %1 %2").arg(configuration).arg(index));
        return nullptr;
    }
    return entry;
}

void Module::onParameterDefinition(Packet &message)
{
    const int configuration = message.u16(2);
    const int index = message.u16(4);
    const int word = message.u16(6);
    HostEntry *entry = hostOfParameter(configuration, index);
    if (!entry) {
        return;
    }
    if (word == 0) {
        appendLine(logText("Invalid parameter: %1 %2").arg(configuration).arg(index));
        return;
    }
    // An existing object reads a refresh with its own layout; a new one with the word's.
    const ParBase *existing = entry->parameter(index);
    const int newType = word & 0xF000;
    const int readingType =
        existing && ParBase::definitionSize(newType) >= 0 ? existing->typeCode() : newType;
    const int needed = ParBase::definitionSize(readingType);
    if (needed >= 0 && message.length < DefinitionPayload + needed) {
        qDebug("Short parameter definition %d %d (%d bytes)", configuration, index, message.length);
        return;
    }
    ByteCursor cursor(message.data, DefinitionPayload);
    entry->defineParameter(index, word, cursor);
    auto owed = m_owedDefinitions.find(definitionKey(configuration, index));
    if (owed != m_owedDefinitions.end() && --owed->second <= 0) {
        m_owedDefinitions.erase(owed);
    }
    reportParameter(true, configuration, index);
    if (m_startPending) {
        m_startTimer->start(); // the limit counts from the last definition that came
        if (configuration == 0 || configuration == activeViewHost()) {
            showStartValues();
        }
    }
    if (configuration == 0 && index == 0 && m_reloadOnViewSelector) {
        m_reloadOnViewSelector = false;
        followView();
    }
}

void Module::onParameterValue(Packet &message)
{
    const int configuration = message.u16(2);
    const int index = message.u16(4);
    HostEntry *entry = hostOfParameter(configuration, index);
    if (!entry) {
        return;
    }
    ParBase *parameter = entry->parameter(index);
    if (!parameter) {
        return; // its definition has not arrived yet
    }
    if (message.length < ValuePayload + ParBase::valueSize(parameter->typeCode())) {
        qDebug("Short parameter value %d %d (%d bytes)", configuration, index, message.length);
        return;
    }
    const bool viewSelector = configuration == 0 && index == 0;
    const int viewBefore = viewSelector ? activeViewHost() : -1;
    ByteCursor cursor(message.data, ValuePayload);
    parameter->readValue(cursor);
    reportParameter(false, configuration, index);
    // A view the program chose itself comes back unchanged and needs nothing more.
    if (viewSelector && activeViewHost() != viewBefore) {
        followView();
    }
}

void Module::reportParameter(bool definition, int host, int par)
{
    if (!m_editingHeld.isEmpty()) {
        return;
    }
    if (definition) {
        Q_EMIT parameterUpdated(host, par);
    } else {
        Q_EMIT parameterChanged(host, par);
    }
}

// The view changed, switched on the module itself (its knob, a touch) or chosen by the user:
// the editors go to the new view as Load Current Fnctn would take them there. The reload
// waits for the module, so it runs from the event loop, once for any number of reports or
// choices that come before it.
void Module::followView()
{
    if (!m_ready || m_viewReloadPosted) {
        return; // before the start-up reload, that one reads the view
    }
    m_viewReloadPosted = true;
    postToConnection([this] {
        m_viewReloadPosted = false;
        reloadParams();
    });
}

void Module::setParameter(int host, int par)
{
    cmdParSet(host, par);
    if (host == 0 && par == 0) {
        followView();
    }
}

void Module::cmdParSet(int hostIndex, int par)
{
    const HostEntry *entry = host(hostIndex);
    ParBase *parameter = entry ? entry->parameter(par) : nullptr;
    if (!parameter) {
        return;
    }
    Packet packet = Packet::withCode(Msg::ParameterValue, ValuePayload);
    packet.put16(2, uint16_t(hostIndex));
    packet.put16(4, uint16_t(par));
    ByteCursor cursor(packet.data, ValuePayload);
    parameter->writeValue(cursor);
    packet.length = cursor.index;
    sendPacket(packet);
    if (hostIndex == 0 && par == 0) {
        updateSelectedHosts();
    }
    Q_EMIT parameterSent(hostIndex, par);
}

bool Module::waitForParameterReplies(int hostIndex, int count)
{
    const auto owesAny = [this, hostIndex, count] {
        for (int i = 0; i < count; ++i) {
            if (m_owedDefinitions.count(definitionKey(hostIndex, i))) {
                return true;
            }
        }
        return false;
    };
    if (waitUntil([&owesAny] { return !owesAny(); }, ReloadWaitMs, 1)) {
        return true;
    }
    FixedTimers::ranOut(ReloadWaitMs);
    // A reply that was lost must not hold up every later reload of these parameters.
    for (int i = 0; i < count; ++i) {
        m_owedDefinitions.erase(definitionKey(hostIndex, i));
    }
    return false;
}

void Module::reloadParams()
{
    // Asked for from inside another operation's wait (a timer, the button): run it once
    // that operation is done, so that the reload after a preset load is never lost.
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        m_reloadDeferred = true;
        return;
    }
    refreshParameters();
}

void Module::refreshParameters()
{
    if (m_hosts.empty()) {
        return;
    }
    m_reloadOnViewSelector = false; // this one reads the view selector itself
    requestHostValues(0);

    // The waits run the event loop: the host list may have changed meanwhile.
    const int active = activeViewHost();
    if (active < 0) {
        // The enumeration has not brought the view selector yet: the view host's row is
        // selected by the reload its definition runs.
        m_reloadOnViewSelector = isConnected() && !m_hosts.empty();
        return;
    }
    requestHostValues(active);

    if (active < m_configurationNames.size()) {
        selectHost(active);
    }
    updateSelectedHosts();
}

bool Module::hostValuesIn(int hostIndex) const
{
    const HostEntry *entry = host(hostIndex);
    // Its info came (it has a name) and every place was defined.
    if (!entry || hostIndex >= m_configurationNames.size() ||
        m_configurationNames[hostIndex].isEmpty()) {
        return false;
    }
    for (int i = 0; i < entry->size(); ++i) {
        if (!entry->parameter(i) || m_owedDefinitions.count(definitionKey(hostIndex, i))) {
            return false;
        }
    }
    return true;
}

void Module::showStartValues()
{
    const int active = activeViewHost();
    if (!m_startPending || active < 0 || !hostValuesIn(0) || !hostValuesIn(active)) {
        return;
    }
    m_startPending = false;
    m_startTimer->stop();
    // It ends the start as the reload did, as an operation of its own.
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        m_reloadDeferred = true; // the operation may change them: read them once it ends
        return;
    }
    m_reloadOnViewSelector = false;
    if (active < m_configurationNames.size()) {
        selectHost(active);
    }
    updateSelectedHosts();
}

bool Module::requestHostValues(int hostIndex)
{
    const HostEntry *entry = host(hostIndex);
    if (!entry) {
        return false;
    }
    const int count = entry->size();
    for (int i = 0; i < count; ++i) {
        sendParameterRequest(uint16_t(hostIndex), uint16_t(i));
    }
    return waitForParameterReplies(hostIndex, count) && isConnected();
}

bool Module::reloadAllHosts()
{
    const OperationGuard guard(m_operationGate);
    if (!guard) {
        return false;
    }
    const unsigned serial = m_connectionSerial;
    bool whole = true;
    // The waits run the event loop: the host list may have changed meanwhile.
    for (int hostIndex = 0; hostIndex < hostCount() && isConnectedSince(serial); ++hostIndex) {
        whole = requestHostValues(hostIndex) && whole;
    }
    return whole && isConnectedSince(serial);
}

void Module::updateSelectedHosts()
{
    const int active = activeViewHost();
    if (active < 0) {
        return;
    }
    // The faces mark the global and the active view host.
    m_markedViewHost = active;
    if (m_editingHeld.isEmpty()) {
        Q_EMIT configurationsChanged();
    }
}
