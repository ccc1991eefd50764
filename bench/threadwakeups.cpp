#include "bench/threadwakeups.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace
{

QByteArray readTaskFile(int task, const char *name)
{
    QFile file(QStringLiteral("/proc/self/task/%1/%2").arg(task).arg(QLatin1String(name)));
    // A thread may end after it was listed; its file then cannot be opened, and the empty result
    // counts as zero.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long taskContextSwitches(int task)
{
    long total = 0;
    for (const QByteArray &line : readTaskFile(task, "status").split('\n')) {
        // Matches both the voluntary_ctxt_switches and the nonvoluntary_ctxt_switches line, so the
        // two are summed.
        if (line.contains("ctxt_switches:")) {
            total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        }
    }
    return total;
}

// The first figure of schedstat is the thread's time on a core in nanoseconds.
double taskCpuSeconds(int task)
{
    return readTaskFile(task, "schedstat").split(' ').value(0).toDouble() / 1e9;
}

} // namespace

QSet<int> threadIds()
{
    QSet<int> ids;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        ids.insert(task.toInt());
    }
    return ids;
}

ThreadCost ThreadCost::now(const QSet<int> &excluded)
{
    ThreadCost cost;
    for (int task : threadIds()) {
        if (!excluded.contains(task)) {
            cost.wakeups += taskContextSwitches(task);
            cost.cpuSeconds += taskCpuSeconds(task);
        }
    }
    return cost;
}
