// The work area's mouse: the left-button, right-button and double-click state
// machine over the mouse mode (idle, moving, framing, linking), the
// palette's drop, autoscroll and the tab strip.

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "document/EditorContext.h"
#include "document/PaletteItems.h"
#include "editor/EditorHost.h"
#include "editor/EditorTexts.h"
#include "editor/FlowIconArea.h"
#include "editor/ReportPageInterface.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"

namespace vok {

// --- keeping the pointer in the drawing area --------------------------------------------------
//
// While moving, framing or drawing a line the pointer stays inside the
// drawing area: a point beyond it is taken at the nearest point inside, and
// the pointer is put there. While a line is drawn no button is held, so the
// work area holds the pointer itself, and lets go whenever a modal window
// opens.

void CDlgWorkArea::ConfineCursor() {
    // This only sets the flag, with no mouse grab; ConfinedPoint does the clamping on each later
    // event.
    confined_ = true;
}

void CDlgWorkArea::HoldPointer() {
    confined_ = true;
    // holding_ prevents a second grab and a second filter install. A hidden widget is only
    // confined, never grabbed.
    if (holding_ || !isVisible())
        return;
    holding_ = true;
    window()->installEventFilter(this);
    grabMouse();
}

void CDlgWorkArea::FreeCursor() {
    // This undoes both ConfineCursor and HoldPointer. The release and the filter removal happen
    // only if a grab is actually held.
    confined_ = false;
    if (holding_) {
        holding_ = false;
        releaseMouse();
        window()->removeEventFilter(this);
    }
}

// The point is clamped to left..right-1 and top..bottom-1. With left 10 and right 410, an x of 500
// becomes 409, and the real pointer is moved there too. An empty area turns clamping off.
QPoint CDlgWorkArea::ConfinedPoint(QPoint client) {
    if (!confined_)
        return client;
    const Rect area = DrawingArea();
    if (area.IsEmpty())
        return client;
    const QPoint inside(std::clamp(client.x(), area.left, area.right - 1),
                        std::clamp(client.y(), area.top, area.bottom - 1));
    if (inside != client)
        QCursor::setPos(mapToGlobal(inside));
    return inside;
}

QPoint CDlgWorkArea::EventPoint(const QMouseEvent* event) {
    // Every mouse handler passes through here, so lastPoint_ holds the last confined point that
    // autoscroll replays.
    const QPoint p = ConfinedPoint(event->position().toPoint());
    lastPoint_ = p;
    return p;
}

void CDlgWorkArea::AddLinePointAt(Point q) {
    // The tenth bend point is refused with a message box, which must get
    // the mouse.
    const bool wasHolding = holding_;
    if (wasHolding) {
        holding_ = false;
        releaseMouse();
    }
    context_.AddLinePoint(q.x, q.y);
    // The grab is taken again only if the mode is still Linking after AddLinePoint returns.
    if (wasHolding && view_.mouseMode == MouseMode::Linking) {
        holding_ = true;
        grabMouse();
    }
}

// --- events ------------------------------------------------------------------------------------

void CDlgWorkArea::mousePressEvent(QMouseEvent* event) {
    // Only the left and right buttons are handled; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        LeftButtonDown(EventPoint(event));
    else if (event->button() == Qt::RightButton)
        RightButtonDown(EventPoint(event));
}

void CDlgWorkArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // A right double click acts as a second right press, so it opens the menu again or steps the
    // line back once more.
    if (event->button() == Qt::LeftButton)
        LeftDoubleClick(EventPoint(event));
    else if (event->button() == Qt::RightButton)
        RightButtonDown(EventPoint(event));
}

void CDlgWorkArea::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left release matters, because the right button acts on press.
    if (event->button() == Qt::LeftButton)
        LeftButtonUp(EventPoint(event));
}

void CDlgWorkArea::mouseMoveEvent(QMouseEvent* event) {
    // A move confines the pointer as soon as it starts.
    if (view_.mouseMode == MouseMode::Moving)
        ConfineCursor();
    MouseMoved(EventPoint(event));
}

// --- left button ---------------------------------------------------------------------------------

