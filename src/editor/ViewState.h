#pragma once
// What only the window keeps between its panes: the view, the work area's
// mouse state and scroll position, the layout, the palette's drag and the
// selected page. Plain data with the values the editor starts with.

#include "model/Geometry.h"

namespace vok {

// The work area's three pages, in the order of their tabs.
enum class Page { Flowchart = 0, RobotSettings = 1, Report = 2 };

// What a held mouse button is doing in the work area.
enum class MouseMode {
    Idle,    // nothing held, or a press that does nothing
    Moving,  // the selected symbols follow the pointer
    Framing, // a selection frame is drawn
    Linking, // a line is drawn from a connector
};

struct ViewState {
    int wholeView = 0; // 0 normal view, 1 whole view
    MouseMode mouseMode = MouseMode::Idle;
    int statusBarHeight = 0; // set and read by the main window's layout
    int scrollX = 0;         // first visible column of the work area
    int scrollY = 0;         // first visible row
    Page selectedPage = Page::Flowchart;
    int windowSizeSet = 0;   // 1 once the settings file gave a window size
    int windowWidth = 1024;
    int windowHeight = 768;
    int paletteCurrentItem = -1; // palette item chosen for a drag, -1 for none
    int paletteDragging = 0;     // 1 while a palette symbol is dragged
    Rect dragClipRect;           // screen area a palette drag is confined to
};

} // namespace vok
