/*
 * Diverts Qt's debug messages into a mutex-guarded list and hands other severities to the handler
 * installed before. The list and the saved handler are globals, so one capture may live at a time.
 */
#include "debugcapture.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace
{
QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg) {
        QMutexLocker lock(&g_mutex);
        g_lines << message;
        return;
    }
    if (g_previous) {
        g_previous(type, context, message);
    }
}
} // namespace

DebugCapture::DebugCapture()
{
    // The list outlives a capture, so lines of an earlier one go first.
    clear();
    g_previous = qInstallMessageHandler(collect);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(g_previous);
}

QStringList DebugCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void DebugCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
