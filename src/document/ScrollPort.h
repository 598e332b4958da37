#pragma once
// Where the work area is scrolled to. The window keeps it; the context reads
// it when it records an edit and puts it back when the edit is undone.

namespace vok {

// First visible column and row of the work area, in grid cells.
struct ScrollPosition {
    int column = 0;
    int row = 0;
    friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

class IScrollPort {
public:
    virtual ~IScrollPort() = default;
    virtual ScrollPosition CurrentScroll() const = 0;
    virtual void RestoreScroll(ScrollPosition position) = 0;
};

} // namespace vok
