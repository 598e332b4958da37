/*
 * Maps a key press on a page to a command id, checking in order: F8, then F5, then the flowchart
 * page's own keys.
 */
#include "app/KeyRouting.h"

#include <Qt>

#include "editor/CommandIds.h"

namespace vok {

std::optional<int> RouteKey(Page page, int key, bool ctrl) {
    if (key == Qt::Key_F8 && (page == Page::Flowchart || page == Page::RobotSettings))
        return ID_TRANSFER;
    if (key == Qt::Key_F5)
        return ID_SIMULATION;
    // Past this point only the flowchart page has keys: Delete, and the Ctrl letters below.
    if (page != Page::Flowchart)
        return std::nullopt;
    if (key == Qt::Key_Delete)
        return ID_EDIT_DELETE;
    if (!ctrl)
        return std::nullopt;
    switch (key) {
    case Qt::Key_A:
        return ID_EDIT_SELECT_ALL;
    case Qt::Key_C:
        return ID_EDIT_COPY;
    case Qt::Key_V:
        return ID_EDIT_PASTE;
    case Qt::Key_X:
        return ID_EDIT_CUT;
    default:
        return std::nullopt;
    }
}

} // namespace vok
