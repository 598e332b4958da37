#pragma once
// How a field is printed at full size over A4 pages: the pages in rows and
// columns, each showing its part of the field 1:1, neighbours overlapping
// by a strip in which the next page's edge is marked. Plain numbers, no
// drawing: FieldPrint draws the pages.

#include <vector>

namespace vok::render {

// Millimetres on the paper.
inline constexpr double kA4ShortMm = 210.0;
inline constexpr double kA4LongMm = 297.0;
inline constexpr double kTileMarginMm = 10.0;       // left, right and top
inline constexpr double kTileFooterMm = 22.0;       // at the bottom: page number, how to join, scale bar
inline constexpr double kTileOverlapMm = 15.0;      // a page's strip that the next page covers again

struct FieldTile {
    int page = 0;   // from 1, row by row
    int row = 0;    // from 0, top to bottom
    int column = 0; // from 0, left to right
    double x = 0;   // the field's point (mm) at the printed area's top left
    double y = 0;
    double width = 0;  // mm of the field on this page: the printed area or less at the field's end
    double height = 0;
    int rightPage = 0; // the page joined on the right, 0 when none
    int belowPage = 0; // the page joined below, 0 when none
};

struct FieldTiling {
    bool landscape = false;
    double pageWidth = 0; // mm
    double pageHeight = 0;
    double areaWidth = 0; // the printed area of a page, mm, from (kTileMarginMm, kTileMarginMm)
    double areaHeight = 0;
    int rows = 0;
    int columns = 0;
    std::vector<FieldTile> tiles;
};

// The tiling of a field of that size; portrait or landscape, whichever
// needs fewer pages (portrait when they tie).
FieldTiling PlanFieldTiles(double fieldWidthMm, double fieldHeightMm);

} // namespace vok::render
