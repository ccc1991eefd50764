#include "params/parcol.h"

#include <QSettings>
#include <QVariant>

void ParCol::readDefinition(ByteCursor &cursor)
{
    colour = cursor.readU16();
}

void ParCol::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(colour);
}

void ParCol::saveValue(const QString &group, QSettings *settings)
{
    settings->setValue(settingsKey(group), int(colour));
}

void ParCol::readValue(ByteCursor &cursor)
{
    colour = cursor.readU16();
}

bool ParCol::loadValue(const QString &group, QSettings *settings)
{
    bool ok = false;
    const int stored = settings->value(settingsKey(group), QVariant()).toInt(&ok);
    if (!ok) {
        return false;
    }
    setValue(stored);
    return true;
}
