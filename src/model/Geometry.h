#pragma once
// Sheet geometry shared by the chart, its drawing and the work area.

#include <algorithm>
#include <cstdint>

namespace vok {

constexpr int GRID_CELL = 24;
constexpr int SHEET_WIDTH = 1920;   // 80 cells
constexpr int SHEET_HEIGHT = 2688;  // 112 cells
constexpr int SYMBOL_WIDTH = 96;
constexpr int SYMBOL_HEIGHT = 48;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Left and top inclusive, right and bottom exclusive, as on the sheet.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    // A non-empty overlap; rectangles that only touch do not intersect.
    bool Intersects(const Rect& o) const {
        return std::max(left, o.left) < std::min(right, o.right) &&
               std::max(top, o.top) < std::min(bottom, o.bottom);
    }
    // Union that ignores empty rectangles on either side.
    Rect UnionWith(const Rect& o) const {
        if (o.IsEmpty())
            return *this;
        if (IsEmpty())
            return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
};

} // namespace vok
