#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

class Module;

// The values of every host of the module (the global host and each view host), as the
// program holds them: kept before an operation makes the module use other settings, and put
// back after it.
class HostSnapshot
{
public:
    // Keeps the values the program now holds for every host.
    void take(const Module &module);
    int hostCount() const { return int(m_values.size()); }
    // Sends every kept value that differs from what the program now holds, each view host's
    // first, then the global host's, the view selector last; with all, every kept value.
    // Returns the hosts whose values were sent.
    QVector<int> putBack(Module *module, bool all) const;
    // The hosts whose kept values differ from what the program now holds.
    QVector<int> differing(const Module &module) const;

private:
    bool differs(const Module &module, int host, int place) const;

    // By host, by place: each parameter's value payload; empty where no parameter was.
    QVector<QVector<QByteArray>> m_values;
};
