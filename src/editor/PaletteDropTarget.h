#pragma once
// Where a symbol dragged from the palette may land. The palette keeps the
// mouse from the press to the release, so it hands every move and the
// release outside itself to the drop target (the work area), which tells it
// whether the point was its own and which cursor to show there.

#include <QPoint>

namespace vok {

enum class DropFeedback {
    NotMine,   // the point is not over the target
    Accepted,  // a drop here places the symbol: the drag cursor
    Forbidden, // a drop here cancels the drag: the no-entry cursor
};

class IPaletteDropTarget {
public:
    virtual ~IPaletteDropTarget() = default;
    // The pointer moved to a screen point during a palette drag.
    virtual DropFeedback PaletteDragMoved(QPoint globalPoint) = 0;
    // The button was released at a screen point. When the point is the
    // target's, it places the symbol or cancels the drag itself.
    virtual DropFeedback PaletteDragReleased(QPoint globalPoint) = 0;
};

} // namespace vok
