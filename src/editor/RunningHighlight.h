#pragma once
// The frame around the symbol whose instruction a simulated run carries out
// now, in a colour of its own (the selection is blue). The work area draws
// it over its picture of the chart: it is never part of the chart, so it is
// not saved, printed or pictured.

#include <QColor>
#include <QPointF>
#include <QRect>

#include "model/FlowTypes.h"

class QPainter;

namespace vok {

// The frame's width in pixels, whatever the view's scale.
inline constexpr int RUNNING_FRAME_WIDTH = 4;

// The frame's colour.
QColor RunningFrameColour();

// The pixels the frame of a symbol with these bounds covers: the bounds
// grown by the frame's width on every side, with sheet point p shown at
// origin + p / divisor.
QRect RunningFrameRect(const Rect& bounds, QPointF origin, double divisor);

// Draws the frame inside that rectangle.
void PaintRunningFrame(QPainter& painter, const QRect& frame);

} // namespace vok
