#pragma once
// What the editor context tells the window about its changes, so that panes
// repaint and menus update without polling. Every call comes on the
// user-interface thread once the context's operation is over and nobody
// holds the chart's lock, so an observer may call back into the context.
// Changes the window makes on the chart directly (dragging, rubber band,
// line drawing) are not told back to it.

#include <cstddef>
#include <string>

namespace vok {

struct DocumentState {
    std::string title;
    int dirty = 0;
    int untitled = 1;
};

class IContextObserver {
public:
    virtual ~IContextObserver() = default;
    // Objects, positions, code words, links or the line in progress changed.
    virtual void OnChartChanged() {}
    // The selected ids changed.
    virtual void OnSelectionChanged() {}
    // The title, the dirty flag or the untitled flag changed.
    virtual void OnDocumentStateChanged(const DocumentState& /*state*/) {}
    // The number of steps that undo can take back changed.
    virtual void OnHistoryChanged(std::size_t /*depth*/) {}
    // A line was added to the message log.
    virtual void OnLogLineAdded(const std::string& /*line*/) {}
};

} // namespace vok
