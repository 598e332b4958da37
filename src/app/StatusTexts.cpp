/*
 * Formats the status bar's pane texts, each as two numbers put into a format string from the shell
 * texts, so pane 0 shows a grid cell and panes 1 to 3 show a count against its limit.
 */
#include "app/StatusTexts.h"

#include <algorithm>
#include <cstdio>

#include "app/ShellTexts.h"
#include "model/FlowTypes.h"
#include "model/Geometry.h"

namespace vok {

namespace {
// Goes through a 64-byte buffer: snprintf cuts a longer result short and always ends it, so the
// returned text holds at most 63 characters.
std::string Format(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
} // namespace

std::string CursorCellText(int x, int y) {
    // Integer division turns sheet units into a cell index, and the clamp turns any point left of
    // or above the sheet into 0.
    const int column = std::clamp(x / GRID_CELL, 0, SHEET_COLUMNS);
    const int row = std::clamp(y / GRID_CELL, 0, SHEET_ROWS);
    return Format(texts::kStatusCursor, column, row);
}

std::string SymbolCountText(int used) {
    return Format(texts::kStatusSymbols, used, MAX_SYMBOLS);
}

std::string LoopBeginsText(int count) {
    return Format(texts::kStatusLoopBegins, count, MAX_LOOPS);
}

std::string LoopEndsText(int count) {
    return Format(texts::kStatusLoopEnds, count, MAX_LOOPS);
}

} // namespace vok
