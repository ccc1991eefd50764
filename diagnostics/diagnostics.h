#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <vector>

class ModuleLink;
struct Packet;

// The module's two diagnostics: the load info, said while someone watches it (the load
// info dialog, which asks for it once a second), and the snapshot of the screen saved as a
// PNG file.
class Diagnostics : public QObject
{
    Q_OBJECT

public:
    enum : int { ScreenWidth = 320, ScreenHeight = 240, ChunkWords = 30, Chunks = 2560 };

    Diagnostics(ModuleLink *link, QObject *parent);

    void requestLoadInfo();
    // While the load is watched, each answer to requestLoadInfo() is said by loadInfo().
    void startLoadWatch();
    void stopLoadWatch();
    bool isLoadWatched() const { return m_loadWatched; }
    void snapshot();

Q_SIGNALS:
    // The frame rate and the shares of the load, as lines for the user.
    void loadInfo(const QString &text);
    // The same answer as figures: the shares in percent, negative when the module measured
    // no span to share.
    void loadMeasured(int framesPerSecond, double displayPercent, double processPercent);

private:
    void onLoadInfo(const Packet &message);
    void onSnapshotData(const Packet &message);
    // Collects the screen; the number of chunks that never came, 0 when all did.
    int collectScreen();
    void saveSnapshot(const QImage &image);

    ModuleLink *m_link = nullptr;
    bool m_loadWatched = false;
    // The screen being collected (empty when no snapshot runs) and which chunks are in.
    QByteArray m_snapshotBuffer;
    std::vector<bool> m_chunkArrived;
    int m_missingChunks = 0;
};
