#pragma once

#include <QVector>

#include <cstdint>

class SimMessage;

// One part of the module's firmware: it takes the messages of its codes from the core.
class SimHandler
{
public:
    virtual ~SimHandler() = default;
    virtual QVector<uint16_t> codes() const = 0;
    virtual void handle(const SimMessage &message) = 0;
    // The update loader runs only the handlers that say so; it ignores everything else.
    virtual bool runsInLoader() const { return false; }
};
