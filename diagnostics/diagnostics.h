#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

class ModuleLink;
class QDialog;
class QLabel;
struct Packet;

// The module's two diagnostics: the load info dialog, which asks for the frame rate and
// load once a second while it is open, and the snapshot of the screen saved as a PNG file.
class Diagnostics : public QObject
{
    Q_OBJECT

public:
    enum : int { ScreenWidth = 320, ScreenHeight = 240, ChunkWords = 30, Chunks = 2560 };

    Diagnostics(ModuleLink *link, QObject *parent);

    void realtimeInfo();
    void requestLoadInfo();
    void snapshot();
    // The connection closed: an open load info dialog goes with it.
    void closeDialog();

private:
    void onLoadInfo(const Packet &message);
    void onSnapshotData(const Packet &message);
    // Collects the screen; the number of chunks that never came, 0 when all did.
    int collectScreen();
    void saveSnapshot(const QImage &image);

    ModuleLink *m_link = nullptr;
    QPointer<QDialog> m_loadDialog;
    QPointer<QLabel> m_loadLabel;
    // The screen being collected (empty when no snapshot runs) and which chunks are in.
    QByteArray m_snapshotBuffer;
    std::vector<bool> m_chunkArrived;
    int m_missingChunks = 0;
};
