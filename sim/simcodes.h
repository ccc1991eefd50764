#pragma once

#include <cstdint>

// The module's own view of the wire: its USB identity and the message codes it knows.
// Kept apart from the program's table on purpose, so that a wrong code on either side
// shows up as a conversation that does not work.
namespace SimUsb
{
constexpr uint16_t VendorId = 0x04D8;
constexpr uint16_t ProductId = 0x3101;
constexpr uint8_t BusNumber = 1;
constexpr int Configuration = 1;
constexpr int Interface = 0;
constexpr unsigned char EndpointOut = 0x01;
constexpr unsigned char EndpointIn = 0x81;
constexpr int PacketSize = 64;
} // namespace SimUsb

namespace SimCode
{
enum : uint16_t {
    // Requests and messages the module receives.
    StatusAck = 0x0000,
    VersionRequest = 0x0001,
    Restart = 0x0002,
    FlashRead = 0x0003,
    FlashData = 0x0004,
    FlashErase = 0x0005,
    SnapshotRequest = 0x000A,
    LoadInfoRequest = 0x000B,
    EepromRead = 0x000C,
    EepromWrite = 0x000D,
    PresetInfoRequest = 0x0006,
    PresetLoad = 0x0007,
    PresetStore = 0x0008,
    PresetErase = 0x0009,
    ConfigCountRequest = 0x0010,
    ConfigInfoRequest = 0x0011,
    ParameterRequest = 0x0012,
    ParameterValue = 0x0013,
    SaveSettings = 0x0014,
    FirmwareChunk = 0x01F0,
    FirmwareWrite = 0x01F1,

    // Messages the module sends.
    StatusAckReply = 0x0200,
    Version = 0x0201,
    FlashReadData = 0x0203,
    FlashDataAck = 0x0204,
    FlashEraseAck = 0x0205,
    SnapshotData = 0x020A,
    LoadInfo = 0x020B,
    EepromReadData = 0x020C,
    EepromWriteAck = 0x020D,
    PresetInfo = 0x0206,
    PresetLoaded = 0x0207,
    PresetStored = 0x0208,
    PresetErased = 0x0209,
    ConfigCount = 0x0210,
    ConfigInfo = 0x0211,
    ParameterDefinition = 0x0212,
    FirmwareChunkAck = 0x03F0,
    FirmwareWriteAck = 0x03F1,
    FirmwareRefused = 0x03FF,
};
} // namespace SimCode
