#include "log.h"

namespace
{
LogSink &sink()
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
