#include "diagnostics/screenstream.h"

#include "core/operationgate.h"
#include "diagnostics/screenframes.h"
#include "link/modulelink.h"

#include <QTimer>

#include <algorithm>

ScreenStream::ScreenStream(ModuleLink *link, ScreenFrames *frames, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_frames(frames)
    , m_silenceTimer(new QTimer(this))
{
    m_silenceTimer->setSingleShot(true);
    connect(m_silenceTimer, &QTimer::timeout, this, &ScreenStream::checkSilence);
    connect(m_frames, &ScreenFrames::completed, this, &ScreenStream::onCompleted);
    connect(m_link->operationGate(), &OperationGate::busyChanged, this, &ScreenStream::onGateBusy);
}

void ScreenStream::setWatched(bool watched)
{
    if (watched == m_watched) {
        return;
    }
    const bool wasStreaming = isStreaming();
    m_watched = watched;
    followStreaming(wasStreaming);
}

void ScreenStream::setLinkReady(bool ready)
{
    if (ready == m_linkReady) {
        return;
    }
    const bool wasStreaming = isStreaming();
    m_linkReady = ready;
    followStreaming(wasStreaming);
}

void ScreenStream::followStreaming(bool wasStreaming)
{
    if (isStreaming() == wasStreaming) {
        return;
    }
    m_current = false;
    m_stale = !m_last.isNull();
    if (!isStreaming()) {
        m_silenceTimer->stop();
        // Nobody waits for the screen on its way; an operation's own one it keeps.
        if (!m_link->operationGate()->isBusy()) {
            m_frames->abandon();
        }
    }
    emit changed();
    askNext();
}

ScreenStream::State ScreenStream::state() const
{
    if (!isStreaming()) {
        return State::Off;
    }
    if (m_link->operationGate()->isBusy()) {
        return State::Paused;
    }
    if (m_last.isNull()) {
        return State::Waiting;
    }
    return m_stale ? State::Stale : State::Live;
}

QImage ScreenStream::currentFrame() const
{
    return isStreaming() && m_current && !m_stale ? m_last : QImage();
}

bool ScreenStream::isCollectingCurrent() const
{
    return m_frames->isCollecting() && m_askedAfter == m_operationsEnded;
}

void ScreenStream::askNext()
{
    if (!isStreaming() || m_link->operationGate()->isBusy()) {
        return;
    }
    if (!m_frames->isCollecting()) {
        if (!m_frames->request()) {
            return;
        }
        m_askedAfter = m_operationsEnded;
    }
    m_silenceTimer->start(ScreenFrames::SilenceMs);
}

void ScreenStream::onCompleted(const QImage &image)
{
    m_last = image;
    m_stale = false;
    m_current = m_askedAfter == m_operationsEnded && !m_link->operationGate()->isBusy();
    ++m_framesReceived;
    emit changed();
    // From the event loop: a key press or a drag that came meanwhile goes first.
    QMetaObject::invokeMethod(this, &ScreenStream::askNext, Qt::QueuedConnection);
}

void ScreenStream::onGateBusy(bool busy)
{
    // What an operation does may change the screen: a frame asked for before it ended no
    // longer shows the screen as it is.
    m_current = false;
    if (!busy) {
        ++m_operationsEnded;
        // From the event loop: the gate opens inside the operation's last step.
        QTimer::singleShot(0, this, &ScreenStream::askNext);
    }
    emit changed();
}

void ScreenStream::checkSilence()
{
    if (!isStreaming() || !m_frames->isCollecting()) {
        return;
    }
    // Under an operation the screen on its way may be the operation's: it is looked at
    // again when the operation has ended (askNext).
    if (m_link->operationGate()->isBusy()) {
        return;
    }
    const qint64 quiet = m_frames->quietMs();
    if (quiet < ScreenFrames::SilenceMs) {
        m_silenceTimer->start(int(std::max<qint64>(1, ScreenFrames::SilenceMs - quiet)));
        return;
    }
    m_frames->abandon();
    m_stale = true;
    emit changed();
    askNext();
}
