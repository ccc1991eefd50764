/*
 * Writes results, messages and errors to two C streams and remembers the first write that failed.
 * The writing methods all end in the write() helpers, which flush after each call. A failure is
 * kept in file-wide variables, shared by all Output objects, so written() has to come last to turn
 * it into an exit code.
 */
#include "ctl/output.h"

#include "core/filewriter.h"
#include "ctl/exitcode.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>

namespace
{

// The first stream a write failed on, and the system's reason.
FILE *g_failedStream = nullptr;
// Means something only once g_failedStream is set; kept because later calls may change errno.
int g_failure = 0;

void write(FILE *stream, const QByteArray &bytes)
{
    const bool written =
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    // fflush() stands first so that it runs even after a short write.
    if ((fflush(stream) != 0 || !written) && !g_failedStream) {
        g_failedStream = stream;
        g_failure = errno;
    }
}

void write(FILE *stream, const QString &text)
{
    write(stream, text.toLocal8Bit());
}

} // namespace

void Output::table(const QVector<QStringList> &rows) const
{
    QVector<int> widths;
    for (const QStringList &row : rows) {
        for (int column = 0; column < row.size(); ++column) {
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
            // Cells "7" and "12" give width 2, so both are padded to 4.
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
        // The value 5 becomes "[5]", and dropping the first and last byte leaves "5".
        bytes = bytes.mid(1, bytes.size() - 2);
    }
    write(m_out, bytes + '\n');
}

void Output::message(const QString &text) const
{
    // With JSON, stdout must hold nothing but the document.
    if (!m_quiet && !m_json) {
        write(m_out, text + QLatin1Char('\n'));
    }
}

void Output::error(const QString &text) const
{
    write(m_err, QStringLiteral("meterdeckctl: ") + text + QLatin1Char('\n'));
}

int Output::written(int code) const
{
    const bool flushed = fflush(m_out) == 0;
    const int failure = g_failedStream == m_out ? g_failure : errno;
    // ferror() stays set after an earlier failed write, even when this flush succeeds.
    if (flushed && !ferror(m_out)) {
        return code;
    }
    error(FileWriter::failureText(QCoreApplication::translate("Output", "standard output"),
                                  qt_error_string(failure)));
    return code == ExitCode::Done || code == ExitCode::Incomplete ? int(ExitCode::Failed) : code;
}
