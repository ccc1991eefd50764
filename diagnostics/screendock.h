#pragma once

#include <QDockWidget>
#include <QImage>
#include <QPointer>

class ScreenStream;

namespace Ui
{
class ScreenDock;
}

// The module's screen, live: the window's face on the screen stream. While the dock is
// visible the stream runs; each frame that came whole is shown pixel for pixel at the zoom
// chosen, and a line says whether it is live, paused or stale.
class ScreenDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit ScreenDock(ScreenStream *stream, QWidget *parent = nullptr);
    ~ScreenDock() override;

    // The dock's size with room for the whole picture at its zoom.
    QSize roomForFrame() const;
    // Module pixels a side of each shown pixel: 1 or 2.
    int zoom() const;
    void setZoom(int zoom);
    // The frame shown (null before the first), and the line about it.
    QImage shownFrame() const { return m_shown; }
    QString stateText() const;
    // The picture as the dock draws it: dimmed once no module is ready.
    QPixmap shownPixmap() const;

Q_SIGNALS:
    // The picture's size changed with the zoom: the dock wants room for it.
    void zoomChanged();

private:
    void keepRoomForFrame();
    void follow();
    void showFrame();
    void showState();
    // A frame of a module that is no longer ready is drawn dimmed, with the stale line.
    bool shouldDim() const;

    Ui::ScreenDock *m_ui = nullptr;
    // The stream goes with the module, which the window may destroy before its docks.
    QPointer<ScreenStream> m_stream;
    QImage m_shown;
    bool m_framePosted = false;
    bool m_dimmed = false;
};
