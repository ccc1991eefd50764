#include "presets/hostsnapshot.h"

#include "device/module.h"

void HostSnapshot::take(const Module &module)
{
    m_values.clear();
    for (int host = 0; host < module.hostCount(); ++host) {
        const HostEntry *entry = module.host(host);
        QVector<QByteArray> values;
        for (int place = 0; entry && place < entry->size(); ++place) {
            values << ParBase::valueBytes(entry->parameter(place));
        }
        m_values << values;
    }
}

bool HostSnapshot::differs(const Module &module, int host, int place) const
{
    const HostEntry *entry = module.host(host);
    const QByteArray &kept = m_values[host][place];
    return entry && !kept.isEmpty() && ParBase::valueBytes(entry->parameter(place)) != kept;
}

QVector<int> HostSnapshot::differing(const Module &module) const
{
    QVector<int> hosts;
    for (int host = 0; host < m_values.size(); ++host) {
        for (int place = 0; place < m_values[host].size(); ++place) {
            if (differs(module, host, place)) {
                hosts << host;
                break;
            }
        }
    }
    return hosts;
}

QVector<int> HostSnapshot::putBack(Module *module, bool all) const
{
    // A kept host list of another shape belongs to another enumeration: nothing fits it.
    if (m_values.size() != module->hostCount()) {
        return {};
    }
    QVector<int> sent;
    const auto send = [&](int host, int place) {
        const QByteArray &kept = m_values[host][place];
        const HostEntry *entry = module->host(host);
        ParBase *parameter = entry ? entry->parameter(place) : nullptr;
        if (!parameter || kept.isEmpty() || (!all && !differs(*module, host, place))) {
            return;
        }
        ParBase::setValueBytes(parameter, kept);
        module->cmdParSet(host, place);
        if (sent.isEmpty() || sent.last() != host) {
            sent << host;
        }
    };
    // The view selector goes last: the module then shows the view it showed before.
    const int hosts = int(m_values.size());
    for (int turn = 1; turn <= hosts; ++turn) {
        const int host = turn % hosts;
        const int places = int(m_values[host].size());
        for (int place = host == 0 ? 1 : 0; place < places; ++place) {
            send(host, place);
        }
    }
    if (hosts > 0 && !m_values[0].isEmpty()) {
        send(0, 0);
    }
    return sent;
}
