#pragma once

#include <cstdint>

// What the firmware update needs of the connection beyond sending (ModuleLink): Module
// implements it. The update switches to synchronous exchanges, lets the connection go and
// has the module found again after each restart.
class FirmwareLink
{
public:
    virtual ~FirmwareLink() = default;

    // Stops the receive thread and reads away what the module still has queued: from now on
    // transact alone reads its replies.
    virtual void stopListening() = 0;
    virtual void closeConnection() = 0;
    // The connected module is about to restart: it is looked for at the same bus port and
    // connected again as soon as it is back, and scanned for after a while at the latest.
    virtual void watchForReturn() = 0;
    // The firmware version the connected module reported.
    virtual uint16_t firmwareVersion() const = 0;
};
