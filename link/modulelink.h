#pragma once

#include "link/packet.h"

#include <cstdint>
#include <functional>

class OperationGate;
class QObject;

// What a subsystem needs of the connection to the module: Module implements it.
// A subsystem sends through it, registers the codes of the messages it handles with the
// dispatcher, and holds the operation gate while it waits for answers (core/waiter.h).
class ModuleLink
{
public:
    using Handler = std::function<void(Packet &message)>;

    virtual ~ModuleLink() = default;

    // True while a module is connected and its link has not failed.
    virtual bool isConnected() const = 0;
    // Counts the connections made. An operation takes it at its start: it ended on the
    // connection it began on only while the module is connected and the count unchanged.
    virtual unsigned connectionSerial() const = 0;
    bool isConnectedSince(unsigned serial) const
    {
        return isConnected() && connectionSerial() == serial;
    }
    // Each returns false when nothing could be sent. A failed transfer marks the link failed
    // and closes the connection from the event loop, never under the caller.
    virtual bool sendPacket(const Packet &packet) = 0;
    virtual void sendFlashData(uint32_t address, const uint8_t *data, int length,
                               int &pendingRecords) = 0;
    virtual int sendEepromData(uint32_t address, const uint8_t *data, int length) = 0;
    // The synchronous exchange; only while the receive thread is stopped.
    virtual bool transact(const Packet &request, Packet &reply) = 0;

    // Messages with this code (bits 10-15 cleared) go to the handler once they are at least
    // minimumLength bytes long; shorter ones are dropped without a word. A null handler
    // marks a code that needs nothing done. A later registration replaces an earlier one.
    virtual void registerRoute(uint16_t code, int minimumLength, Handler handler) = 0;

    // One operation on the module at a time.
    virtual OperationGate *operationGate() = 0;
    // The parent of the dialogs and boxes a subsystem shows.
    virtual QObject *dialogParent() = 0;
};
