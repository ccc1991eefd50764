#pragma once

#include "sim/simhandler.h"

#include <QVector>

#include <cstdint>

class SimCore;
class SimHosts;

// The module's screen and its load figures. The screen is drawn from the view the module
// shows and that view's colours, so a colour edit shows in the next snapshot; a snapshot
// goes out as 2560 chunks of 30 pixel words, not in index order.
class SimDisplay : public SimHandler
{
public:
    static constexpr int Width = 320;
    static constexpr int Height = 240;
    static constexpr int ChunkWords = 30;
    static constexpr int Chunks = Width * Height / ChunkWords;

    struct LoadFigures {
        int framesPerSecond = 0;
        int32_t displayTime = 0;
        int32_t processingTime = 0;
        int32_t totalTime = 0;
    };

    SimDisplay(SimCore &core, const SimHosts &hosts);

    QVector<uint16_t> codes() const override;
    void handle(const SimMessage &message) override;

    // RGB565 words column by column: pixel (x, y) at x * Height + y.
    QVector<uint16_t> screen() const;
    // Every later load info answer carries these figures instead of the module's own.
    void setLoadFigures(const LoadFigures &figures);

private:
    QVector<uint16_t> viewColours() const;
    void sendSnapshot();
    void sendLoadInfo();
    LoadFigures measuredLoad() const;

    SimCore &m_core;
    const SimHosts &m_hosts;
    int m_loadRequests = 0;
    bool m_fixedLoad = false;
    LoadFigures m_load;
};
