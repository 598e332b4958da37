/*
 * Draws breakpoint dots over the work area. BreakpointMarkRect maps a symbol's sheet bounds to a
 * square of fixed pixel size on screen. PaintBreakpointMarks collects those squares for the listed
 * symbols under the chart's lock, then paints them as filled circles once the lock is released.
 */
#include "editor/BreakpointMarks.h"

#include <QPainter>
#include <mutex>

#include "model/FlowObjectManager.h"
#include "model/FlowObjects.h"

namespace vok {

QColor BreakpointMarkColour() {
    return QColor(220, 20, 40);
}

QRect BreakpointMarkRect(const Rect& bounds, QPointF origin, double divisor) {
    // A divisor of zero or less falls back to scale 1. Example: divisor 2, left 100 and origin x
    // 10 give corner x 60, and the square runs from 55 to 64.
    const double scale = divisor > 0 ? 1.0 / divisor : 1.0;
    const QPointF corner = origin + QPointF(bounds.left * scale, bounds.top * scale);
    const int half = BREAKPOINT_MARK_SIZE / 2;
    return QRect(static_cast<int>(corner.x()) - half, static_cast<int>(corner.y()) - half,
                 BREAKPOINT_MARK_SIZE, BREAKPOINT_MARK_SIZE);
}

void PaintBreakpointMarks(QPainter& painter, const CFlowObjectManager& chart,
                          const std::vector<ObjectId>& symbols, QPointF origin, double divisor) {
    if (symbols.empty())
        return;
    std::vector<QRect> dots;
    {
        std::lock_guard lock(chart.Lock());
        for (ObjectId id : symbols) {
            const std::shared_ptr<IFLOWOBJECT> symbol = chart.FindObject(id);
            if (symbol && !symbol->Deleted() && !symbol->IsLine())
                dots.push_back(BreakpointMarkRect(symbol->Bounds(), origin, divisor));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(BreakpointMarkColour());
    for (const QRect& dot : dots)
        painter.drawEllipse(dot.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace vok
