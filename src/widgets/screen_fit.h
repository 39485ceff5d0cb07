#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace zuke {

// The top-left corner that puts `wanted` wholly inside `available`, moved as little as possible. A window
// larger than the screen keeps its top-left corner on the screen, so its title and first controls show.
QPoint keptOnScreen(const QRect& wanted, const QRect& available);

// The usable area (without task bars) of the screen that holds the global point `anchor`; the primary
// screen's when no screen holds it.
QRect availableAreaAt(const QPoint& anchor);

// Moves the top-level `window` to `corner`, then wholly onto the screen that holds `anchor`.
void placeOnScreen(QWidget* window, const QPoint& corner, const QPoint& anchor);

} // namespace zuke
