#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>

#include <vector>

class ModuleLink;
struct Packet;

// Collects the module's screen, one snapshot request at a time. The chunks carry no mark of
// the request they answer, but the module answers in order and sends every chunk of a
// screen once: the chunks still owed to a request that was given up are counted, and those
// that come first after it are dropped instead of being taken into the next screen.
class ScreenFrames : public QObject
{
    Q_OBJECT

public:
    enum : int { Width = 320, Height = 240, ChunkWords = 30, Chunks = 2560 };
    // The module sends a screen's chunks back to back: after this long without one, nothing
    // more comes of the requests before, and what they still owed is lost.
    static constexpr int SilenceMs = 500;

    ScreenFrames(ModuleLink *link, QObject *parent);

    // Sends a snapshot request and collects its screen; one still collected is given up.
    // False when nothing could be sent.
    bool request();
    // The screen being collected is given up; what it is still owed is dropped as it comes.
    void abandon();
    // The connection ended: nothing more comes of any request.
    void forget();

    bool isCollecting() const { return m_collecting; }
    // Chunks of the screen being collected that have not come yet.
    int missingChunks() const { return m_missing; }
    // Milliseconds since the last chunk came, or since the last request if none came since.
    qint64 quietMs() const { return m_lastActivity.elapsed(); }
    // Requests sent on this connection.
    int requestsSent() const { return m_requests; }

Q_SIGNALS:
    // A screen came whole: every chunk of the last request is in.
    void completed(const QImage &image);

private:
    void onChunk(const Packet &message);

    ModuleLink *m_link = nullptr;
    bool m_collecting = false;
    QByteArray m_words;
    std::vector<bool> m_arrived;
    int m_missing = 0;
    // Chunks that came for the screen being collected, each copy counted.
    int m_received = 0;
    // Chunks still owed to requests that were given up.
    int m_owed = 0;
    int m_requests = 0;
    QElapsedTimer m_lastActivity;
};
