#pragma once

#include <QImage>
#include <QObject>

class ModuleLink;
class ScreenFrames;
class ScreenStream;
struct Packet;

// The module's diagnostics: the load info, said while someone watches it (the load info
// dialog, which asks for it once a second), the screen live while someone watches it, and
// the snapshot of the screen saved as a PNG file.
class Diagnostics : public QObject
{
    Q_OBJECT

public:
    Diagnostics(ModuleLink *link, QObject *parent);

    ScreenStream *screenStream() const { return m_stream; }
    // Whether the connection is ready (Module::connectionChanged), and its end.
    void setLinkReady(bool ready);
    void connectionClosed();

    void requestLoadInfo();
    // While the load is watched, each answer to requestLoadInfo() is said by loadInfo().
    void startLoadWatch();
    void stopLoadWatch();
    bool isLoadWatched() const { return m_loadWatched; }
    // How a snapshot ended: only Written wrote a file; a box said why for Failed.
    enum class SnapshotEnd { Written, NotConnected, Busy, Cancelled, Failed };
    // Takes the screen and saves it where the user says.
    SnapshotEnd snapshot();

Q_SIGNALS:
    // The frame rate and the shares of the load, as lines for the user.
    void loadInfo(const QString &text);
    // The same answer as figures: the shares in percent, negative when the module measured
    // no span to share.
    void loadMeasured(int framesPerSecond, double displayPercent, double processPercent);

private:
    void onLoadInfo(const Packet &message);
    // Collects the screen into image; the number of chunks that never came, 0 when all did.
    int collectScreen(QImage &image);
    SnapshotEnd saveSnapshot(const QImage &image);

    ModuleLink *m_link = nullptr;
    bool m_loadWatched = false;
    ScreenFrames *m_frames = nullptr;
    ScreenStream *m_stream = nullptr;
};
