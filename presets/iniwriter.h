#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The bytes of an INI file in the syntax QSettings writes, made without QSettings: each key
// ("group/key"; one without a group goes under "[General]") with its value as text, escaped
// so that QSettings and IniReader read back the very keys and texts. Written as ASCII, with
// every other character escaped, which QSettings reads the same on Qt 5 and Qt 6.
class IniWriter
{
public:
    static QByteArray bytes(const QMap<QString, QString> &values);
    // A key as QSettings keeps it: no empty parts between, before or after its slashes.
    static QString normalizedKey(const QString &key);

private:
    static QByteArray escapedKey(const QString &key);
    static QByteArray escapedText(const QString &text);
};
