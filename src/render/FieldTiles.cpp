/*
 * Works out how a field, measured in millimetres, splits into A4 pages. Plan lays out rows and
 * columns of overlapping tiles for one orientation, and PlanFieldTiles tries both orientations and
 * keeps the one with fewer tiles.
 */
#include "render/FieldTiles.h"

#include <algorithm>
#include <cmath>

namespace vok::render {

namespace {

// Pages needed to cover `length` mm with areas of `area` mm that overlap.
int PagesAlong(double length, double area) {
    // A field that fits in one printed area needs a single page, even when its length is zero or
    // negative.
    if (length <= area)
        return 1;
    // Each page after the first adds the area less the overlap; the 1e-9 keeps an exact fit from
    // rounding up. Example: 400 mm over 190 mm areas gives ceil(385 / 175) = ceil(2.2) = 3 pages.
    return static_cast<int>(std::ceil((length - kTileOverlapMm) / (area - kTileOverlapMm) - 1e-9));
}

FieldTiling Plan(double width, double height, bool landscape) {
    FieldTiling t;
    t.landscape = landscape;
    t.pageWidth = landscape ? kA4LongMm : kA4ShortMm;
    t.pageHeight = landscape ? kA4ShortMm : kA4LongMm;
    t.areaWidth = t.pageWidth - 2 * kTileMarginMm;
    t.areaHeight = t.pageHeight - kTileMarginMm - kTileFooterMm;
    t.columns = PagesAlong(width, t.areaWidth);
    t.rows = PagesAlong(height, t.areaHeight);
    const double stepX = t.areaWidth - kTileOverlapMm;
    const double stepY = t.areaHeight - kTileOverlapMm;
    for (int row = 0; row < t.rows; ++row) {
        for (int column = 0; column < t.columns; ++column) {
            FieldTile tile;
            tile.page = row * t.columns + column + 1;
            tile.row = row;
            tile.column = column;
            tile.x = column * stepX;
            tile.y = row * stepY;
            // The last column and row show only what remains of the field.
            tile.width = std::min(t.areaWidth, width - tile.x);
            tile.height = std::min(t.areaHeight, height - tile.y);
            tile.rightPage = column + 1 < t.columns ? tile.page + 1 : 0;
            tile.belowPage = row + 1 < t.rows ? tile.page + t.columns : 0;
            t.tiles.push_back(tile);
        }
    }
    return t;
}

} // namespace

FieldTiling PlanFieldTiles(double fieldWidthMm, double fieldHeightMm) {
    FieldTiling portrait = Plan(fieldWidthMm, fieldHeightMm, false);
    FieldTiling landscape = Plan(fieldWidthMm, fieldHeightMm, true);
    // The strict comparison keeps portrait on a tie.
    return landscape.tiles.size() < portrait.tiles.size() ? landscape : portrait;
}

} // namespace vok::render
