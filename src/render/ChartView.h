#pragma once
// Painting the chart for the work area (normal view and whole view) and for
// pictures of it. Every function paints with the chart's lock held by Draw.

#include <QPainter>
#include <QRect>

namespace vok {
class CFlowObjectManager;
}

namespace vok::render {

struct NormalViewState {
    int firstColumn = 0;   // horizontal scroll position, in cells
    int firstRow = 0;      // vertical scroll position, in cells
    bool lineMode = false; // a line is being drawn
    bool bandMode = false; // a rubber band is being dragged
    friend bool operator==(const NormalViewState&, const NormalViewState&) = default;
};

// Normal view into area: the background colour, the grid sheet from the
// scroll position on, one pixel per sheet unit, and the chart as it is edited
// (selection highlighted, connector marks shown). Whatever lies beyond the
// sheet's edge shows the background.
void PaintNormalView(QPainter& painter, const QRect& area, const CFlowObjectManager& chart,
                     const NormalViewState& state);

// The whole sheet at the normal view's scroll position 0 into a painter on
// an image of the sheet's picture's size (1921 x 2689): the pixels the work
// area shows, the grid drawn straight into it rather than copied from the
// kept grid picture, for a picture of the sheet that is made once.
void PaintSheet(QPainter& painter, const CFlowObjectManager& chart);

// Whole view into area: white, and the chart without highlights or connector
// marks, drawn at one pixel per unit and then shrunk with smooth scaling to
// fit 24 pixels less than the area in each direction, aspect kept, never
// enlarged, at the area's top-left corner.
void PaintWholeView(QPainter& painter, const QRect& area, const CFlowObjectManager& chart);

// How much the whole view shrinks the chart into area: sheet point p shows
// at area.topLeft() + p / divisor (1 when it is not shrunk); 0 when the area
// has no room for the chart.
double WholeViewDivisor(const QRect& area, const CFlowObjectManager& chart);

// The part of the sheet a picture of the whole chart shows: the chart's
// extent with one cell more on every side.
QRect WholePictureRect(const CFlowObjectManager& chart);

// The chart as whole view and printing show it, one pixel per unit, on white,
// with sheet point `origin` at the painter's origin.
void PaintPlainChart(QPainter& painter, const CFlowObjectManager& chart, QPoint origin);

} // namespace vok::render
