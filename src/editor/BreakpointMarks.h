#pragma once
// The small red dot on a symbol marked for a simulated run to stop at. The
// work area draws it over its picture of the chart, like the checks' signs:
// it is never part of the chart, so it is not saved, printed or pictured.

#include <QColor>
#include <QPointF>
#include <QRect>
#include <vector>

#include "model/FlowTypes.h"

class QPainter;

namespace vok {

class CFlowObjectManager;

// The dot's diameter in pixels, whatever the view's scale.
inline constexpr int BREAKPOINT_MARK_SIZE = 10;

// The dot's colour.
QColor BreakpointMarkColour();

// Where the dot of a symbol with these bounds stands: centred on its top
// left corner, with sheet point p shown at origin + p / divisor.
QRect BreakpointMarkRect(const Rect& bounds, QPointF origin, double divisor);

// One dot for each listed symbol still on the chart. Takes the chart's lock
// while it reads the bounds.
void PaintBreakpointMarks(QPainter& painter, const CFlowObjectManager& chart,
                          const std::vector<ObjectId>& symbols, QPointF origin, double divisor);

} // namespace vok
