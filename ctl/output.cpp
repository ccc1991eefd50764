/*
 * Formats results, messages and errors and writes them to the two streams an Output holds. Text
 * passes through one helper that converts it to the local 8-bit encoding, while JSON goes out as
 * the UTF-8 bytes Qt produces. Both paths end with a flush, so output is not held back in a
 * buffer.
 */
#include "ctl/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace
{

void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

} // namespace

void Output::table(const QVector<QStringList> &rows) const
{
    QVector<int> widths;
    for (const QStringList &row : rows) {
        for (int column = 0; column < row.size(); ++column) {
            // Rows may differ in length: a column gets its width entry from the first row that
            // reaches it.
            if (widths.size() <= column) {
                widths.append(0);
            }
            widths[column] = qMax(widths[column], row[column].size());
        }
    }
    QString text;
    for (const QStringList &row : rows) {
        for (int column = 0; column < row.size(); ++column) {
            const bool last = column == row.size() - 1;
            // Two spaces part the columns: with cells "7" and "12" the width is 2, and both are
            // padded to 4 characters.
            text += last ? row[column] : row[column].leftJustified(widths[column] + 2);
        }
        text += QLatin1Char('\n');
    }
    write(m_out, text);
}

void Output::line(const QString &text) const
{
    write(m_out, text + QLatin1Char('\n'));
}

void Output::json(const QJsonValue &value) const
{
    QByteArray bytes;
    if (value.isArray()) {
        bytes = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    } else if (value.isObject()) {
        bytes = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else {
        // A document holds an array or an object: a single value is cut out of one.
        bytes = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Drops the brackets: [5] is three bytes, and the one at index 1 is kept.
        bytes = bytes.mid(1, bytes.size() - 2);
    }
    fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    fputc('\n', m_out);
    fflush(m_out);
}

void Output::message(const QString &text) const
{
    if (!m_quiet) {
        write(m_out, text + QLatin1Char('\n'));
    }
}

void Output::error(const QString &text) const
{
    write(m_err, QStringLiteral("meterdeckctl: ") + text + QLatin1Char('\n'));
}
