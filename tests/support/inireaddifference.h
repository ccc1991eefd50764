#pragma once

#include "presets/inireader.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>

// What QSettings reads from a file's bytes against what IniReader reads from the same bytes:
// an empty text where both agree, else the first difference. Header-only, so that the tests
// and the fuzz targets share it. path names a file of its own for each call: QSettings keeps
// what it read of a path and may not read it again.
namespace IniReadDifference
{

// A text with what is not printable ASCII as \u escapes.
inline QString shown(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        result += u >= 0x20 && u < 0x7F && u != '\\'
                      ? QString(c)
                      : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + result + QLatin1Char('"');
}

// QSettings looks a key up only in this form: one stored in another is never found again.
inline bool isLookedUp(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//"));
}

inline bool isList(const QVariant &value)
{
    return value.userType() == QMetaType::QStringList ||
           value.userType() == QMetaType::QVariantList;
}

// strict: a value IniReader refuses as an object is one QSettings reads as no text (which
// a "@Variant(...)" holding a text would break: a fuzzer's inputs may).
inline QString of(const QByteArray &bytes, const QString &path, bool strict = true)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            return QStringLiteral("cannot write %1").arg(path);
        }
    }
    const IniReader reader(bytes);
    QSettings settings(path, QSettings::IniFormat);
    // Before any key is asked for: QSettings reports the sections' lines only then.
    if ((settings.status() == QSettings::NoError) != reader.isWellFormed()) {
        return QStringLiteral("QSettings status %1, the reader well-formed %2")
            .arg(int(settings.status()))
            .arg(reader.isWellFormed());
    }
    QStringList keys;
    for (const QString &key : settings.allKeys()) {
        if (isLookedUp(key)) {
            keys << key;
        }
    }
    QHash<QString, IniReader::Entry> read;
    QStringList readKeys;
    for (const IniReader::Entry &entry : reader.entries()) {
        if (read.contains(entry.key)) {
            return QStringLiteral("the reader gives %1 twice").arg(shown(entry.key));
        }
        read.insert(entry.key, entry);
        readKeys << entry.key;
    }
    keys.sort();
    readKeys.sort();
    if (keys != readKeys) {
        QStringList a;
        QStringList b;
        for (const QString &key : keys) {
            a << shown(key);
        }
        for (const QString &key : readKeys) {
            b << shown(key);
        }
        return QStringLiteral("keys: QSettings %1, the reader %2")
            .arg(a.join(QLatin1Char(' ')), b.join(QLatin1Char(' ')));
    }
    for (const QString &key : keys) {
        const QVariant value = settings.value(key);
        const IniReader::Entry &entry = read[key];
        const QString name = shown(key);
        if (value.userType() == QMetaType::QString) {
            if (!entry.isText) {
                if (!strict && !entry.isList) {
                    continue;
                }
                return QStringLiteral("%1: QSettings reads the text %2, the reader no text")
                    .arg(name, shown(value.toString()));
            }
            if (entry.text != value.toString()) {
                return QStringLiteral("%1: QSettings reads %2, the reader %3")
                    .arg(name, shown(value.toString()), shown(entry.text));
            }
        } else if (entry.isText) {
            return QStringLiteral("%1: QSettings reads a %2, the reader the text %3")
                .arg(name, QString::fromLatin1(value.typeName()), shown(entry.text));
        } else if (entry.isList != isList(value)) {
            return QStringLiteral("%1: QSettings reads a %2, the reader %3")
                .arg(name, QString::fromLatin1(value.typeName()),
                     entry.isList ? QStringLiteral("a list") : QStringLiteral("an object"));
        }
    }
    return QString();
}

} // namespace IniReadDifference
