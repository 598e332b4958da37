/*
 * Draws the finding signs over the work area's picture of the chart. The marks are first reduced
 * to one entry per symbol, with error winning over warning. The symbols' bounds are then read
 * under the chart's lock and turned into view rectangles. Painting happens only after the lock is
 * released, with the painter's state saved and restored around it.
 */
#include "editor/FindingMarks.h"

#include <QPainter>
#include <map>
#include <mutex>

#include "model/FlowObjectManager.h"
#include "model/FlowObjects.h"

namespace vok {

namespace {

const QColor kErrorColour(214, 32, 32);
const QColor kWarningColour(232, 140, 0);

} // namespace

QRect FindingMarkRect(const Rect& bounds, QPointF origin, double divisor) {
    // A divisor of zero or less falls back to scale 1, so there is no division. For example,
    // divisor 2, right 100, top 40 and origin (10,20) give corner (60,40) and a 14×14 rectangle at
    // (62,36).
    const double scale = divisor > 0 ? 1.0 / divisor : 1.0;
    const QPointF corner = origin + QPointF(bounds.right * scale, bounds.top * scale);
    // Just right of the symbol, its top a little above the symbol's.
    return QRect(static_cast<int>(corner.x()) + 2, static_cast<int>(corner.y()) - 4,
                 FINDING_MARK_SIZE, FINDING_MARK_SIZE);
}

void PaintFindingMarks(QPainter& painter, const CFlowObjectManager& chart,
                       const std::vector<FindingMark>& marks, QPointF origin, double divisor) {
    if (marks.empty())
        return;
    // A missing key starts as false and is ORed with each mark, so one error among warnings shows
    // red. The map also yields the symbols in ascending id order.
    std::map<ObjectId, bool> worst;
    for (const FindingMark& m : marks)
        worst[m.symbol] = worst[m.symbol] || m.error;
    // The rectangles are gathered under the lock so that the drawing below runs without holding
    // it.
    std::vector<std::pair<QRect, bool>> signs;
    {
        std::lock_guard lock(chart.Lock());
        for (const auto& [id, error] : worst) {
            const std::shared_ptr<IFLOWOBJECT> symbol = chart.FindObject(id);
            // A symbol that is gone or deleted gets no sign.
            if (symbol && !symbol->Deleted())
                signs.emplace_back(FindingMarkRect(symbol->Bounds(), origin, divisor), error);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setBold(true);
    // Three pixels less than the diameter (11 of 14) so the "!" fits inside the circle.
    font.setPixelSize(FINDING_MARK_SIZE - 3);
    painter.setFont(font);
    for (const auto& [rect, error] : signs) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(error ? kErrorColour : kWarningColour);
        painter.drawEllipse(rect);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("!"));
    }
    painter.restore();
}

} // namespace vok
