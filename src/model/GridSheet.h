#pragma once
// The grid sheet under the chart: white, a dotted line every cell and a
// frame. Drawn over the canvas seam so that a painted sheet and a printed one
// agree; the screen keeps it as a picture made once.

#include "model/Canvas.h"
#include "model/Geometry.h"

namespace vok {

// The sheet's pictures are one pixel larger than the sheet, so that the last
// grid line fits.
constexpr int SHEET_IMAGE_WIDTH = SHEET_WIDTH + 1;   // 1921
constexpr int SHEET_IMAGE_HEIGHT = SHEET_HEIGHT + 1; // 2689

// Fills the sheet white, draws the dotted grid in the grid colour (one pixel
// drawn, one left out) at every cell and the two-pixel frame.
void DrawGridSheet(ICanvas& canvas);

} // namespace vok
