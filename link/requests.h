#pragma once

#include "link/packet.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

// The fixed-layout requests, each built as the module expects it; send them with
// ModuleLink::sendPacket.
namespace Requests
{

// The resource flash and EEPROM read requests: the byte count, then the start address.
inline Packet readRequest(uint16_t code, uint16_t length, uint32_t address)
{
    Packet packet = Packet::withCode(code, 8);
    packet.put16(2, length);
    packet.put32(4, address);
    return packet;
}

inline Packet resourceRead(uint16_t length, uint32_t address)
{
    return readRequest(Msg::ResourceRead, length, address);
}

inline Packet eepromRead(uint16_t length, uint32_t address)
{
    return readRequest(Msg::EeRead, length, address);
}

inline Packet sectorErase(uint32_t address)
{
    Packet packet = Packet::withCode(Msg::SectorErase, 8);
    packet.put32(4, address);
    return packet;
}

// The preset slot info, load and erase requests carry only the slot.
inline Packet presetSlot(uint16_t code, uint16_t slot)
{
    Packet packet = Packet::withCode(code, 4);
    packet.put16(2, slot);
    return packet;
}

inline Packet presetStore(uint16_t slot, const QByteArray &name)
{
    Packet packet = Packet::withCode(Msg::PresetStore, 20);
    packet.put16(2, slot);
    // Copied up to the first NUL and padded; a name of 16 bytes or more has no terminator.
    const int end = name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0');
    memcpy(packet.data + 4, name.constData(), size_t(std::min(end, 16)));
    return packet;
}

inline Packet parameterRequest(uint16_t configuration, uint16_t parameter)
{
    Packet packet = Packet::withCode(Msg::ParameterRequest, 6);
    packet.put16(2, configuration);
    packet.put16(4, parameter);
    return packet;
}

} // namespace Requests
