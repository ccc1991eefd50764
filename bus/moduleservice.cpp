#include "bus/moduleservice.h"

#include "bus/busnames.h"
#include "core/operationgate.h"
#include "device/module.h"

#include "moduleadaptor.h"

ModuleService::ModuleService(Module *module, QObject *parent)
    : QObject(parent)
    , m_module(module)
{
    BusTypes::registerTypes();
    new ModuleAdaptor(this);
}

ModuleService::~ModuleService() = default;

bool ModuleService::start(const QString &serviceName, const QDBusConnection &connection)
{
    QDBusConnection bus = connection;
    return bus.isConnected() && bus.registerObject(BusNames::objectPath(), this) &&
           bus.registerService(serviceName);
}

void ModuleService::Raise()
{
    refuse();
}

BusMap ModuleService::Info()
{
    refuse();
    return {};
}

QStringList ModuleService::Get(const QStringList &, QStringList &)
{
    refuse();
    return {};
}

BusRows ModuleService::Describe(const QStringList &)
{
    refuse();
    return {};
}

void ModuleService::Set(const QStringList &)
{
    refuse();
}

QStringList ModuleService::Views()
{
    refuse();
    return {};
}

void ModuleService::SetView(const QString &)
{
    refuse();
}

void ModuleService::SaveToDevice()
{
    refuse();
}

BusRows ModuleService::PresetList()
{
    refuse();
    return {};
}

void ModuleService::PresetLoad(int)
{
    refuse();
}

void ModuleService::PresetStore(int, const QString &)
{
    refuse();
}

void ModuleService::PresetDelete(int)
{
    refuse();
}

void ModuleService::PresetFileSave(const QString &)
{
    refuse();
}

void ModuleService::PresetFileLoad(const QString &)
{
    refuse();
}

uint ModuleService::Backup(const QString &)
{
    refuse();
    return 0;
}

uint ModuleService::Restore(const QString &)
{
    refuse();
    return 0;
}

BusRows ModuleService::ImagesList()
{
    refuse();
    return {};
}

uint ModuleService::ImagesAdd(int, const QString &)
{
    refuse();
    return 0;
}

uint ModuleService::ImagesDelete(int)
{
    refuse();
    return 0;
}

uint ModuleService::ImagesFormat()
{
    refuse();
    return 0;
}

uint ModuleService::ImagesExport(int, const QString &)
{
    refuse();
    return 0;
}

uint ModuleService::Snapshot(const QString &)
{
    refuse();
    return 0;
}

BusRows ModuleService::FeaturesGet()
{
    refuse();
    return {};
}

void ModuleService::FeaturesSet(const QStringList &)
{
    refuse();
}

BusMap ModuleService::LoadInfo()
{
    refuse();
    return {};
}

bool ModuleService::isConnected() const
{
    return m_module->isConnected();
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
    return QString();
}

bool ModuleService::isBusy() const
{
    return m_module->operationGate()->isBusy();
}

void ModuleService::refuse()
{
    sendErrorReply(BusNames::errorName(BusNames::Error::Failed), tr("Not served yet."));
}
