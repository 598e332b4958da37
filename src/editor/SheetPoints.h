#pragma once
// Client points of the work area's drawing area as points of the grid sheet:
// as they are (for hit tests and the rubber band), on the grid point up and
// to the left (where symbols and moves land), and on the nearest grid point
// (where line corners land).

#include "model/Geometry.h"

namespace vok {

struct SheetPoints {
    Point raw;
    Point grid;
    Point nearest;
};

// The drawing area's top-left corner in client coordinates and the first
// visible column and row.
inline SheetPoints ClientToSheet(int x, int y, Point drawingTopLeft, int firstColumn,
                                 int firstRow) {
    SheetPoints p;
    p.raw = {x - drawingTopLeft.x + firstColumn * GRID_CELL,
             y - drawingTopLeft.y + firstRow * GRID_CELL};
    p.grid = {p.raw.x / GRID_CELL * GRID_CELL, p.raw.y / GRID_CELL * GRID_CELL};
    // A remainder of 12 or more rounds up, 11 or less down.
    p.nearest = {p.grid.x + (p.raw.x % GRID_CELL > 11 ? GRID_CELL : 0),
                 p.grid.y + (p.raw.y % GRID_CELL > 11 ? GRID_CELL : 0)};
    return p;
}

} // namespace vok
