#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// What the bus face carries besides strings, numbers and string lists: a map of texts
// (a{ss}: the info, one reading of the load) and a table of such maps, one a row (aa{ss}:
// the presets, the images, the feature settings, the details of values).
using BusMap = QMap<QString, QString>;
using BusRows = QList<BusMap>;

class BusTypes
{
public:
    // Makes both known to QtDBus; the service and every client call it before the first
    // call or reply that carries one (more calls do nothing).
    static void registerTypes();
};
