/*
 * Keeps two process-wide sinks, each built on first use, and skips an empty one; announceLine()
 * feeds the log before the status sink, and each setter returns the replaced sink for putting back
 * later.
 */
#include "log.h"

namespace
{
LogSink &sink()
{
    static LogSink installed;
    return installed;
}

LogSink &statusSink()
{
    static LogSink installed;
    return installed;
}
} // namespace

LogSink setLogSink(LogSink newSink)
{
    LogSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

void appendLine(const QString &line)
{
    if (sink()) {
        sink()(line);
    }
}

LogSink setStatusSink(LogSink newSink)
{
    LogSink previous = std::move(statusSink());
    statusSink() = std::move(newSink);
    return previous;
}

void announceLine(const QString &line)
{
    appendLine(line);
    if (statusSink()) {
        statusSink()(line);
    }
}
