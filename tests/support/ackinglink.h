#pragma once

#include "core/operationgate.h"
#include "core/waiter.h"
#include "link/modulelink.h"
#include "resources/resourcememory.h"

#include <QCoreApplication>

#include <functional>

// A module that acknowledges every sector erase and flash data record from the event loop
// and answers nothing else: a resource memory's table arrives only as its user hands it
// over. Header-only, so that the tests and the fuzz targets share it.
class AckingLink : public ModuleLink
{
public:
    ResourceMemory *memory = nullptr;

    bool isConnected() const override { return true; }
    unsigned connectionSerial() const override { return 1; }
    bool sendPacket(const Packet &packet) override
    {
        if ((packet.code() & Msg::CodeMask) == Msg::SectorErase) {
            later([this] { memory->onEraseAck(); });
        }
        return true;
    }
    void sendFlashData(uint32_t, const uint8_t *, int length, int &pendingRecords) override
    {
        for (int sent = 0; sent < length; sent += 56) {
            ++pendingRecords;
            later([this] { memory->onWriteAck(); });
        }
    }
    int sendEepromData(uint32_t, const uint8_t *, int) override { return 0; }
    bool transact(const Packet &, Packet &) override { return false; }
    void registerRoute(uint16_t, int, Handler) override {}
    OperationGate *operationGate() override { return &m_gate; }
    QObject *dialogParent() override { return nullptr; }

    // Runs the step from the event loop, as a reply from the module would arrive.
    static void later(std::function<void()> step)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [step = std::move(step)] {
                step();
                wakeWaiters();
            },
            Qt::QueuedConnection);
    }

private:
    OperationGate m_gate;
};
