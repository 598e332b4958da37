#pragma once
// A drawing kept as the list of calls that made it, to be played onto
// another canvas as often as needed: the chart works out its paths once and
// the whole view plays them onto each band it draws.

#include <string>
#include <vector>

#include "model/Canvas.h"

namespace vok::render {

class RecordedDrawing : public ICanvas {
public:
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

    // Makes every call recorded so far on canvas, in the order they came.
    void Replay(ICanvas& canvas) const;

    // Forgets every call; the room they took is kept for the next drawing.
    void Clear();

    // The same calls in the same order: played onto the same canvas, two
    // equal drawings leave the same pixels.
    friend bool operator==(const RecordedDrawing& a, const RecordedDrawing& b) {
        return a.calls_ == b.calls_ && a.corners_ == b.corners_ && a.texts_ == b.texts_;
    }

private:
    enum class Kind {
        Save,
        Restore,
        SetPen,
        SetBrush,
        MoveTo,
        LineTo,
        ArcTo,
        Polygon,
        Rectangle,
        DrawText
    };
    struct Call {
        Kind kind = Kind::Save;
        Pen pen{};     // SetPen
        Brush brush{}; // SetBrush
        Point a{};     // MoveTo, LineTo; ArcTo's start radial
        Point b{};     // ArcTo's end radial
        Rect box{};    // ArcTo, Rectangle, DrawText
        int first = 0; // Polygon: its first corner in corners_; DrawText: its text in texts_
        int count = 0; // Polygon: how many corners
        FontKind font = FontKind::Label;
        HAlign h = HAlign::Left;
        VAlign v = VAlign::Top;
        Color color{}; // DrawText
        friend bool operator==(const Call&, const Call&) = default;
    };
    void Add(const Call& call) { calls_.push_back(call); }

    std::vector<Call> calls_;
    std::vector<Point> corners_;
    std::vector<std::string> texts_;
};

} // namespace vok::render
