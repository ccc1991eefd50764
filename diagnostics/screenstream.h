#pragma once

#include <QImage>
#include <QObject>

class ModuleLink;
class QTimer;
class ScreenFrames;

// The module's screen, live: while someone watches it and the connection is ready, the
// screen is asked for again as soon as the last one came, so frames follow each other at
// the rate the link allows. An operation on the module pauses the requests and they resume
// when it ends; a parameter edit is one packet sent at once, never queued behind a request.
// Only a screen that came whole is shown; when one does not, the last stays, marked stale.
class ScreenStream : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Off,     // nobody watches, or no module is ready
        Waiting, // the first frame is on its way
        Live,    // the last frame is the newest the module sent
        Paused,  // an operation holds the module
        Stale,   // the last frame asked for did not come whole, or came before a pause
    };

    ScreenStream(ModuleLink *link, ScreenFrames *frames, QObject *parent);

    // The face shows the screen: frames are asked for while it does.
    void setWatched(bool watched);
    bool isWatched() const { return m_watched; }
    // The connection is ready for requests (false once it closed).
    void setLinkReady(bool ready);
    bool isStreaming() const { return m_watched && m_linkReady; }
    State state() const;

    // The last screen that came whole (null before the first).
    const QImage &lastFrame() const { return m_last; }
    // The last frame, when it shows the screen as it is now: it came whole on a request made
    // after the last operation ended, and the stream is running. Null otherwise.
    QImage currentFrame() const;
    // A screen is on its way that was asked for after the last operation ended.
    bool isCollectingCurrent() const;
    // Frames that came whole since the stream was made.
    int framesReceived() const { return m_framesReceived; }

Q_SIGNALS:
    // lastFrame() or state() changed.
    void changed();

private:
    void askNext();
    void onCompleted(const QImage &image);
    void onGateBusy(bool busy);
    // A screen that stopped coming is given up.
    void checkSilence();
    // Streaming stopped or started: the frame shown is no longer the newest.
    void followStreaming(bool wasStreaming);

    ModuleLink *m_link = nullptr;
    ScreenFrames *m_frames = nullptr;
    QTimer *m_silenceTimer = nullptr;
    bool m_watched = false;
    bool m_linkReady = false;
    bool m_stale = false;
    bool m_current = false;
    // Operations that ended, and how many had when the screen being collected was asked for.
    int m_operationsEnded = 0;
    int m_askedAfter = -1;
    int m_framesReceived = 0;
    QImage m_last;
};