void CDlgWorkArea::LeftButtonDown(QPoint client) {
    // Focus returns to the main window on every left press, on every page.
    host_.FocusMainWindow();
    if (view_.selectedPage == Page::Flowchart && !view_.wholeView) {
        CFlowObjectManager& chart = context_.Chart();
        const SheetPoints s = ToSheet(client);
        switch (view_.mouseMode) {
        case MouseMode::Moving:
            // The release of a move went elsewhere: the move ends here.
            context_.CompleteMove();
            FreeCursor();
            view_.mouseMode = MouseMode::Idle;
            break;
        case MouseMode::Linking: {
            // In line mode, a click on an input connector finishes the line there; anywhere else
            // adds a bend at the nearest grid point and linking continues.
            const HIT_RESULT hit = chart.HitConnectors(s.raw.x, s.raw.y);
            if (hit.flags & HIT_IN) {
                context_.CompleteLine(hit.id, s.nearest.x, s.nearest.y);
                view_.mouseMode = MouseMode::Idle;
                FreeCursor();
                AddLogLine(texts::kLineModeEnded);
            } else {
                AddLinePointAt(s.nearest);
            }
            break;
        }
        default: {
            FreeCursor();
            const HIT_RESULT connector = chart.HitConnectors(s.raw.x, s.raw.y);
            // Connectors are tested before the body, so an output connector starts a line even
            // where it overlaps a symbol. Only HIT_NEXT or HIT_BRANCH without HIT_IN qualify, and
            // NEXT wins when both are set.
            if (connector.id != 0 && !(connector.flags & HIT_IN) &&
                (connector.flags & (HIT_NEXT | HIT_BRANCH))) {
                const int key = (connector.flags & HIT_NEXT) ? CONNECTOR_NEXT : CONNECTOR_BRANCH;
                ConfineCursor();
                AddLogLine(texts::kLineModeStarted);
                context_.BeginLine(key, connector.id, s.nearest.x, s.nearest.y);
                view_.mouseMode = MouseMode::Linking;
                HoldPointer();
                break;
            }
            const HIT_RESULT body = chart.HitBody(s.raw.x, s.raw.y);
            if (body.flags & HIT_BODY) {
                view_.mouseMode = MouseMode::Moving;
                // The second argument is true only when the symbol was not selected yet.
                context_.Select(body.id, context_.IsSelected(body.id) == 0, s.grid.x, s.grid.y);
                context_.StartMove();
            } else if (InDrawingArea(client)) {
                view_.mouseMode = MouseMode::Framing;
                context_.StartBand(s.raw.x, s.raw.y);
                // Starting a band drops the previous selection.
                if (!chart.Selection().empty())
                    context_.ClearSelection();
                ConfineCursor();
            }
            break;
        }
        }
    }
    // The tab strip is hit-tested after the chart handling, on every page and in both views.
    HitTab(client);
    update();
}

void CDlgWorkArea::LeftButtonUp(QPoint client) {
    // Any left release stops autoscroll.
    autoScroll_ = AutoScrollState{};
    // In the whole view a palette drag is cancelled at once, so the block below finds
    // paletteDragging already cleared.
    if (view_.wholeView && view_.paletteDragging)
        EndPaletteDrag(false);
    if (view_.paletteDragging) {
        if (InDrawingArea(client)) {
            // At MAX_SYMBOLS the drop is refused with a log line, yet the drag still ends as a
            // drop.
            if (context_.Chart().SymbolCount() >= MAX_SYMBOLS) {
                AddLogLine(texts::kSymbolLimitExceeded);
            } else {
                const int item = view_.paletteCurrentItem;
                // Without a palette widget, the kind comes from the free PaletteItemKind lookup; a
                // negative kind places nothing.
                const int kind = palette_ ? palette_->Manager().ItemKind(item)
                                          : PaletteItemKind(item);
                const SheetPoints s = ToSheet(client);
                if (kind >= 0)
                    context_.PlaceSymbol(kind, s.grid.x, s.grid.y);
            }
            EndPaletteDrag(true);
        } else {
            EndPaletteDrag(false);
        }
    }
    switch (view_.mouseMode) {
    case MouseMode::Framing:
        context_.FinishBand();
        FreeCursor();
        view_.mouseMode = MouseMode::Idle;
        break;
    case MouseMode::Moving:
        context_.CompleteMove();
        FreeCursor();
        view_.mouseMode = MouseMode::Idle;
        break;
    default:
        break; // a line goes on being drawn
    }
    update();
}

void CDlgWorkArea::LeftDoubleClick(QPoint client) {
    // A double click acts only on the flowchart page in the normal view.
    if (view_.selectedPage != Page::Flowchart || view_.wholeView)
        return;
    const SheetPoints s = ToSheet(client);
    const HIT_RESULT body = context_.Chart().HitBody(s.raw.x, s.raw.y);
    switch (view_.mouseMode) {
    // The first press of the double click already passed through LeftButtonDown, which may have
    // left Framing or Moving set.
    case MouseMode::Idle:
    case MouseMode::Framing:
        if (body.id != 0) {
            context_.Select(body.id, true, s.grid.x, s.grid.y);
            repaint();
            // The cursor is freed before the settings dialog so the pointer is not clamped while
            // the dialog is in use.
            FreeCursor();
            context_.ChangeSettings(body.id);
        }
        break;
    case MouseMode::Moving:
        // The cursor is freed only when CompleteMove reports true, but the mode returns to Idle
        // either way.
        if (context_.CompleteMove())
            FreeCursor();
        view_.mouseMode = MouseMode::Idle;
        break;
    default:
        break;
    }
    update();
}

// --- right button --------------------------------------------------------------------------------

