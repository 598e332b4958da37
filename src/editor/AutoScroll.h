#pragma once
// Which way the work area scrolls by itself while the pupil drags near an
// edge of the drawing area: one cell per tick of its timer in each direction.

#include "model/Geometry.h"

namespace vok {

struct AutoScrollState {
    int active = 0;     // 1 when either direction is not 0
    int horizontal = 0; // -1 left, +1 right
    int vertical = 0;   // -1 up, +1 down
    friend bool operator==(const AutoScrollState&, const AutoScrollState&) = default;
};

// The band along each edge of the drawing area that starts autoscroll.
constexpr int AUTOSCROLL_MARGIN = 48;

inline AutoScrollState ComputeAutoScroll(int x, int y, const Rect& drawingArea) {
    AutoScrollState s;
    if (x < drawingArea.left + AUTOSCROLL_MARGIN)
        s.horizontal = -1;
    else if (x >= drawingArea.right - AUTOSCROLL_MARGIN)
        s.horizontal = 1;
    if (y < drawingArea.top + AUTOSCROLL_MARGIN)
        s.vertical = -1;
    else if (y >= drawingArea.bottom - AUTOSCROLL_MARGIN)
        s.vertical = 1;
    s.active = s.horizontal != 0 || s.vertical != 0 ? 1 : 0;
    return s;
}

} // namespace vok
