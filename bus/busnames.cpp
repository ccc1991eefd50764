#include "bus/busnames.h"

QString BusNames::serviceName()
{
    return QStringLiteral("org.meterdeck.Meterdeck1");
}

QString BusNames::demoServiceName()
{
    return QStringLiteral("org.meterdeck.MeterdeckDemo1");
}

QString BusNames::objectPath()
{
    return QStringLiteral("/org/meterdeck/Meterdeck1");
}

QString BusNames::interfaceName()
{
    return QStringLiteral("org.meterdeck.Module1");
}

QString BusNames::errorName(Error error)
{
    switch (error) {
    case Error::Busy:
        return interfaceName() + QStringLiteral(".Error.Busy");
    case Error::NotConnected:
        return interfaceName() + QStringLiteral(".Error.NotConnected");
    case Error::Invalid:
        return interfaceName() + QStringLiteral(".Error.Invalid");
    case Error::Failed:
        return interfaceName() + QStringLiteral(".Error.Failed");
    case Error::Incomplete:
        break;
    }
    return interfaceName() + QStringLiteral(".Error.Incomplete");
}
