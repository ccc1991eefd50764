#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The keys and values of an INI file in the syntax QSettings writes, read without QSettings.
// QSettings turns a value that starts with an unescaped '@' into a deserialised object and a
// value with unquoted commas into a list; from a user's file either can be anything, so here
// every value is taken as the text it is, and such a value is only marked as not being text.
class IniReader
{
public:
    struct Entry {
        QString key; // "group/key"; keys before any section have no group
        QString text;
        bool isText = false;
    };

    explicit IniReader(const QByteArray &bytes);

    // False for a section header without its closing bracket, as QSettings reports it.
    bool isWellFormed() const { return m_wellFormed; }
    // In the order of the file; a key may come more than once, the last one counts.
    const QVector<Entry> &entries() const { return m_entries; }

private:
    void readLine(const QString &line);
    static QString unescapedKey(const QString &key);
    static Entry unescapedValue(const QString &value);

    QString m_section;
    bool m_wellFormed = true;
    QVector<Entry> m_entries;
};
