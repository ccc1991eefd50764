#pragma once

#include <cstdint>
#include <cstring>

// One message: the send buffer, the synchronous reply buffer and the receive queue entry.
// Every message starts with its 16-bit code word; all fields are little-endian.
struct Packet {
    int32_t length = 0;
    uint8_t data[64] = {};

    // Field access that never looks past the received bytes: missing bytes read as 0.
    uint8_t u8(int offset) const
    {
        return offset >= 0 && offset < length && offset < 64 ? data[offset] : 0;
    }
    uint16_t u16(int offset) const { return uint16_t(u8(offset) | (u8(offset + 1) << 8)); }
    uint32_t u32(int offset) const
    {
        return uint32_t(u16(offset)) | (uint32_t(u16(offset + 2)) << 16);
    }
    uint16_t code() const { return u16(0); }

    // Builders for outgoing messages; they grow the length as they write.
    void put16(int offset, uint16_t value)
    {
        data[offset] = uint8_t(value);
        data[offset + 1] = uint8_t(value >> 8);
        grow(offset + 2);
    }
    void put32(int offset, uint32_t value)
    {
        put16(offset, uint16_t(value));
        put16(offset + 2, uint16_t(value >> 16));
    }
    void grow(int end)
    {
        if (length < end) {
            length = end;
        }
    }

    static Packet withCode(uint16_t code, int length)
    {
        Packet packet;
        packet.put16(0, code);
        packet.length = length;
        return packet;
    }
};

// The module's USB link.
namespace UsbLink
{
constexpr uint16_t VendorId = 0x04D8;
constexpr uint16_t ProductId = 0x3101;
constexpr int Configuration = 1;
constexpr int Interface = 0;
constexpr unsigned char EndpointOut = 0x01;
constexpr unsigned char EndpointIn = 0x81;
constexpr int PacketSize = 64;
} // namespace UsbLink

// Message codes, named by their role; a reply carries the request's code plus 0x200.
namespace Msg
{
enum : uint16_t {
    StatusAck = 0x0000,
    VersionRequest = 0x0001,
    RestartRequest = 0x0002,
    ResourceRead = 0x0003,
    FlashData = 0x0004,
    SectorErase = 0x0005,
    PresetInfoRequest = 0x0006,
    PresetLoad = 0x0007,
    PresetStore = 0x0008,
    PresetErase = 0x0009,
    SnapshotRequest = 0x000A,
    LoadInfoRequest = 0x000B,
    EeRead = 0x000C,
    EeWrite = 0x000D,
    ConfigCountRequest = 0x0010,
    ConfigInfoRequest = 0x0011,
    ParameterRequest = 0x0012,
    ParameterValue = 0x0013,
    SaveToDevice = 0x0014,
    FirmwareChunk = 0x01F0,
    FirmwareSectorWrite = 0x01F1,

    StatusAckReply = 0x0200,
    Version = 0x0201,
    ResourceReadData = 0x0203,
    FlashWriteAck = 0x0204,
    SectorEraseAck = 0x0205,
    PresetInfo = 0x0206,
    PresetLoaded = 0x0207,
    PresetStored = 0x0208,
    PresetErased = 0x0209,
    SnapshotData = 0x020A,
    LoadInfo = 0x020B,
    EeReadData = 0x020C,
    EeWriteAck = 0x020D,
    ConfigCount = 0x0210,
    ConfigInfo = 0x0211,
    ParameterDefinition = 0x0212,
    FirmwareChunkAck = 0x03F0,
    FirmwareSectorWriteAck = 0x03F1,
};

constexpr uint16_t CodeMask = 0x03FF;
// The value the module's firmware expects in the status word acknowledgement.
constexpr uint16_t StatusConfirmation = 0x5AA5;
} // namespace Msg
