#pragma once
// The drawing surface the chart draws itself on. The Qt side implements it on
// QPainter; tests record the calls. Printing and the whole view scale it from
// outside, so all coordinates here are sheet units.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Geometry.h"

namespace vok {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
constexpr Color Black{0, 0, 0};
constexpr Color White{255, 255, 255};
constexpr Color Blue{0, 0, 255};
constexpr Color Red{255, 0, 0};
constexpr Color Background{222, 231, 231};
constexpr Color GridLine{131, 202, 255};
} // namespace colors

enum class PenStyle {
    Solid,
    Dotted,          // the rubber band: one unit on, one off, flat ends
    AlternateDash,   // the grid: one pixel drawn, one left out
    None,
};

struct Pen {
    int width = 1;
    Color color;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    bool solid = false; // false: hollow, nothing is filled
    Color color;
    friend bool operator==(const Brush&, const Brush&) = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class FontKind { Label, Small };

class ICanvas {
public:
    virtual ~ICanvas() = default;

    virtual void Save() = 0;
    virtual void Restore() = 0;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;

    virtual void MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
    // Counter-clockwise arc inside box from the start radial to the end
    // radial; a straight line joins the current point to the arc's start and
    // the current point ends at the arc's end.
    virtual void ArcTo(const Rect& box, Point startRadial, Point endRadial) = 0;
    // Closed polygon, outlined with the pen and filled with the brush using
    // the winding rule.
    virtual void Polygon(const std::vector<Point>& corners) = 0;
    virtual void Rectangle(const Rect& r) = 0;
    // Single line of text placed in a rectangle.
    virtual void DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h,
                          VAlign v, Color color) = 0;
};

} // namespace vok
