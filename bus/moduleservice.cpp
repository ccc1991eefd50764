#include "bus/moduleservice.h"

#include "bus/busprogress.h"
#include "bus/busprompts.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/operationresult.h"
#include "core/waiter.h"
#include "device/module.h"
#include "device/parametertext.h"

#include "moduleadaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QTimer>

#include <unistd.h>

ModuleService::ModuleService(Module *module, QObject *parent)
    : QObject(parent)
    , m_module(module)
    , m_connection(QStringLiteral("none"))
    , m_ownerUid(uint(getuid()))
{
    BusTypes::registerTypes();
    new ModuleAdaptor(this);
    connect(module, &Module::connectionChanged, this, [this](bool connected) {
        m_seenValues.clear();
        // What the enumeration brought is what a change is told against.
        for (int host = 0; connected && host < m_module->hostCount(); ++host) {
            for (int index = 0; index < m_module->host(host)->size(); ++index) {
                if (m_module->host(host)->parameter(index)) {
                    m_seenValues.insert(qMakePair(host, index),
                                        ParameterText::format(*m_module, host, index));
                }
            }
        }
        Q_EMIT ConnectionChanged(connected);
        onView(); // the view goes with the connection
        queueProperties();
    });
    connect(module->operationGate(), &OperationGate::busyChanged, this,
            &ModuleService::queueProperties);
    // The module's reports (a reload's included), and what the program sent it.
    connect(module, &Module::parameterUpdated, this, &ModuleService::onParameter);
    connect(module, &Module::parameterChanged, this, &ModuleService::onParameter);
    connect(module, &Module::parameterSent, this, &ModuleService::onParameter);
    connect(module, &Module::hostSelected, this, &ModuleService::onView);
    connect(module, &Module::configurationsChanged, this, &ModuleService::onView);
}

ModuleService::~ModuleService()
{
    if (!m_serviceName.isEmpty()) {
        m_connection.unregisterService(m_serviceName);
        m_connection.unregisterObject(BusNames::objectPath());
    }
}

bool ModuleService::start(const QString &serviceName, const QDBusConnection &connection)
{
    m_connection = connection;
    if (!m_connection.isConnected() || !m_connection.registerObject(BusNames::objectPath(), this)) {
        return false;
    }
    if (!m_connection.registerService(serviceName)) {
        m_connection.unregisterObject(BusNames::objectPath());
        return false;
    }
    m_serviceName = serviceName;
    m_announced = properties();
    return true;
}

QVariantMap ModuleService::properties() const
{
    return {{QStringLiteral("Connected"), isConnected()},
            {QStringLiteral("FirmwareVersion"), firmwareVersion()},
            {QStringLiteral("IoVersion"), ioVersion()},
            {QStringLiteral("View"), viewName()},
            {QStringLiteral("Busy"), isBusy()}};
}

void ModuleService::queueProperties()
{
    if (m_propertiesQueued) {
        return;
    }
    m_propertiesQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_propertiesQueued = false;
        announceProperties();
    });
}

