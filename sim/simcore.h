#pragma once

class SimMessage;

// What a message handler may ask of the module core. Handlers run with the module's lock
// held, so they call back only through this interface.
class SimCore
{
public:
    // Queues a message the module sends; the core sets its length bits and applies the
    // reply faults (silence, dropping, duplicating).
    virtual void send(const SimMessage &message) = 0;
    // The module leaves the bus at once and comes back after delayMs as a new device.
    virtual void restart(int delayMs) = 0;
    // The module goes on as it is for lingerMs, then the firmware restarts it (restartNow).
    virtual void restartLater(int lingerMs) = 0;

protected:
    ~SimCore() = default;
};
