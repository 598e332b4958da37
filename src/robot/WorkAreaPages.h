#pragma once
// The work area's three pages as the robot link sees them: which transfer
// the transfer command (menu, F8, tool bar) asks for on each.

#include <optional>

#include "robot/RobotWindowPort.h"

namespace vok {

inline constexpr int PAGE_FLOWCHART = 0;
inline constexpr int PAGE_SETTINGS = 1;
inline constexpr int PAGE_REPORT = 2;

// The flowchart page sends the chart's program, the robot settings page the
// user settings; the report page (and any other value) sends nothing, and
// the command then does nothing at all, not even a log line.
constexpr std::optional<TransferKind> TransferKindForPage(int page) {
    switch (page) {
    case PAGE_FLOWCHART:
        return KIND_FLOWCHART;
    case PAGE_SETTINGS:
        return KIND_USER_SETTINGS;
    default:
        return std::nullopt;
    }
}

} // namespace vok
