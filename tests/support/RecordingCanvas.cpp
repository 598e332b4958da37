/*
 * Records each drawing call as a CanvasCall stamped with the pen and brush in force at that
 * moment, keeping its own pen, brush and save stack so that Restore brings back what the matching
 * Save pushed. Of and Polylines then filter the recorded list for tests.
 */
#include "support/RecordingCanvas.h"

namespace vok::testing {

// Every record carries the current pen and brush, so a drawing call shows the state left by
// earlier SetPen, SetBrush or Restore calls.
CanvasCall RecordingCanvas::Make(CanvasCall::Op op) const {
    CanvasCall c{};
    c.op = op;
    c.pen = pen_;
    c.brush = brush_;
    return c;
}

void RecordingCanvas::Save() {
    // Save and Restore are recorded too, so tests can check their order against the drawing calls.
    stack_.emplace_back(pen_, brush_);
    calls.push_back(Make(CanvasCall::Op::Save));
}

void RecordingCanvas::Restore() {
    // A Restore with nothing saved leaves pen and brush unchanged but is still recorded.
    if (!stack_.empty()) {
        pen_ = stack_.back().first;
        brush_ = stack_.back().second;
        stack_.pop_back();
    }
    calls.push_back(Make(CanvasCall::Op::Restore));
}

void RecordingCanvas::SetPen(const Pen& pen) {
    // The state changes before Make, so the SetPen record itself holds the new pen; SetBrush works
    // the same way.
    pen_ = pen;
    calls.push_back(Make(CanvasCall::Op::SetPen));
}

void RecordingCanvas::SetBrush(const Brush& brush) {
    brush_ = brush;
    calls.push_back(Make(CanvasCall::Op::SetBrush));
}

void RecordingCanvas::MoveTo(Point p) {
    auto c = Make(CanvasCall::Op::MoveTo);
    c.points = {p};
    calls.push_back(c);
}

void RecordingCanvas::LineTo(Point p) {
    auto c = Make(CanvasCall::Op::LineTo);
    c.points = {p};
    calls.push_back(c);
}

void RecordingCanvas::ArcTo(const Rect& box, Point startRadial, Point endRadial) {
    auto c = Make(CanvasCall::Op::ArcTo);
    c.rect = box;
    c.points = {startRadial, endRadial};
    calls.push_back(c);
}

void RecordingCanvas::Polygon(const std::vector<Point>& corners) {
    auto c = Make(CanvasCall::Op::Polygon);
    c.points = corners;
    calls.push_back(c);
}

void RecordingCanvas::Rectangle(const Rect& r) {
    auto c = Make(CanvasCall::Op::Rectangle);
    c.rect = r;
    calls.push_back(c);
}

void RecordingCanvas::DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h,
                               VAlign v, Color color) {
    auto c = Make(CanvasCall::Op::Text);
    c.rect = r;
    c.text = text;
    c.font = font;
    c.halign = h;
    c.valign = v;
    c.textColor = color;
    calls.push_back(c);
}

std::vector<CanvasCall> RecordingCanvas::Of(CanvasCall::Op op) const {
    std::vector<CanvasCall> out;
    for (const auto& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

std::vector<std::vector<Point>> RecordingCanvas::Polylines() const {
    std::vector<std::vector<Point>> out;
    for (const auto& c : calls) {
        // Each MoveTo starts a new polyline, and a LineTo before any MoveTo starts one without a
        // starting point; MoveTo, LineTo, MoveTo, LineTo, LineTo gives polylines of two and three
        // points. ArcTo and all other calls neither end nor extend a polyline.
        if (c.op == CanvasCall::Op::MoveTo)
            out.push_back({c.points[0]});
        else if (c.op == CanvasCall::Op::LineTo) {
            if (out.empty())
                out.push_back({});
            out.back().push_back(c.points[0]);
        }
    }
    return out;
}

} // namespace vok::testing
