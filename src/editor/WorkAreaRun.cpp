// What a simulated run shows on the work area: the running symbol's frame
// and the symbols marked to stop at.

#include <QPainter>
#include <mutex>

#include "document/EditorContext.h"
#include "editor/BreakpointMarks.h"
#include "editor/RunningHighlight.h"
#include "editor/WorkArea.h"
#include "model/FlowObjects.h"

namespace vok {

// --- the running symbol ----------------------------------------------------------------------

void CDlgWorkArea::SetRunningSymbol(ObjectId id) {
    // Setting the same id again does nothing, with no repaint.
    if (id == runningSymbol_)
        return;
    // Where the old frame shows now, and where it was drawn last.
    const QRect before = RunningFrameClientRect();
    // The before rectangle must be taken before this assignment, because RunningFrameClientRect
    // reads runningSymbol_.
    runningSymbol_ = id;
    Rect bounds;
    bool onChart = false;
    {
        // The chart lock is held only while looking up the symbol and copying its bounds;
        // scrolling and repainting happen outside it.
        std::lock_guard lock(context_.Chart().Lock());
        if (const std::shared_ptr<IFLOWOBJECT> symbol = LiveSymbol(context_.Chart(), id)) {
            bounds = symbol->Bounds();
            onChart = true;
        }
    }
    // In the normal view, a symbol that needs scrolling to be visible is brought into view, and
    // the full repaint makes the three partial updates below unnecessary.
    if (onChart && !view_.wholeView && ScrollToShow(bounds)) {
        SetUpScrollBars(); // repaints everything at the new position
        return;
    }
    // Three areas are updated: the old frame at the current scroll position, where it was last
    // painted, and the new frame.
    update(before);
    update(runningFramePainted_);
    update(RunningFrameClientRect());
}

QRect CDlgWorkArea::RunningFrameClientRect() const {
    // An empty rectangle comes back for no running symbol, another page, a symbol no longer live,
    // or a failed sheet mapping.
    if (runningSymbol_ == 0 || view_.selectedPage != Page::Flowchart)
        return {};
    Rect bounds;
    {
        std::lock_guard lock(context_.Chart().Lock());
        const std::shared_ptr<IFLOWOBJECT> symbol = LiveSymbol(context_.Chart(), runningSymbol_);
        if (!symbol)
            return {};
        bounds = symbol->Bounds();
    }
    QPointF origin;
    double divisor = 1.0;
    if (!SheetMapping(origin, divisor))
        return {};
    return RunningFrameRect(bounds, origin, divisor);
}

// --- breakpoints -----------------------------------------------------------------------------

std::vector<ObjectId> CDlgWorkArea::Breakpoints() const {
    return breakpoints_.Live(context_.Chart());
}

bool CDlgWorkArea::IsBreakpoint(ObjectId id) const {
    return breakpoints_.IsMarked(context_.Chart(), id);
}

void CDlgWorkArea::SetBreakpoints(const std::vector<ObjectId>& ids) {
    // The previously announced list is compared with the new one, and the repaint and signal
    // happen only on a change.
    const std::vector<ObjectId> before = breakpointsTold_;
    breakpoints_.Assign(context_.Chart(), ids);
    breakpointsTold_ = Breakpoints();
    if (breakpointsTold_ == before)
        return;
    // Both the old and the new marks are repainted, so removed marks disappear and added ones
    // appear.
    for (ObjectId id : before)
        RepaintBreakpointMark(id);
    for (ObjectId id : breakpointsTold_)
        RepaintBreakpointMark(id);
    emit breakpointsChanged();
}

bool CDlgWorkArea::ToggleBreakpoint(ObjectId id) {
    // A false result from Toggle means nothing changed, so there is no repaint and no signal.
    if (!breakpoints_.Toggle(context_.Chart(), id))
        return false;
    breakpointsTold_ = Breakpoints();
    RepaintBreakpointMark(id);
    emit breakpointsChanged();
    return true;
}

void CDlgWorkArea::RepaintBreakpointMark(ObjectId id) {
    if (view_.selectedPage != Page::Flowchart)
        return;
    Rect bounds;
    {
        std::lock_guard lock(context_.Chart().Lock());
        const std::shared_ptr<IFLOWOBJECT> symbol = LiveSymbol(context_.Chart(), id);
        if (!symbol)
            return;
        bounds = symbol->Bounds();
    }
    QPointF origin;
    double divisor = 1.0;
    if (SheetMapping(origin, divisor))
        update(BreakpointMarkRect(bounds, origin, divisor).adjusted(-1, -1, 1, 1));
}

void CDlgWorkArea::BreakpointsFollowChart() {
    // This drops marks whose symbols are gone and signals only if the announced list changed; it
    // asks for no repaint.
    breakpoints_.DropGone(context_.Chart());
    std::vector<ObjectId> now = Breakpoints();
    if (now == breakpointsTold_)
        return;
    breakpointsTold_ = std::move(now);
    emit breakpointsChanged();
}

// --- painting --------------------------------------------------------------------------------

void CDlgWorkArea::PaintRunMarks(QPainter& painter, QPointF origin, double divisor) {
    // This is reset on every paint, so SetRunningSymbol's update of runningFramePainted_ covers
    // only the frame drawn last.
    runningFramePainted_ = QRect();
    Rect bounds;
    bool running = false;
    {
        std::lock_guard lock(context_.Chart().Lock());
        if (const std::shared_ptr<IFLOWOBJECT> symbol =
                LiveSymbol(context_.Chart(), runningSymbol_)) {
            bounds = symbol->Bounds();
            running = true;
        }
    }
    if (running) {
        runningFramePainted_ = RunningFrameRect(bounds, origin, divisor);
        PaintRunningFrame(painter, runningFramePainted_);
    }
    // The marks are drawn from breakpointsTold_, the list last announced by the signal.
    PaintBreakpointMarks(painter, context_.Chart(), breakpointsTold_, origin, divisor);
}

} // namespace vok
