#pragma once
// What the editor context tells the window about its changes, so that panes
// repaint and menus, counters, tool bar and title update without polling or
// refreshing by hand. Every change of the chart goes through the context,
// the work area's gestures (dragging, rubber band, line drawing), copying
// and selecting all included, so every one is told here. Every call comes
// on the user-interface thread once the context's operation is over and
// nobody holds the chart's lock, so an observer may call back into the
// context.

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
    // The title, the dirty flag or the untitled flag changed; also told to
    // an observer at once when it is added.
    virtual void OnDocumentStateChanged(const DocumentState& /*state*/) {}
    // The number of steps that undo can take back changed.
    virtual void OnHistoryChanged(std::size_t /*depth*/) {}
    // The clipboard was filled (or emptied).
    virtual void OnClipboardChanged(bool /*holdsCopies*/) {}
    // A line was added to the message log.
    virtual void OnLogLineAdded(const std::string& /*line*/) {}
};

} // namespace vok
