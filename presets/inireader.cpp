#include "presets/inireader.h"

#include "presets/initext.h"

#include <QHash>
#include <QMap>
#include <QtGlobal>

namespace
{

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool isLineSpace(char c)
{
    return IniText::isBlank(c) || IniText::endsLine(c);
}

bool isSpecial(char c)
{
    return IniText::endsLine(c) || c == '"' || c == ';' || c == '=' || c == '\\';
}

// QSettings keeps a key only in the form its lookups make of a key: no slash at either end,
// none doubled. One in any other form is never found again.
bool isLookedUp(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
           !key.contains(QLatin1String("//"));
}

} // namespace

IniReader::IniReader(const QByteArray &bytes)
{
    // After a byte order mark the values are UTF-8 (on Qt 6 they always are), but the lines
    // of the first section start before it: a key on the first line begins with it (which
    // Qt 6 drops as it decodes the key).
    m_utf8 = bytes.startsWith(ByteOrderMark);
    readSections(bytes, m_utf8 ? int(ByteOrderMark.size()) : 0);
}

// A line ends at a line break or a comment outside quotes; blank lines and comment lines
// before it are skipped.
bool IniReader::nextLine(const QByteArray &data, int *position, Line *line)
{
    const int n = int(data.size());
    int start = *position;
    while (start < n && isLineSpace(data.at(start))) {
        ++start;
    }
    bool inQuotes = false;
    int equals = -1;
    int i = start;
    while (i < n) {
        while (i < n && !isSpecial(data.at(i))) {
            ++i;
        }
        if (i == n) {
            break;
        }
        const char c = data.at(i++);
        if (c == '=') {
            equals = !inQuotes && equals < 0 ? i - 1 : equals;
        } else if (IniText::endsLine(c)) {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            // The escaped character is part of the line, a line break of either form too.
            if (i < n) {
                const char escaped = data.at(i++);
                if (i < n && IniText::endsLine(escaped) && IniText::endsLine(data.at(i)) &&
                    data.at(i) != escaped) {
                    ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' that starts a comment line
            while (i < n && !IniText::endsLine(data.at(i))) {
                ++i;
            }
            while (i < n && isLineSpace(data.at(i))) {
                ++i;
            }
            start = i;
        } else if (!inQuotes) { // ';' that starts a comment after the line
            --i;
            break;
        }
    }
    *position = i;
    *line = Line{start, i - start, equals};
    return line->length > 0;
}

// The sections' lines are gathered first, those of sections of one name together, and read
// in the order of their names.
void IniReader::readSections(const QByteArray &data, int from)
{
    QMap<QString, QByteArray> sections;
    QString section;
    int sectionStart = 0;
    const auto close = [&](int end) {
        QByteArray &lines = sections[section];
        if (!lines.isEmpty()) {
            lines += '\n';
        }
        lines += data.mid(sectionStart, end - sectionStart);
    };
    int position = from;
    Line line;
    while (nextLine(data, &position, &line)) {
        if (data.at(line.start) != '[') {
            continue;
        }
        close(line.start);
        int end = int(data.indexOf(']', line.start));
        if (end < 0 || end >= line.start + line.length) {
            m_wellFormed = false;
            end = line.start + line.length;
        }
        const QByteArray name = data.mid(line.start + 1, end - line.start - 1).trimmed();
        if (name.compare("general", Qt::CaseInsensitive) == 0) {
            section.clear(); // the keys outside any group
        } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
            section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
        } else {
            section = IniText::unescapedKey(name) + QLatin1Char('/');
        }
        sectionStart = position;
    }
    close(int(data.size()));
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        readSection(it.key(), it.value());
    }
}

void IniReader::readSection(const QString &section, const QByteArray &data)
{
    int position = 0;
    Line line;
    while (nextLine(data, &position, &line)) {
        if (line.equals < 0) {
            continue;
        }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        int keyEnd = line.equals;
        while (keyEnd > line.start && IniText::isBlank(data.at(keyEnd - 1))) {
            --keyEnd;
        }
        const QByteArray key = data.mid(line.start, keyEnd - line.start);
#else
        const QByteArray key = data.mid(line.start, line.equals - line.start).trimmed();
#endif
        Entry entry =
            valueOf(data.mid(line.equals + 1, line.start + line.length - line.equals - 1));
        entry.key = section + IniText::unescapedKey(key);
        add(entry);
    }
}

IniReader::Entry IniReader::valueOf(const QByteArray &value) const
{
    Entry entry;
    QString text;
    if (!IniText::unescapedValue(value, m_utf8, &text)) {
        entry.isList = true;
        return entry;
    }
    // QSettings writes the '@' that starts a text as "@@", and a text holding a NUL as
    // "@String(...)"; what else starts with '@' is an object only in the forms it makes.
    static const QLatin1String textForm("@String(");
    if (text.startsWith(textForm) && text.endsWith(QLatin1Char(')'))) {
        entry.text = text.mid(textForm.size(), text.size() - textForm.size() - 1);
    } else if (IniText::isObject(text)) {
        return entry;
    } else if (text.startsWith(QLatin1String("@@"))) {
        entry.text = text.mid(1);
    } else {
        entry.text = text;
    }
    entry.isText = true;
    return entry;
}

// A key read again takes the new value where it first stood.
void IniReader::add(const Entry &entry)
{
    if (!isLookedUp(entry.key)) {
        return;
    }
    const auto earlier = m_places.constFind(entry.key);
    if (earlier != m_places.constEnd()) {
        m_entries[earlier.value()] = entry;
        return;
    }
    m_places.insert(entry.key, int(m_entries.size()));
    m_entries.append(entry);
}