void ModuleService::announceProperties()
{
    const QVariantMap now = properties();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (m_announced.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    m_announced = now;
    if (changed.isEmpty() || m_serviceName.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        BusNames::objectPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << BusNames::interfaceName() << changed << QStringList();
    m_connection.send(signal);
}

bool ModuleService::isConnected() const
{
    return m_module->isReady();
}

uint ModuleService::firmwareVersion() const
{
    const Module::Versions *versions = m_module->versions();
    return versions ? versions->firmware : 0;
}

uint ModuleService::ioVersion() const
{
    const Module::Versions *versions = m_module->versions();
    return versions ? versions->io : 0;
}

QString ModuleService::viewName() const
{
    return m_module->isReady() && m_module->host(0) && m_module->host(0)->parameter(0)
               ? ParameterText::format(*m_module, 0, 0)
               : QString();
}

bool ModuleService::isBusy() const
{
    return m_pending || m_module->operationGate()->isBusy();
}

void ModuleService::Raise()
{
    if (peerAllowed()) {
        Q_EMIT raiseRequested();
    }
}

bool ModuleService::peerAllowed()
{
    if (!calledFromDBus()) {
        return true;
    }
    const QString peer = message().service();
    if (m_ownPeers.contains(peer)) {
        return true;
    }
    const QDBusReply<uint> uid = connection().interface()->serviceUid(peer);
    if (uid.isValid() && uid.value() == m_ownerUid) {
        m_ownPeers.insert(peer);
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied,
                   tr("Only programs of the user who runs Meterdeck may use it."));
    return false;
}

bool ModuleService::admit(bool needsModule)
{
    if (!peerAllowed()) {
        return false;
    }
    if (isBusy()) {
        return refuse(BusNames::Error::Busy, tr("Another operation runs on the Orvane."));
    }
    if (needsModule && !m_module->isReady()) {
        return refuse(BusNames::Error::NotConnected, tr("No Orvane is connected."));
    }
    return true;
}

bool ModuleService::refuse(BusNames::Error error, const QString &text)
{
    return refuse(error, QStringList{text});
}

bool ModuleService::refuse(BusNames::Error error, const QStringList &notes)
{
    if (calledFromDBus()) {
        sendErrorReply(BusNames::errorName(error),
                       notes.isEmpty() ? tr("Not done.") : notes.join(QLatin1Char('\n')));
    }
    return false;
}

void ModuleService::tell(const QString &done)
{
    const QString line = tr("%1 (from the command line)").arg(done);
    appendLine(line);
    Q_EMIT clientDid(line);
}

bool ModuleService::finish(const OperationResult &result, const BusPrompts &prompts,
                           const QString &done)
{
    const QStringList notes = result.texts() + prompts.texts();
    switch (result.status) {
    case OperationResult::Done:
        break;
    case OperationResult::Invalid:
        return refuse(BusNames::Error::Invalid, notes);
    case OperationResult::Busy:
        return refuse(BusNames::Error::Busy, tr("Another operation runs on the Orvane."));
    case OperationResult::Failed:
        return refuse(BusNames::Error::Failed, notes);
    }
    if (prompts.failed()) {
        return refuse(BusNames::Error::Failed, notes);
    }
    if (!m_module->isConnected()) {
        return refuse(BusNames::Error::Failed, tr("The Orvane was disconnected."));
    }
    tell(done);
    return true;
}

bool ModuleService::checkPath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        return refuse(
            BusNames::Error::Invalid,
            tr("\"%1\" is no absolute path: a file or folder is named from the root.").arg(path));
    }
    return true;
}

bool ModuleService::waitFor(const std::function<bool()> &done, int limitMs)
{
    const unsigned serial = m_module->connectionSerial();
    waitUntil([&] { return done() || !m_module->isConnectedSince(serial); }, limitMs, 100);
    return done() && m_module->isConnectedSince(serial);
}

uint ModuleService::startOperation(const QString &title, const QString &done,
                                   const Operation &operation)
{
    const uint id = ++m_lastOperation;
    m_pending = true;
    queueProperties();
    // The call's reply goes out first; the operation runs from the event loop, as a menu
    // entry of the window would start it.
    QTimer::singleShot(0, this, [this, id, title, done, operation] {
        m_pending = false;
        runOperation(id, title, done, operation);
    });
    return id;
}

void ModuleService::runOperation(uint id, const QString &title, const QString &done,
                                 const Operation &operation)
{
    BusPrompts prompts;
    BusProgress progress([this, id, title](int steps, int total) {
        Q_EMIT OperationProgress(id, steps, total, title);
    });
    End end = End::Failed;
    QStringList notes;
    {
        const OperationGuard guard(m_module->operationGate());
        if (!guard) {
            notes << tr("Another operation runs on the Orvane.");
        } else if (!m_module->isReady()) {
            notes << tr("No Orvane is connected.");
        } else {
            end = operation(progress, prompts);
        }
    }
    notes += prompts.texts();
    static const QString ends[] = {QStringLiteral("done"), QStringLiteral("incomplete"),
                                   QStringLiteral("failed")};
    switch (end) {
    case End::Done:
        tell(done);
        break;
    case End::Incomplete:
        tell(tr("%1, but not completely").arg(done));
        break;
    case End::Failed:
        tell(tr("%1 failed").arg(title));
        break;
    }
    Q_EMIT OperationFinished(id, ends[int(end)], notes);
}
