#include "params/parimg.h"

#include <QSettings>
#include <QVariant>

// The slot index comes first, the attributes the image must have follow.
void ParImg::readDefinition(ByteCursor &cursor)
{
    value = cursor.readU16();
    type = cursor.readU16();
    width = cursor.readU16();
    height = cursor.readU16();
    extra = cursor.readU16();
}

void ParImg::writeValue(ByteCursor &cursor)
{
    cursor.writeU16(value);
}

void ParImg::saveValue(const QString &group, QSettings *settings)
{
    settings->setValue(settingsKey(group), int(value));
}

void ParImg::readValue(ByteCursor &cursor)
{
    value = cursor.readU16();
}

bool ParImg::loadValue(const QString &group, QSettings *settings)
{
    bool ok = false;
    const int stored = settings->value(settingsKey(group), QVariant()).toInt(&ok);
    if (!ok) {
        return false;
    }
    value = uint16_t(stored);
    return true;
}
