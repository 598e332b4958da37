#pragma once
// Records every drawing call so tests can check geometry, colours and texts.

#include <string>
#include <vector>

#include "model/Canvas.h"

namespace vok::testing {

struct CanvasCall {
    enum class Op { Save, Restore, SetPen, SetBrush, MoveTo, LineTo, ArcTo, Polygon, Rectangle, Text };
    Op op;
    Pen pen;                   // SetPen, and the pen in force for drawing calls
    Brush brush;               // SetBrush, and the brush in force for drawing calls
    std::vector<Point> points; // MoveTo/LineTo: one; ArcTo: start and end radial; Polygon: corners
    Rect rect;                 // ArcTo box, Rectangle, Text
    std::string text;
    FontKind font = FontKind::Label;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    Color textColor;
};

class RecordingCanvas : public ICanvas {
public:
    std::vector<CanvasCall> calls;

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

    // Calls of one kind, in order.
    std::vector<CanvasCall> Of(CanvasCall::Op op) const;
    // The path traced by MoveTo/LineTo calls as a list of polylines.
    std::vector<std::vector<Point>> Polylines() const;
    void Clear() { calls.clear(); }

private:
    Pen pen_;
    Brush brush_;
    std::vector<std::pair<Pen, Brush>> stack_;
    CanvasCall Make(CanvasCall::Op op) const;
};

} // namespace vok::testing
