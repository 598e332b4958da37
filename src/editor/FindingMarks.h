#pragma once
// Signs beside the symbols the chart checks found trouble with. The work
// area draws them over its picture of the chart: they are never part of the
// chart, so they are not saved, printed or pictured, and they go with the
// chart's next change.

#include <QPointF>
#include <QRect>
#include <vector>

#include "model/FlowTypes.h"

class QPainter;

namespace vok {

class CFlowObjectManager;

struct FindingMark {
    ObjectId symbol = 0;
    bool error = false; // an error shows red, a warning orange
    friend bool operator==(const FindingMark&, const FindingMark&) = default;
};

// The sign's diameter in pixels, whatever the view's scale.
inline constexpr int FINDING_MARK_SIZE = 14;

// Where the sign of a symbol with these bounds stands: beside its top right
// corner, with sheet point p shown at origin + p / divisor.
QRect FindingMarkRect(const Rect& bounds, QPointF origin, double divisor);

// One sign for each marked symbol still on the chart; a symbol marked twice
// shows its worst. Takes the chart's lock while it reads the bounds.
void PaintFindingMarks(QPainter& painter, const CFlowObjectManager& chart,
                       const std::vector<FindingMark>& marks, QPointF origin, double divisor);

} // namespace vok
