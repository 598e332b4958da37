/*
 * Paints the grid sheet on any canvas. It fills the sheet image white, draws a dashed line at
 * every grid cell, then draws a two-pixel frame, all between Save and Restore so that the caller's
 * pen and brush come back.
 */
#include "model/GridSheet.h"

namespace vok {

void DrawGridSheet(ICanvas& canvas) {
    canvas.Save();
    canvas.SetPen({1, colors::White, PenStyle::None});
    canvas.SetBrush({true, colors::White});
    canvas.Rectangle({0, 0, SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT});

    canvas.SetPen({1, colors::GridLine, PenStyle::AlternateDash});
    // Lines run from 0 up to 1896; the edge at 1920 is drawn by the frame below.
    for (int x = 0; x < SHEET_WIDTH; x += GRID_CELL) {
        canvas.MoveTo({x, 0});
        canvas.LineTo({x, SHEET_HEIGHT});
    }
    for (int y = 0; y < SHEET_HEIGHT; y += GRID_CELL) {
        canvas.MoveTo({0, y});
        canvas.LineTo({SHEET_WIDTH, y});
    }

    canvas.SetPen({2, colors::GridLine, PenStyle::Solid});
    // The frame starts at 1 so that the two-pixel pen stays inside the image.
    canvas.MoveTo({1, 1});
    canvas.LineTo({1, SHEET_HEIGHT});
    canvas.LineTo({SHEET_WIDTH, SHEET_HEIGHT});
    canvas.LineTo({SHEET_WIDTH, 1});
    canvas.LineTo({1, 1});
    canvas.Restore();
}

} // namespace vok
