#pragma once

#include "sim/simhandler.h"
#include "sim/simparameter.h"

#include <QVector>

class SimCore;

// The module's configurations: the global host, then one host per view in the order of
// the view selector's options, each with one parameter per descriptor of its effect. It
// answers the program's enumeration, takes its edits, and reports changes made on the
// module itself.
class SimHosts : public SimHandler
{
public:
    SimHosts(SimCore &core, bool sampleImages);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;

    int hostCount() const { return m_hosts.size(); }
    int effect(int host) const;
    int parameterCount(int host) const;
    // -1 for a host or place that does not exist.
    int word(int host, int place) const;
    int value(int host, int place) const;
    int viewMode() const;
    // Whether the host has that place and the value is one it can hold as it is.
    bool takes(int host, int place, int value) const;
    int saveRequests() const { return m_saveRequests; }

    // The view switches to the next one, as a touch on the display does.
    void touch();
    bool setView(int view);
    bool setValue(int host, int place, int value);

    // Every value of every host, host by host, as a preset slot keeps them.
    using Values = QVector<QVector<int>>;
    Values values() const;
    // Applies a preset's values without reporting them: the module answers the load with
    // its own message. Places the preset does not hold keep their values.
    void setValues(const Values &values);
    // The current values with the view switched and that view's colours shaded, so that
    // each sample preset of the module looks different.
    Values sampleValues(int view, int shade) const;

private:
    struct Host {
        int effect = 0;
        QVector<SimParameter> parameters;
    };

    static Host makeHost(int effect, bool sampleImages);
    static void giveColours(Host &host);
    const SimParameter *parameter(int host, int place) const;
    void sendCount();
    void sendInfo(const SimMessage &request);
    void sendDefinition(const SimMessage &request);
    void takeValue(const SimMessage &message);
    void reportValue(int host, int place);

    SimCore &m_core;
    QVector<Host> m_hosts;
    int m_saveRequests = 0;
};
