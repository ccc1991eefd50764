#include "bus/bustypes.h"

#include <QDBusMetaType>

void BusTypes::registerTypes()
{
    qDBusRegisterMetaType<BusMap>();
    qDBusRegisterMetaType<BusRows>();
}
