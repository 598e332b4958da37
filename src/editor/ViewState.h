#pragma once
// What only the window keeps between its panes: the view, the work area's
// mouse state and scroll position, the layout, the palette's drag and the
// selected page. Plain data with the values the editor starts with.

#include "model/Geometry.h"

namespace vok {

struct ViewState {
    int wholeView = 0;       // 0 normal view, 1 whole view
    int mouseMode = 0;       // 0 idle, 1 moving, 2 framing, 3 linking
    int statusBarHeight = 0; // set and read by the main window's layout
    int scrollX = 0;         // first visible column of the work area
    int scrollY = 0;         // first visible row
    int selectedPage = 0;    // 0 flowchart, 1 robot settings, 2 report
    int windowSizeSet = 0;   // 1 once the settings file gave a window size
    int windowWidth = 1024;
    int windowHeight = 768;
    int paletteCurrentItem = -1; // palette item chosen for a drag, -1 for none
    int paletteDragging = 0;     // 1 while a palette symbol is dragged
    Rect dragClipRect;           // screen area a palette drag is confined to
};

} // namespace vok
