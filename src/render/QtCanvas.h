#pragma once
// The chart's canvas on a QPainter: outlines as exact pixel lines (no
// anti-aliasing), text anti-aliased, arcs as the old drawing code made them.
// The painter may carry a scale or an offset from outside (whole view,
// printing); everything given here is in sheet units.

#include <QPainter>
#include <QPen>
#include <vector>

#include "model/Canvas.h"

namespace vok::render {

QColor ToQColor(Color c);

class QtCanvas final : public ICanvas {
public:
    // Sets the painter's render hints for the chart; restores them when done.
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void Save() override;
    void Restore() override;
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    void ArcTo(const Rect& box, Point startRadial, Point endRadial) override;
    void Polygon(const std::vector<Point>& corners) override;
    void Rectangle(const Rect& r) override;
    void DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h, VAlign v,
                  Color color) override;

private:
    struct State {
        Pen pen;
        Brush brush;
        Point current;
    };

    QPainter& painter_;
    QPainter::RenderHints savedHints_;
    State state_;
    QPen qpen_;
    std::vector<State> stack_;
};

} // namespace vok::render
