#include "presets/iniwriter.h"

#include <QStringList>

namespace
{

const char HexDigits[] = "0123456789ABCDEF";

bool isHexDigit(ushort c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QString IniWriter::normalizedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// Letters, digits and "_-." as they are, a slash as a backslash, anything else as %XX or
// %UXXXX.
QByteArray IniWriter::escapedKey(const QString &key)
{
    QByteArray out;
    for (const QChar c : key) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '_' || u == '-' || u == '.') {
            out += char(u);
        } else if (u == '/') {
            out += '\\';
        } else if (u <= 0xFF) {
            out += '%';
            out += HexDigits[u >> 4];
            out += HexDigits[u & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += HexDigits[(u >> shift) & 0xF];
            }
        }
    }
    return out;
}

// A text that starts with '@' keeps it doubled, or QSettings would take it for one of its
// serialised objects; control and non-ASCII characters go as escapes (a hex escape takes
// every hex digit after it, so one that follows is escaped too); a text with ';', ',' or '='
// or blanks at either end goes in quotes, so that it is neither cut nor read as a list.
QByteArray IniWriter::escapedText(const QString &text)
{
    const QString value = text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    QByteArray out;
    bool quoted = false;
    bool escapeHexDigit = false;
    for (const QChar c : value) {
        const ushort u = c.unicode();
        if (u == ';' || u == ',' || u == '=') {
            quoted = true;
        }
        if (escapeHexDigit && isHexDigit(u)) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (u) {
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(u);
            break;
        default:
            if (u <= 0x1F || u >= 0x7F) {
                out += "\\x" + QByteArray::number(u, 16);
                escapeHexDigit = true;
            } else {
                out += char(u);
            }
        }
    }
    if (quoted || out.startsWith(' ') || out.endsWith(' ')) {
        out = '"' + out + '"';
    }
    return out;
}

QByteArray IniWriter::bytes(const QMap<QString, QString> &values)
{
    // Section by section, each key under the group its first part names.
    QMap<QString, QMap<QString, QString>> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString key = normalizedKey(it.key());
        const int slash = key.indexOf(QLatin1Char('/'));
        if (key.isEmpty()) {
            continue;
        }
        if (slash < 0) {
            sections[QString()].insert(key, it.value());
        } else {
            sections[key.left(slash)].insert(key.mid(slash + 1), it.value());
        }
    }
    QByteArray out;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section) {
        QByteArray header = escapedKey(section.key());
        if (header.isEmpty()) {
            header = "General";
        } else if (qstricmp(header.constData(), "general") == 0) {
            header = "%General"; // the name QSettings keeps for the keys outside any group
        }
        if (!out.isEmpty()) {
            out += '\n';
        }
        out += '[' + header + "]\n";
        for (auto it = section->constBegin(); it != section->constEnd(); ++it) {
            out += escapedKey(it.key()) + '=' + escapedText(it.value()) + '\n';
        }
    }
    return out;
}
