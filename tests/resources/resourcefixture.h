#pragma once

// What the resource memory suites share: a dock with a loaded resource memory on the
// virtual module, and the bytes of the messages they look at.
#include "app/usbdock.h"
#include "resources/resourcememory.h"
#include "tests/support/dockfixture.h"

#include <QByteArray>
#include <QPair>
#include <QVector>

#include <cstdint>

namespace ResourceTest
{

constexpr uint32_t FourMiBChip = 0xEF4016;
constexpr uint32_t TwoMiBChip = 0xBF2541;
constexpr int Sector = 4096;
constexpr int TableBytes = 128 * 32;
// The sample images (slots 1 to 3) occupy 38 + 3 + 1 sectors above the table; new images
// go to the sector after the last of them.
constexpr int AboveSamples = TableBytes + (38 + 3 + 1) * Sector;

enum Code : uint16_t {
    ReadRequest = 0x0003,
    FlashData = 0x0004,
    SectorErase = 0x0005,
    ReadData = 0x0203,
};

VirtualOrvane::Setup flash(uint32_t identifier,
                           VirtualOrvane::FlashState state = VirtualOrvane::FlashState::Formatted);
// Deterministic bytes; different seeds differ from the first byte on.
QByteArray pattern(int size, int seed);
int le16(const QByteArray &bytes, int offset);
uint32_t le32(const QByteArray &bytes, int offset);
// The code of a message without the length bits the module sets.
uint16_t codeOf(const QByteArray &message);
// A resource read data message as the module sends it.
QByteArray readData(uint32_t address, const QByteArray &bytes);

// A dock whose module is connected and whose resource memory is loaded.
class LoadedDock : public DockFixture
{
public:
    explicit LoadedDock(const VirtualOrvane::Setup &setup = {})
        : DockFixture(setup)
    {
    }

    ResourceMemory &memory() const { return dock->resourceMemory(); }
    bool add(int slot, const QByteArray &image, const QByteArray &name = "Test");
    QByteArray cached(int slot) const;
    QByteArray onModule(int slot) const;
    // The module's flash holds the model's table and every cached image at its address.
    void verifyModuleMatchesModel() const;
    // Every flash data record the program sent, as (address, count).
    QVector<QPair<uint32_t, int>> records() const;
};

} // namespace ResourceTest
