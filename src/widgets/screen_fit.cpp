/*
 * Keeps a window inside the usable area of the screen under an anchor point. keptOnScreen shifts a
 * rectangle just enough to fit, and its left or top edge wins when the rectangle is larger than
 * the area. availableAreaAt picks the screen, and placeOnScreen moves the window by its frame.
 */
#include "widgets/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zuke {

QPoint keptOnScreen(const QRect& wanted, const QRect& available)
{
    // Example: area from 0 to 1919 wide, window at 1800 and 300 wide: min(1800, 1920 − 300 = 1620)
    // gives 1620, and max(0, 1620) keeps 1620.
    const int x = std::max(available.left(), std::min(wanted.left(), available.right() + 1 - wanted.width()));
    const int y = std::max(available.top(), std::min(wanted.top(), available.bottom() + 1 - wanted.height()));
    return {x, y};
}

QRect availableAreaAt(const QPoint& anchor)
{
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    // No screen under the anchor falls back to the primary one; with no screen at all an invalid
    // rectangle is given.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void placeOnScreen(QWidget* window, const QPoint& corner, const QPoint& anchor)
{
    const QRect area = availableAreaAt(anchor);
    // move() places a window by its frame, so the frame's size is what must fit.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    // Without a valid area the window goes to `corner` unchanged.
    window->move(area.isValid() ? keptOnScreen(QRect(corner, size), area) : corner);
}

} // namespace zuke
