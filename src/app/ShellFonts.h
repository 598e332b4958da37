#pragma once
// The window's fonts. The program's faces ("ＭＳ ゴシック", "MS UI Gothic")
// are stood in for by the chart's font lists (Noto Sans Mono CJK JP and Noto
// Sans CJK JP first, with their fallbacks), at the program's sizes.

#include <QFont>

namespace vok {

// The fixed-pitch gothic at a cell height (ascent plus descent) in pixels,
// as the information area's fonts are given.
QFont GothicFont(int cellHeight);
// The proportional face of the dialogs at a point size ("MS UI Gothic" 9
// for the main window, "MS Shell Dlg" 8 for the tool bar).
QFont DialogFont(int pointSize);

} // namespace vok
