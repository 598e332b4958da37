#pragma once
// Which command a key press stands for on each page of the work area. On the
// flowchart page: Delete, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and F8; on the robot
// settings page F8; on every page F5, the simulation window. The main window
// consumes every key press of its own whatever this says.

#include <optional>

#include "editor/ViewState.h"

namespace vok {

// The command of a key (a Qt::Key) with or without Ctrl held on a page;
// nothing when the key does nothing there.
std::optional<int> RouteKey(Page page, int key, bool ctrl);

} // namespace vok
