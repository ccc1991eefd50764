#include "presets/initext.h"

#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#else
#include <QStringDecoder>
#endif

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Characters of a key: on Qt 5 each byte is one, on Qt 6 the key is UTF-8. The digits of an
// escape are read as QSettings reads them (Qt 5 takes a sign or blanks among them).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
using KeyText = QByteArray;
KeyText keyText(const QByteArray &bytes)
{
    return bytes;
}
QChar keyChar(const KeyText &key, int i)
{
    return QLatin1Char(key.at(i));
}
bool escapedCode(const KeyText &key, int first, int digits, ushort *code)
{
    bool ok = false;
    *code = ushort(key.mid(first, digits).toInt(&ok, 16));
    return ok;
}
#else
using KeyText = QString;
KeyText keyText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}
QChar keyChar(const KeyText &key, int i)
{
    return key.at(i);
}
bool escapedCode(const KeyText &key, int first, int digits, ushort *code)
{
    bool ok = false;
    *code = QStringView(key).mid(first, digits).toUShort(&ok, 16);
    return ok;
}
#endif

// The argument count QSettings finds in "@Rect(...)" and its kin: each blank and each ')'
// after the opening parenthesis ends one.
int argumentCount(const QString &value, int open)
{
    int count = 0;
    for (int i = open + 1; i < value.size(); ++i) {
        count += value[i] == QLatin1Char(' ') || value[i] == QLatin1Char(')') ? 1 : 0;
    }
    return count;
}

// Blanks at the end of a text are dropped down to limit, never below.
void chopBlanks(QString *text, int limit)
{
    int end = int(text->size());
    while (end > limit &&
           (text->at(end - 1) == QLatin1Char(' ') || text->at(end - 1) == QLatin1Char('\t'))) {
        --end;
    }
    text->truncate(end);
}

// One value of a line: text between optional quotes, with escapes; an unquoted comma makes
// a list of it.
class ValueParser
{
public:
    ValueParser(const QByteArray &value, bool utf8)
        : m_value(value)
        , m_utf8(utf8)
    {
    }

    // The text, or false where the value is a list.
    bool parse(QString *text);

private:
    // Reads the escape after a backslash; false where the value ends inside it.
    bool escape();
    // Reads the digits of a hex or octal escape; false where the value ends with them.
    bool code(int base, int value);
    void skipBlanks();
    void appendBytes(int from, int to);

    const QByteArray &m_value;
    const bool m_utf8;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // One decoder for the whole value: a character cut by an escape is completed after it.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
#endif
    QString m_text;
    int m_i = 0;
    int m_kept = 0; // the text before it is kept whole, blanks and all
};

bool ValueParser::parse(QString *text)
{
    const int n = int(m_value.size());
    bool inQuotes = false;
    bool quoted = false;
    skipBlanks();
    while (m_i < n) {
        const char c = m_value.at(m_i);
        if (c == '\\') {
            ++m_i;
            if (!escape()) {
                *text = m_text; // what ends inside an escape keeps its blanks
                return true;
            }
        } else if (c == '"') {
            ++m_i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            return false; // QSettings reads a list: what follows is of no concern
        } else {
            int j = m_i + 1;
            while (j < n && m_value.at(j) != '\\' && m_value.at(j) != '"' && m_value.at(j) != ',') {
                ++j;
            }
            appendBytes(m_i, j);
            m_i = j;
        }
    }
    if (!quoted) {
        chopBlanks(&m_text, m_kept);
    }
    *text = m_text;
    return true;
}

bool ValueParser::escape()
{
    static const struct {
        char letter;
        char meaning;
    } simple[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                  {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const int n = int(m_value.size());
    if (m_i >= n) {
        return false;
    }
    const char letter = m_value.at(m_i++);
    for (const auto &escape : simple) {
        if (letter == escape.letter) {
            m_text += QLatin1Char(escape.meaning);
            m_kept = int(m_text.size());
            return true;
        }
    }
    if (letter == 'x') {
        if (m_i >= n) {
            return false;
        }
        if (hexDigit(m_value.at(m_i)) >= 0) {
            return code(16, 0);
        }
    } else if (octalDigit(letter) >= 0) {
        return code(8, octalDigit(letter));
    } else if (IniText::endsLine(letter) && m_i < n) {
        // An escaped line break, in any of its forms, stands for nothing.
        const char second = m_value.at(m_i);
        if (IniText::endsLine(second) && second != letter) {
            ++m_i;
        }
    }
    // Any other letter is dropped, as QSettings drops it.
    m_kept = int(m_text.size());
    return true;
}

bool ValueParser::code(int base, int value)
{
    const int n = int(m_value.size());
    uint result = uint(value);
    for (; m_i < n; ++m_i) {
        const char c = m_value.at(m_i);
        const int digit = base == 16 ? hexDigit(c) : octalDigit(c);
        if (digit < 0) {
            break;
        }
        result = (result * uint(base) + uint(digit)) & 0xFFFF;
    }
    m_text += QChar(ushort(result));
    m_kept = int(m_text.size());
    return m_i < n;
}

void ValueParser::skipBlanks()
{
    while (m_i < m_value.size() && IniText::isBlank(m_value.at(m_i))) {
        ++m_i;
    }
    m_kept = int(m_text.size());
}

void ValueParser::appendBytes(int from, int to)
{
    const char *bytes = m_value.constData() + from;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Each run decoded on its own, as Qt 5 does.
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    m_text += m_utf8 ? utf8->toUnicode(bytes, to - from) : QString::fromLatin1(bytes, to - from);
#else
    Q_UNUSED(m_utf8)
    m_text += m_decoder(QByteArrayView(bytes, to - from));
#endif
}

} // namespace

// "%XX" and "%UXXXX" stand for one character, a backslash for a slash; a '%' that starts
// no escape is itself.
QString IniText::unescapedKey(const QByteArray &bytes)
{
    const KeyText key = keyText(bytes);
    const int n = int(key.size());
    QString result;
    int i = 0;
    while (i < n) {
        const QChar c = keyChar(key, i);
        if (c == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i == n - 1) {
            result += c;
            ++i;
            continue;
        }
        const bool wide = keyChar(key, i + 1) == QLatin1Char('U');
        const int first = i + (wide ? 2 : 1);
        const int digits = wide ? 4 : 2;
        ushort code = 0;
        if (first + digits > n || !escapedCode(key, first, digits, &code)) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

bool IniText::unescapedValue(const QByteArray &value, bool utf8, QString *text)
{
    return ValueParser(value, utf8).parse(text);
}

bool IniText::isObject(const QString &value)
{
    if (!value.startsWith(QLatin1Char('@')) || !value.endsWith(QLatin1Char(')'))) {
        return false;
    }
    const auto starts = [&value](const char *form) {
        return value.startsWith(QLatin1String(form));
    };
    if (starts("@ByteArray(") || starts("@Variant(") || starts("@DateTime(")) {
        return true;
    }
    if (starts("@Rect(")) {
        return argumentCount(value, 5) == 4;
    }
    if (starts("@Size(")) {
        return argumentCount(value, 5) == 2;
    }
    if (starts("@Point(")) {
        return argumentCount(value, 6) == 2;
    }
    return value == QLatin1String("@Invalid()");
}
