#pragma once

#include <QByteArray>
#include <QString>

// The escapes of the INI syntax QSettings writes, read as the Qt the program is built with
// reads them: a key's (a backslash for a slash, "%XX", "%UXXXX") and a value's (quotes, C
// escapes, an unquoted comma that makes a list), and the texts QSettings makes objects of.
class IniText
{
public:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool endsLine(char c) { return c == '\n' || c == '\r'; }

    static QString unescapedKey(const QByteArray &key);
    // The text of a value; false where QSettings reads a list of it. utf8: Qt 5 reads the
    // value as UTF-8 (after a byte order mark), else each byte as one character.
    static bool unescapedValue(const QByteArray &value, bool utf8, QString *text);
    // True where QSettings makes an object other than a text of the text.
    static bool isObject(const QString &text);
};
