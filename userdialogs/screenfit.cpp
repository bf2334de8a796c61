/*
 * Reckons with a window's inside, as QWidget::geometry gives it: the guessed frame is taken off a
 * screen's available area, and both the check and the placing measure against the room left.
 */
#include "screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QMargins windowFrameAllowance(const QWidget *window)
{
    const int edge = 8;
    const int titleBar = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                  2 * window->fontMetrics().height());
    return QMargins(edge, titleBar + edge, edge, edge);
}

QRect roomForWindow(const QScreen *screen, const QWidget *window)
{
    return screen->availableGeometry().marginsRemoved(windowFrameAllowance(window));
}

bool fitsOnAScreen(const QRect &geometry, const QWidget *window)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // One screen must hold the whole window, so a window lying across two fits on neither.
    return std::any_of(screens.cbegin(), screens.cend(),
                       [&](const QScreen *screen) { return roomForWindow(screen, window).contains(geometry); });
}

void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room = roomForWindow(screen, window);
    const QSize size = window->size().boundedTo(room.size());
    const QRect inside = window->geometry();
    // QRect::right is the last column inside, hence the + 1: in a room 1000 wide from 8, a window
    // 600 wide may start at 8 to 408. The size is bounded first, so the upper limit can't fall
    // below the lower, which std::clamp requires.
    const QPoint at(std::clamp(inside.x(), room.left(), room.right() + 1 - size.width()),
                    std::clamp(inside.y(), room.top(), room.bottom() + 1 - size.height()));
    const QRect placed(at, size);
    if (placed != window->geometry())
        window->setGeometry(placed);
}
