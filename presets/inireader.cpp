#include "presets/inireader.h"

namespace
{

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

bool isOctalDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '7';
}

// QSettings writes UTF-8 on Qt 6 and ASCII with escapes on Qt 5; other bytes are taken one
// by one, as Qt 5 reads them.
QString decoded(const QByteArray &bytes)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QString utf8 = QString::fromUtf8(body);
    return utf8.toUtf8() == body ? utf8 : QString::fromLatin1(body);
}

// Appends what the escape whose letter is at value[i] (just after the backslash) stands for;
// returns the index after it. Hex and octal escapes take every digit that follows, as
// QSettings writes them.
int unescape(const QString &value, int i, QString *text)
{
    static const struct {
        char letter;
        char meaning;
    } simple[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                  {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const int n = value.size();
    if (i >= n) {
        return i;
    }
    const QChar letter = value[i++];
    for (const auto &escape : simple) {
        if (letter == QLatin1Char(escape.letter)) {
            text->append(QLatin1Char(escape.meaning));
            return i;
        }
    }
    uint code = 0;
    if (letter == QLatin1Char('x') && i < n && hexDigit(value[i]) >= 0) {
        while (i < n && hexDigit(value[i]) >= 0) {
            code = ((code << 4) | uint(hexDigit(value[i++]))) & 0xFFFF;
        }
        text->append(QChar(ushort(code)));
    } else if (isOctalDigit(letter)) {
        code = letter.unicode() - '0';
        while (i < n && isOctalDigit(value[i])) {
            code = ((code << 3) | uint(value[i++].unicode() - '0')) & 0xFFFF;
        }
        text->append(QChar(ushort(code)));
    }
    // Any other letter is dropped, as QSettings drops it.
    return i;
}

} // namespace

IniReader::IniReader(const QByteArray &bytes)
{
    const QString text = decoded(bytes);
    int start = 0;
    while (start < text.size()) {
        int end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QLatin1Char('\r')) {
            ++end;
        }
        readLine(text.mid(start, end - start));
        start = end + 1;
    }
}

void IniReader::readLine(const QString &line)
{
    int i = 0;
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    if (i == line.size() || line[i] == QLatin1Char(';')) {
        return;
    }
    if (line[i] == QLatin1Char('[')) {
        const int close = line.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            m_wellFormed = false;
            return;
        }
        const QString section = unescapedKey(line.mid(i + 1, close - i - 1)).trimmed();
        // "[General]" holds the keys outside any group.
        m_section = section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? QString()
                                                                                        : section;
        return;
    }
    const int equals = line.indexOf(QLatin1Char('='), i);
    if (equals < 0) {
        return;
    }
    const QString key = unescapedKey(line.mid(i, equals - i).trimmed());
    // QSettings drops the slashes around a key: one of slashes alone names nothing.
    if (QString(key).remove(QLatin1Char('/')).isEmpty()) {
        return;
    }
    Entry entry = unescapedValue(line.mid(equals + 1));
    entry.key = m_section.isEmpty() ? key : m_section + QLatin1Char('/') + key;
    m_entries.append(entry);
}

// "%XX" and "%UXXXX" stand for one character, a backslash for a slash.
QString IniReader::unescapedKey(const QString &key)
{
    QString result;
    for (int i = 0; i < key.size(); ++i) {
        if (key[i] == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            continue;
        }
        if (key[i] == QLatin1Char('%')) {
            const bool wide = i + 1 < key.size() && key[i + 1] == QLatin1Char('U');
            const int first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            bool ok = first + digits <= key.size();
            for (int d = first; ok && d < first + digits; ++d) {
                ok = hexDigit(key[d]) >= 0;
            }
            if (ok) {
                result += QChar(ushort(key.mid(first, digits).toUInt(nullptr, 16)));
                i = first + digits - 1;
                continue;
            }
        }
        result += key[i];
    }
    return result;
}

// A value is text between optional quotes, with escapes, up to a comment; blanks around an
// unquoted text are not part of it.
IniReader::Entry IniReader::unescapedValue(const QString &value)
{
    Entry entry;
    QString text;
    bool inQuotes = false;
    bool quoted = false;
    int kept = 0; // blanks at the end are dropped down to here, not below
    int i = 0;
    const int n = value.size();
    const auto skipBlanks = [&] {
        while (i < n && isBlank(value[i])) {
            ++i;
        }
        kept = text.size();
    };
    skipBlanks();
    while (i < n) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\')) {
            i = unescape(value, i + 1, &text);
            kept = text.size();
        } else if (c == QLatin1Char('"')) {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
            }
        } else if (!inQuotes && c == QLatin1Char(',')) {
            return entry; // QSettings would make a list of it
        } else if (!inQuotes && c == QLatin1Char(';')) {
            break;
        } else {
            text += c;
            ++i;
        }
    }
    if (!quoted) {
        int end = text.size();
        while (end > kept && isBlank(text[end - 1])) {
            --end;
        }
        text.truncate(end);
    }
    // QSettings keeps a leading '@' for its serialised forms: it writes the '@' of a text as
    // "@@", and a text holding a NUL as "@String(...)".
    static const QLatin1String textForm("@String(");
    if (text.startsWith(QLatin1String("@@"))) {
        text.remove(0, 1);
    } else if (text.startsWith(textForm) && text.endsWith(QLatin1Char(')'))) {
        text = text.mid(textForm.size(), text.size() - textForm.size() - 1);
    } else if (text.startsWith(QLatin1Char('@'))) {
        return entry;
    }
    entry.text = text;
    entry.isText = true;
    return entry;
}
