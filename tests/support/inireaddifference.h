#pragma once

#include "presets/inireader.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <QVector>

// What QSettings reads from a file's bytes against what IniReader reads from the same bytes:
// an empty text where both agree, else the first difference. Header-only, so that the tests
// and the fuzz targets share it. A path names a file of its own for each read: QSettings
// keeps what it read of a path and may not read it again.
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

// What QSettings gives back of a file: whether it reported it well-formed when opened, and
// each key it finds again with its value's type and, for a text, the text.
struct SettingsView {
    struct Item {
        QString key;
        int type = 0; // QMetaType id, 0 for no value
        QString text;
    };
    bool wellFormed = false;
    QVector<Item> items;
};

inline QDataStream &operator<<(QDataStream &stream, const SettingsView &view)
{
    stream << view.wellFormed << qint32(view.items.size());
    for (const SettingsView::Item &item : view.items) {
        stream << item.key << qint32(item.type) << item.text;
    }
    return stream;
}

inline QDataStream &operator>>(QDataStream &stream, SettingsView &view)
{
    qint32 count = 0;
    stream >> view.wellFormed >> count;
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        SettingsView::Item item;
        qint32 type = 0;
        stream >> item.key >> type >> item.text;
        item.type = type;
        view.items.append(item);
    }
    return stream;
}

inline SettingsView settingsView(const QString &path)
{
    SettingsView view;
    QSettings settings(path, QSettings::IniFormat);
    // Before any key is asked for: QSettings reports the sections' lines only then.
    view.wellFormed = settings.status() == QSettings::NoError;
    QStringList keys = settings.allKeys();
    keys.sort();
    for (const QString &key : keys) {
        if (!isLookedUp(key)) {
            continue;
        }
        const QVariant value = settings.value(key);
        const int type = value.userType();
        view.items.append({key, type, type == QMetaType::QString ? value.toString() : QString()});
    }
    return view;
}

inline bool isList(int type)
{
    return type == QMetaType::QStringList || type == QMetaType::QVariantList;
}

inline QString typeName(int type)
{
    return type == 0 ? QStringLiteral("no value") : QString::fromLatin1(QMetaType(type).name());
}

// strict: a value IniReader refuses as an object is one QSettings reads as no text (which
// a "@Variant(...)" holding a text would break: a fuzzer's inputs may).
inline QString compared(const SettingsView &view, const IniReader &reader, bool strict = true)
{
    if (view.wellFormed != reader.isWellFormed()) {
        return QStringLiteral("QSettings well-formed %1, the reader %2")
            .arg(view.wellFormed)
            .arg(reader.isWellFormed());
    }
    QHash<QString, IniReader::Entry> read;
    QStringList readKeys;
    for (const IniReader::Entry &entry : reader.entries()) {
        if (read.contains(entry.key)) {
            return QStringLiteral("the reader gives %1 twice").arg(shown(entry.key));
        }
        read.insert(entry.key, entry);
        readKeys << shown(entry.key);
    }
    QStringList keys;
    for (const SettingsView::Item &item : view.items) {
        keys << shown(item.key);
    }
    keys.sort();
    readKeys.sort();
    if (keys != readKeys) {
        return QStringLiteral("keys: QSettings %1, the reader %2")
            .arg(keys.join(QLatin1Char(' ')), readKeys.join(QLatin1Char(' ')));
    }
    for (const SettingsView::Item &item : view.items) {
        const IniReader::Entry &entry = read[item.key];
        const QString name = shown(item.key);
        if (item.type == QMetaType::QString) {
            if (!entry.isText) {
                if (!strict && !entry.isList) {
                    continue;
                }
                return QStringLiteral("%1: QSettings reads the text %2, the reader no text")
                    .arg(name, shown(item.text));
            }
            if (entry.text != item.text) {
                return QStringLiteral("%1: QSettings reads %2, the reader %3")
                    .arg(name, shown(item.text), shown(entry.text));
            }
        } else if (entry.isText) {
            return QStringLiteral("%1: QSettings reads a %2, the reader the text %3")
                .arg(name, typeName(item.type), shown(entry.text));
        } else if (entry.isList != isList(item.type)) {
            return QStringLiteral("%1: QSettings reads a %2, the reader %3")
                .arg(name, typeName(item.type),
                     entry.isList ? QStringLiteral("a list") : QStringLiteral("an object"));
        }
    }
    return QString();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The file written to path, then read by both.
inline QString of(const QByteArray &bytes, const QString &path)
{
    if (!writeFile(path, bytes)) {
        return QStringLiteral("cannot write %1").arg(path);
    }
    return compared(settingsView(path), IniReader(bytes));
}

} // namespace IniReadDifference
