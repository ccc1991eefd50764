#include "ui/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace
{

QScreen *screenOf(const QWidget *window)
{
    const QWidget *anchor = window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen *screen = QGuiApplication::screenAt(anchor->geometry().center());
    return screen ? screen : anchor->screen();
}

} // namespace

void keepWithinScreen(QWidget *window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return; // the window system sizes those
    }
    // The frame belongs to the window manager and is known only once the window is shown:
    // room is left for a title bar and borders as the style draws them.
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QSize frame(2 * border, title + 2 * border);
    const QRect available = screenOf(window)->availableGeometry();
    const QSize room = available.size() - frame;
    // A window never sized takes its size hint when it is shown: that is what must fit.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize wanted = sized ? window->size() : window->sizeHint();
    const QSize fitted =
        wanted.boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room));
    if (sized || fitted != wanted) {
        window->resize(fitted);
    }
    // A place that was given is kept inside (a window's place is that of its frame).
    if (window->testAttribute(Qt::WA_Moved)) {
        const QSize outer = window->size() + frame;
        window->move(qBound(available.left(), window->x(),
                            qMax(available.left(), available.right() + 1 - outer.width())),
                     qBound(available.top(), window->y(),
                            qMax(available.top(), available.bottom() + 1 - outer.height())));
    }
}
