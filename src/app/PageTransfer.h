#pragma once
// What the robot link does on each page of the work area: which transfer the
// transfer command (menu, F8, tool bar) asks for, and whether the page shows
// the robot's information, which is read again when the page comes up.

#include <optional>

#include "editor/ViewState.h"
#include "robot/RobotWindowPort.h"

namespace vok {

// The flowchart page sends the chart's program, the robot settings page the
// user settings; the report page (and any other value) sends nothing, and
// the command then does nothing at all, not even a log line.
constexpr std::optional<TransferKind> TransferKindForPage(Page page) {
    switch (page) {
    case Page::Flowchart:
        return KIND_FLOWCHART;
    case Page::RobotSettings:
        return KIND_USER_SETTINGS;
    default:
        return std::nullopt;
    }
}

// The flowchart and robot settings pages show the robot's information.
constexpr bool PageShowsRobotInformation(Page page) {
    return page == Page::Flowchart || page == Page::RobotSettings;
}

} // namespace vok
