#include "render/RecordedDrawing.h"

#include <cstddef>

namespace vok::render {

void RecordedDrawing::Save() {
    Add({.kind = Kind::Save});
}

void RecordedDrawing::Restore() {
    Add({.kind = Kind::Restore});
}

void RecordedDrawing::SetPen(const Pen& pen) {
    Add({.kind = Kind::SetPen, .pen = pen});
}

void RecordedDrawing::SetBrush(const Brush& brush) {
    Add({.kind = Kind::SetBrush, .brush = brush});
}

void RecordedDrawing::MoveTo(Point p) {
    Add({.kind = Kind::MoveTo, .a = p});
}

void RecordedDrawing::LineTo(Point p) {
    Add({.kind = Kind::LineTo, .a = p});
}

void RecordedDrawing::ArcTo(const Rect& box, Point startRadial, Point endRadial) {
    Add({.kind = Kind::ArcTo, .a = startRadial, .b = endRadial, .box = box});
}

void RecordedDrawing::Polygon(const std::vector<Point>& corners) {
    Add({.kind = Kind::Polygon,
         .first = static_cast<int>(corners_.size()),
         .count = static_cast<int>(corners.size())});
    corners_.insert(corners_.end(), corners.begin(), corners.end());
}

void RecordedDrawing::Rectangle(const Rect& r) {
    Add({.kind = Kind::Rectangle, .box = r});
}

void RecordedDrawing::DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h,
                               VAlign v, Color color) {
    Add({.kind = Kind::DrawText,
         .box = r,
         .first = static_cast<int>(texts_.size()),
         .font = font,
         .h = h,
         .v = v,
         .color = color});
    texts_.push_back(text);
}

void RecordedDrawing::Replay(ICanvas& canvas) const {
    std::vector<Point> polygon;
    for (const Call& c : calls_) {
        switch (c.kind) {
        case Kind::Save:
            canvas.Save();
            break;
        case Kind::Restore:
            canvas.Restore();
            break;
        case Kind::SetPen:
            canvas.SetPen(c.pen);
            break;
        case Kind::SetBrush:
            canvas.SetBrush(c.brush);
            break;
        case Kind::MoveTo:
            canvas.MoveTo(c.a);
            break;
        case Kind::LineTo:
            canvas.LineTo(c.a);
            break;
        case Kind::ArcTo:
            canvas.ArcTo(c.box, c.a, c.b);
            break;
        case Kind::Polygon:
            polygon.assign(corners_.begin() + c.first, corners_.begin() + c.first + c.count);
            canvas.Polygon(polygon);
            break;
        case Kind::Rectangle:
            canvas.Rectangle(c.box);
            break;
        case Kind::DrawText:
            canvas.DrawText(c.box, texts_[static_cast<std::size_t>(c.first)], c.font, c.h, c.v,
                            c.color);
            break;
        }
    }
}

void RecordedDrawing::Clear() {
    calls_.clear();
    corners_.clear();
    texts_.clear();
}

} // namespace vok::render
