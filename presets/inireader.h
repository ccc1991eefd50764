#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

// The keys and values of an INI file in the syntax QSettings writes, read without QSettings
// but to the same result, on the Qt the program is built with: every key that QSettings
// gives back from these bytes and, where QSettings gives a text, that text. QSettings turns a
// value that starts with an unescaped '@' into a deserialised object and a value with
// unquoted commas into a list; from a user's file either can be anything, so such a value is
// only marked as not being text.
class IniReader
{
public:
    struct Entry {
        QString key;  // "group/key"; keys before any section have no group
        QString text; // empty unless isText
        bool isText = false;
        bool isList = false; // not text, because QSettings reads a list
    };

    explicit IniReader(const QByteArray &bytes);

    // False for a section header without its closing bracket, as QSettings reports it.
    bool isWellFormed() const { return m_wellFormed; }
    // Each key once, with the value QSettings ends up with, in the order QSettings reads
    // them: the sections by name (sections of one name are one), their keys as they come.
    const QVector<Entry> &entries() const { return m_entries; }

private:
    // A logical line of the file: a quoted text or an escaped line break carries it on.
    struct Line {
        int start = 0;
        int length = 0;
        int equals = -1; // where its first unquoted '=' stands, or -1
    };
    static bool nextLine(const QByteArray &data, int *position, Line *line);

    void readSections(const QByteArray &data, int from);
    void readSection(const QString &section, const QByteArray &data);
    Entry valueOf(const QByteArray &value) const;
    void add(const Entry &entry);

    bool m_wellFormed = true;
    bool m_utf8 = false; // Qt 5 reads values as UTF-8 only after a byte order mark
    QVector<Entry> m_entries;
    QHash<QString, int> m_places; // where each key stands in m_entries
};
