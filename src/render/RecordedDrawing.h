#pragma once
// A drawing kept as the list of calls that made it, to be played onto
// another canvas as often as needed: the chart works out its paths once and
// the whole view plays them onto each band it draws. Each call also knows
// the pen, brush and starting point it draws with and the pixels it may
// touch, so that two drawings tell where they may differ and a view draws
// only that again.

#include <cstddef>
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

    // Where this drawing and other, each played onto a canvas of the same
    // size and offset at one pixel per unit, may leave different pixels:
    // outside every rectangle given, both leave the same. Each is the
    // extent, pen and margin included, of a call that differs between the
    // two, with the pen, brush and starting point it draws with counted.
    std::vector<Rect> ChangedAreas(const RecordedDrawing& other) const;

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
        // Where the line or arc starts: a point, or the end of the arc call
        // fromArc (-1: none), worked out only when played.
        Point from{};
        int fromArc = -1;
        // The pixels the call may touch, pen and margin included; none
        // when empty.
        Rect extent{};
        friend bool operator==(const Call&, const Call&) = default;
    };
    // What the canvas draws with at the next call, as a canvas keeps it.
    struct State {
        Pen pen{};
        Brush brush{};
        Point current{};
        int currentArc = -1;
    };

    // A call that draws nothing itself.
    void Add(const Call& call) { calls_.push_back(call); }
    // A drawing call with the state it draws with, touching the points of
    // `points` (right and bottom included) and as far as its pen reaches.
    void AddDrawing(Call call, Rect points);
    // Where the line or arc about to be drawn may start.
    Rect CurrentPoint() const;
    // Adds to areas the extent, when not empty, of every call that this
    // drawing and other do not share in their longest common run of calls;
    // false, and nothing added, when they differ in too many.
    bool UnsharedCalls(const RecordedDrawing& other, std::vector<Rect>& areas) const;
    // Whether call i of this drawing and call j of other leave the same pixels.
    bool SameCall(std::size_t i, const RecordedDrawing& other, std::size_t j) const;

    std::vector<Call> calls_;
    std::vector<Point> corners_;
    std::vector<std::string> texts_;
    State state_;
    std::vector<State> stack_;
};

} // namespace vok::render
