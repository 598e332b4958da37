#pragma once
// The texts of the status bar's four panes.

#include <string>

namespace vok {

inline constexpr int STATUS_PANE_COUNT = 4;
inline constexpr int STATUS_PANE_WIDTH = 200;
inline constexpr int SHEET_COLUMNS = 80;
inline constexpr int SHEET_ROWS = 112;

// Pane 0: the grid cell under the mouse for a point in sheet units; the
// column and row are kept within 0..80 and 0..112.
std::string CursorCellText(int x, int y);
// Pane 1: the symbols in use out of MAX_SYMBOLS.
std::string SymbolCountText(int used);
// Panes 2 and 3: loop begins and loop ends out of MAX_LOOPS.
std::string LoopBeginsText(int count);
std::string LoopEndsText(int count);

} // namespace vok
