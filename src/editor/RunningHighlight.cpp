/*
 * Converts a symbol's sheet bounds into the client pixels its run frame covers and paints that
 * frame as a solid ring. The work area can then repaint exactly that rectangle.
 */
#include "editor/RunningHighlight.h"

#include <QPainter>
#include <cmath>

namespace vok {

QColor RunningFrameColour() {
    return QColor(0, 176, 80);
}

QRect RunningFrameRect(const Rect& bounds, QPointF origin, double divisor) {
    // A divisor of zero or less falls back to scale 1, so the bounds map unscaled instead of
    // dividing by zero.
    const double scale = divisor > 0 ? 1.0 / divisor : 1.0;
    const int left = static_cast<int>(std::floor(origin.x() + bounds.left * scale));
    const int top = static_cast<int>(std::floor(origin.y() + bounds.top * scale));
    // Left and top round down and right and bottom round up, so a fractional whole-view edge still
    // lies inside the frame. For example, right 10.2 gives 11, and QRect's inclusive corner
    // becomes pixel 10.
    const int right = static_cast<int>(std::ceil(origin.x() + bounds.right * scale));
    const int bottom = static_cast<int>(std::ceil(origin.y() + bounds.bottom * scale));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
        .adjusted(-RUNNING_FRAME_WIDTH, -RUNNING_FRAME_WIDTH, RUNNING_FRAME_WIDTH,
                  RUNNING_FRAME_WIDTH);
}

void PaintRunningFrame(QPainter& painter, const QRect& frame) {
    const QRect inner = frame.adjusted(RUNNING_FRAME_WIDTH, RUNNING_FRAME_WIDTH,
                                       -RUNNING_FRAME_WIDTH, -RUNNING_FRAME_WIDTH);
    // The ring is the frame minus its inset interior. Filling the ring's rectangles with no pen
    // leaves the symbol's own pixels untouched.
    const QRegion ring = QRegion(frame).subtracted(QRegion(inner));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(RunningFrameColour());
    for (const QRect& part : ring)
        painter.drawRect(part);
    painter.restore();
}

} // namespace vok
