#pragma once

#include <QByteArray>

#include <cstdint>

// The resource flash a virtual module starts with.
enum class SimFlashState {
    Formatted,   // slot table of 128 entries with a few sample images
    Unformatted, // every byte 0xFF
    Blank,       // a valid header that announces 0 entries
};
// Which of the two firmware images the update loader received whole, if either.
enum class SimImageMatch { None, Left, Right };

// What a virtual module is made as (VirtualOrvane::Setup). Its own header, so that the
// parts of the module that take it need not know the whole module.
struct SimSetup {
    uint16_t firmwareVersion = 0x0112;
    uint16_t ioVersion = 0x0103;
    uint16_t hardwareVersion = 0x0002;
    // 0xEF4016, 0xBF254A, 0xBF2642: 4 MiB; 0xBF2541, 0xBF2641: 2 MiB; else no flash.
    uint32_t flashIdentifier = 0xEF4016;
    // The upper 16 bits are the number of preset slots.
    uint32_t presetsWord = 0x00080020;
    // A few preset slots start out filled (slots 0, 2 and 5, where they exist).
    bool samplePresets = true;
    bool hasStatusWord = true;
    uint16_t statusWord = 0x0001;
    // The version the module runs after the loader received a whole accepted image.
    uint16_t updatedFirmwareVersion = 0x0112;
    SimFlashState flashState = SimFlashState::Formatted;
    // Entries of a formatted table, the header included; the samples lie above it.
    int tableEntries = 128;
    // The two firmware images the update loader accepts.
    QByteArray leftImage;
    QByteArray rightImage;
    // Time away from the bus after a restart request.
    int restartDelayMs = 300;
    // Time still on the bus after a restart request, answering as before (a real module
    // takes a moment to reset); 0: it leaves at once.
    int restartLingerMs = 0;
    // The real link's and module's timing (see SimPace); off, everything is at once.
    bool paced = false;
};
