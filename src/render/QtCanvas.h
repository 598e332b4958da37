#pragma once
// The chart's canvas on a QPainter: outlines as exact pixel lines (no
// anti-aliasing), text anti-aliased, arcs as the old drawing code made them.
// The painter may carry a scale or an offset from outside (whole view,
// printing); everything given here is in sheet units. The painter's transform
// and clip must stay as they are while the canvas draws: the canvas reads
// them once to skip what cannot show and to draw straight lines quickly.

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
    bool Visible(const QRect& r) const { return cull_.intersects(r); }
    // Horizontal and vertical wide lines filled as the stroker would draw them.
    bool FillLine(Point a, Point b);
    void FillRect(const QRect& r, QRgb colour);
    // The pen as a QPen, made when first asked for after a change.
    const QPen& CurrentQPen();
    // Gives the painter the canvas's pen and brush before it draws with them.
    void PreparePainter();

    struct State {
        Pen pen;
        Brush brush;
        Point current;
    };

    QPainter& painter_;
    QPainter::RenderHints savedHints_;
    State state_;
    QPen qpen_;
    bool qpenStale_ = false;         // qpen_ lags behind state_.pen
    bool painterPenStale_ = false;   // the painter's pen is not qpen_
    bool painterBrushStale_ = false; // the painter's brush is not state_.brush's
    std::vector<State> stack_;
    QRect cull_;                // what can show, in sheet units
    bool pixelAligned_ = false; // raster device, whole-pixel offset only

    // Where the painter would only copy a colour into an image's pixels,
    // the canvas writes them itself: a line three pixels wide and two
    // thousand long is otherwise two thousand calls into the painter.
    struct DirectPixels {
        uchar* bits = nullptr; // null: fill through the painter
        qsizetype stride = 0;
        QPoint offset; // sheet units to image pixels
        QRect clip;    // in image pixels
    };
    DirectPixels direct_;
};

} // namespace vok::render
