/*
 * Draws the frames of a screen stream in a dock and tells the stream whether the dock is visible.
 * The stream's changed signal reaches follow, which posts a redraw when the frame or its dimming
 * differs from what is drawn, and renews the state line at once. The posted showFrame takes the
 * newest frame, scales it for the zoom and the display, and hands it to the label. A change of
 * zoom redraws directly.
 */
#include "diagnostics/screendock.h"
#include "ui_screendock.h"

#include "core/whoseturn.h"
#include "diagnostics/screenframes.h"
#include "diagnostics/screenstream.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

ScreenDock::ScreenDock(ScreenStream *stream, QWidget *parent)
    : QDockWidget(parent)
    , m_ui(new Ui::ScreenDock)
    , m_stream(stream)
{
    m_ui->setupUi(this);
    keepRoomForFrame();
    connect(m_stream, &ScreenStream::changed, this, &ScreenDock::follow);
    // While the stream stays Paused, its text still depends on whose turn it is, so a change of
    // turn must renew the line too.
    connect(WhoseTurn::instance(), &WhoseTurn::turnChanged, this, &ScreenDock::showState);
    // Qt calls slots in the order they were connected: showFrame sets the label's new minimum size
    // before zoomChanged goes out, so a receiver that calls roomForFrame gets the size for the new
    // zoom.
    connect(m_ui->zoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenDock::showFrame);
    connect(m_ui->zoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenDock::zoomChanged);
    // Frames are asked for only while someone can see them.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (m_stream) {
            m_stream->setWatched(visible);
        }
    });
    showState();
}

ScreenDock::~ScreenDock()
{
    // This must come before m_ui is deleted: setWatched(false) can emit changed, which runs follow
    // and showState on this dock and writes to the state label.
    if (m_stream) {
        m_stream->setWatched(false);
    }
    delete m_ui;
}

int ScreenDock::zoom() const
{
    return m_ui->zoomBox->currentIndex() + 1;
}

// The picture asks for its whole size, so that the dock opens with room for it; a smaller dock
// scrolls it.
void ScreenDock::keepRoomForFrame()
{
    m_ui->screenLabel->setMinimumSize(QSize(ScreenFrames::Width, ScreenFrames::Height) * zoom());
}

QSize ScreenDock::roomForFrame() const
{
    const QWidget *viewport = m_ui->scrollArea->viewport();
    // The dock's size less the viewport is what surrounds the picture. A 400x300 dock with a
    // 380x250 viewport at zoom 2 gives 20x50 plus 640x480, so 660x530.
    return size() - viewport->size() + m_ui->screenLabel->minimumSize();
}

void ScreenDock::setZoom(int zoom)
{
    // The box's index is one less than the zoom, and values outside the range are clamped: 5
    // selects index 1, zoom 2.
    m_ui->zoomBox->setCurrentIndex(qBound(1, zoom, 2) - 1);
}

void ScreenDock::follow()
{
    // From the event loop, after what came meanwhile: the user's input goes first.
    const bool changed = m_stream && (m_stream->lastFrame().cacheKey() != m_shown.cacheKey() ||
                                      shouldDim() != m_dimmed);
    // Changes that come before the posted call runs share one redraw; showFrame reads lastFrame
    // when it runs, so frames in between are skipped.
    if (changed && !m_framePosted) {
        m_framePosted = true;
        QMetaObject::invokeMethod(this, &ScreenDock::showFrame, Qt::QueuedConnection);
    }
    showState();
}

// Each module pixel becomes a square of whole device pixels, copied without smoothing.
void ScreenDock::showFrame()
{
    m_framePosted = false;
    keepRoomForFrame();
    if (m_stream) {
        m_shown = m_stream->lastFrame();
    }
    if (m_shown.isNull()) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The side is rounded to whole device pixels so that module pixels stay equal squares: zoom 2
    // at a ratio of 1.25 gives 2.5, rounded to 3, and a picture 960 device pixels wide.
    const int side = std::max(1, int(std::lround(zoom() * ratio)));
    QPixmap pixmap =
        QPixmap::fromImage(side == 1 ? m_shown
                                     : m_shown.scaled(m_shown.size() * side, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation));
    // Kept so that follow can tell when the dimming has to change although the frame is the same.
    m_dimmed = shouldDim();
    if (m_dimmed) {
        QPainter painter(&pixmap);
        painter.fillRect(pixmap.rect(), QColor(128, 128, 128, 160));
    }
    // Set after the painting, while the painter's units are still the device pixels that
    // pixmap.rect() counts.
    pixmap.setDevicePixelRatio(ratio);
    m_ui->screenLabel->setPixmap(pixmap);
    showState();
}

bool ScreenDock::shouldDim() const
{
    return m_stream && m_stream->state() == ScreenStream::State::Off;
}

QPixmap ScreenDock::shownPixmap() const
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return m_ui->screenLabel->pixmap(Qt::ReturnByValue);
#else
    return m_ui->screenLabel->pixmap();
#endif
}

QString ScreenDock::stateText() const
{
    return m_ui->stateLabel->text();
}

void ScreenDock::showState()
{
    // A stream already destroyed reads as Off, so the last frame is reported as stale.
    const ScreenStream::State state = m_stream ? m_stream->state() : ScreenStream::State::Off;
    switch (state) {
    case ScreenStream::State::Off:
        m_ui->stateLabel->setText(m_shown.isNull()
                                      ? tr("No module is ready.")
                                      : tr("Stale: no module is ready; the last frame that "
                                           "came whole is shown."));
        break;
    case ScreenStream::State::Waiting:
        m_ui->stateLabel->setText(tr("Waiting for the first frame..."));
        break;
    case ScreenStream::State::Live:
        m_ui->stateLabel->setText(tr("Live"));
        break;
    case ScreenStream::State::Paused:
        // Behind a question the operation waits for the user, not the module.
        m_ui->stateLabel->setText(WhoseTurn::isModulesTurn()
                                      ? tr("Paused while an operation runs")
                                      : tr("Waiting for you: frames follow when the operation "
                                           "goes on"));
        break;
    case ScreenStream::State::Stale:
        m_ui->stateLabel->setText(tr("Stale: the last frame that came whole is shown."));
        break;
    }
}