void CDlgWorkArea::RightButtonDown(QPoint client) {
    // This also runs in the whole view, where ShowContextMenu returns without showing a menu.
    if (view_.selectedPage != Page::Flowchart)
        return;
    const SheetPoints s = ToSheet(client);
    switch (view_.mouseMode) {
    case MouseMode::Idle: {
        const HIT_RESULT body = context_.Chart().HitBody(s.raw.x, s.raw.y);
        if (body.id == 0) {
            ShowContextMenu(client, 0, false);
        } else {
            // An unselected symbol is selected and repainted before the menu so the menu's
            // commands act on it; an already selected symbol keeps the whole selection.
            if (context_.IsSelected(body.id) == 0) {
                context_.Select(body.id, true, s.grid.x, s.grid.y);
                repaint();
            }
            // Settings are offered for symbols but not for lines.
            ShowContextMenu(client, body.id, !(body.flags & HIT_LINE));
        }
        break;
    }
    case MouseMode::Linking:
        // The right button steps the line back; line mode ends when StepBackLine returns 0.
        if (context_.StepBackLine() == 0) {
            view_.mouseMode = MouseMode::Idle;
            FreeCursor();
            AddLogLine(texts::kLineModeEnded);
        }
        break;
    // Moving and framing ignore the right button.
    default:
        break;
    }
    update();
}

// --- moving the mouse
// ------------------------------------------------------------------------------

void CDlgWorkArea::MouseMoved(QPoint client) {
    lastPoint_ = client;
    const SheetPoints s = ToSheet(client);
    // The status cell is reported in every mode, including Idle.
    host_.ShowCursorCell(s.nearest.x, s.nearest.y);
    const Rect area = DrawingArea();
    switch (view_.mouseMode) {
    // Each mode follows a different form of the point: the selection uses the grid point, the band
    // the raw point, and the line end the nearest point. Autoscroll is recomputed from the client
    // position against the drawing area.
    case MouseMode::Moving:
        context_.MoveSelectionTo(s.grid.x, s.grid.y);
        autoScroll_ = ComputeAutoScroll(client.x(), client.y(), area);
        break;
    case MouseMode::Framing:
        context_.TrackBand(s.raw.x, s.raw.y);
        autoScroll_ = ComputeAutoScroll(client.x(), client.y(), area);
        break;
    case MouseMode::Linking:
        context_.TrackLine(s.nearest.x, s.nearest.y);
        autoScroll_ = ComputeAutoScroll(client.x(), client.y(), area);
        break;
    default:
        break;
    }
    update();
}

void CDlgWorkArea::AutoScrollTick() {
    if (!autoScroll_.active)
        return;
    // Each tick scrolls one line in each direction whose step is nonzero.
    if (autoScroll_.horizontal != 0)
        ScrollLine(horizontalBar_, autoScroll_.horizontal);
    if (autoScroll_.vertical != 0)
        ScrollLine(verticalBar_, autoScroll_.vertical);
    // The dragged selection, band or line end follows the view.
    MouseMoved(lastPoint_);
}

// --- the palette's drag
// ------------------------------------------------------------------------------

DropFeedback CDlgWorkArea::PaletteDragMoved(QPoint globalPoint) {
    const QPoint client = mapFromGlobal(globalPoint);
    // NotMine means the point is outside this widget or the widget is hidden, leaving the drop to
    // some other target.
    if (!isVisible() || !rect().contains(client))
        return DropFeedback::NotMine;
    MouseMoved(client);
    // MouseMoved has already run, but in the whole view or outside the drawing area the drop is
    // shown as forbidden.
    if (view_.wholeView || !InDrawingArea(client))
        return DropFeedback::Forbidden;
    return DropFeedback::Accepted;
}

DropFeedback CDlgWorkArea::PaletteDragReleased(QPoint globalPoint) {
    const QPoint client = mapFromGlobal(globalPoint);
    if (!isVisible() || !rect().contains(client))
        return DropFeedback::NotMine;
    // No mouse event passes through EventPoint here, so the point is stored directly.
    lastPoint_ = client;
    // A palette drop reuses the real left-release path, so the symbol limit and placement are
    // shared with it.
    LeftButtonUp(client);
    return InDrawingArea(client) ? DropFeedback::Accepted : DropFeedback::Forbidden;
}

void CDlgWorkArea::EndPaletteDrag(bool dropped) {
    if (palette_) {
        if (dropped)
            palette_->EndDragAfterDrop();
        else
            palette_->CancelDrag();
    }
    view_.paletteDragging = 0;
    view_.paletteCurrentItem = -1;
}

// --- tabs
// ------------------------------------------------------------------------------------------------

void CDlgWorkArea::HitTab(QPoint client) {
    const int tab = tabs_.HitTest(client.x(), client.y());
    // A negative value means no tab was hit; out-of-range tabs and the tab already shown are
    // ignored.
    if (tab < 0 || tab >= CTopTabManager::TAB_COUNT || tab == static_cast<int>(view_.selectedPage))
        return;
    SwitchPage(static_cast<Page>(tab));
}

void CDlgWorkArea::SwitchPage(Page page) {
    view_.selectedPage = page;
    // Changing pages drops the selection, and the edit and view menus are enabled only on the
    // flowchart page.
    context_.ClearSelection();
    host_.OnPageChanged(page);
    host_.SetEditAndViewMenusEnabled(page == Page::Flowchart);
    // The report page refreshes its date each time it is switched to.
    if (page == Page::Report && reportPage_)
        reportPage_->RefreshDate();
    ShowPages();
    update();
}

} // namespace vok
