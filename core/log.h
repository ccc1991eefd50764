#pragma once

#include <QString>

#include <functional>

// The program's log of user-visible lines. Every subsystem appends through appendLine; the
// console pane registers itself as the sink, so nothing below the window depends on it.
using LogSink = std::function<void(const QString &line)>;

// Installs the sink (an empty one drops lines) and returns the one it replaces.
LogSink setLogSink(LogSink sink);

// Appends a finished line; without a sink the line goes nowhere.
void appendLine(const QString &line);

// The text of a log line. The log is English in every language of the window: users quote
// its lines in reports, scripts and the status line read them. So a line is written with
// logText() where other texts use tr(): lupdate does not collect it and no translator
// changes it. Fill placeholders with arg() as with tr().
inline QString logText(const char *text)
{
    return QString::fromUtf8(text);
}

// A line that says what an action did (saved, stored, loaded, backed up): it goes to the log
// and, through the status sink, to where the window shows the last action (its status bar).
LogSink setStatusSink(LogSink sink);
void announceLine(const QString &line);
