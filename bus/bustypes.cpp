#include "bus/bustypes.h"

#include <QDBusMetaType>

void BusTypes::registerTypes()
{
    // The generated code names them by these names.
    qRegisterMetaType<BusMap>("BusMap");
    qRegisterMetaType<BusRows>("BusRows");
    qDBusRegisterMetaType<BusMap>();
    qDBusRegisterMetaType<BusRows>();
}
