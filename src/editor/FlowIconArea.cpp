/*
 * The palette widget ties the icon manager to a vertical scroll bar and to the ViewState it shares
 * with the work area. A press hit-tests the manager, asks the context whether that kind may be
 * taken, and records the drag in ViewState. Moves and the release outside the widget go to the
 * drop target, which decides the cursor and the drop. The application override cursor is pushed
 * once per drag and popped when the drag ends or the widget is destroyed.
 */
#include "editor/FlowIconArea.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "document/EditorContext.h"
#include "editor/DragCursor.h"
#include "editor/EditorHost.h"
#include "editor/PaletteDropTarget.h"
#include "editor/ViewState.h"
#include "widgets/StepScrollBar.h"

namespace vok {

namespace {
const QColor kBackground(222, 231, 231);
}

CDlgFlowIconArea::CDlgFlowIconArea(CEditorContext& context, ViewState& view, IEditorHost& /*host*/,
                                   QWidget* parent)
    : QWidget(parent), context_(context), view_(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Every step, by line or by page, moves one item.
    scrollBar_ = new StepScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("1005"));
    // Scrolling only moves the manager's item offset and repaints; the scroll bar's value counts
    // items, not pixels.
    connect(scrollBar_, &QAbstractSlider::valueChanged, this, [this](int position) {
        manager_.SetScrollPosition(position);
        update();
    });
    // The pictures are loaded before any layout so that ItemHeight is the first picture's height
    // when the scroll bar is first set up.
    manager_.Load(context_.Prompts());
    // The height stays 0 until LayoutIn gives the real pane area.
    setGeometry(0, 24, PANE_WIDTH, 0);
}

CDlgFlowIconArea::~CDlgFlowIconArea() {
    RestoreCursor();
}

void CDlgFlowIconArea::LayoutIn(const QRect& paneArea) {
    const int top = paneArea.y() + 24;
    // For example, a pane area at y 0 that is 600 high gives top 24, bottom 520 and a height of
    // 496.
    const int bottom = paneArea.y() + paneArea.height() - 80;
    setGeometry(paneArea.x(), top, PANE_WIDTH, std::max(0, bottom - top));
}

void CDlgFlowIconArea::resizeEvent(QResizeEvent* /*event*/) {
    scrollBar_->setGeometry(width() - SCROLL_BAR_WIDTH, 0, SCROLL_BAR_WIDTH, height());
    SetUpScrollBar();
}

void CDlgFlowIconArea::SetUpScrollBar() {
    const int itemHeight = std::max(1, manager_.ItemHeight());
    const int visible = height() / itemHeight;
    const int count = manager_.ItemCount();
    // One more than needed to show the last item. With item height 36 and height 496, 13 items are
    // visible; with 14 items, last is 2.
    const int last = std::max(0, count + 1 - visible);
    // A resize can shrink the range, so the old position is pulled back into it.
    const int position = std::clamp(manager_.ScrollPosition(), 0, last);
    manager_.SetScrollPosition(position);
    {
        // Blocked so that setting the range and value does not re-enter the valueChanged handler.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setRange(0, last);
        scrollBar_->setPageStep(std::max(1, visible));
        scrollBar_->setValue(position);
    }
    // The bar is disabled when every position fits (last 0).
    scrollBar_->setEnabled(last > 0);
    update();
}

void CDlgFlowIconArea::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, kBackground);
    manager_.Paint(painter, QRect(0, 0, width() - SCROLL_BAR_WIDTH, height()),
                   view_.paletteCurrentItem);
}

// --- dragging --------------------------------------------------------------------------

void CDlgFlowIconArea::BeginDrag(int index) {
    // An index below zero comes from a press on empty space or from a cancel. It clears the
    // current item and pops the cursor only if a drag was running.
    if (index < 0) {
        view_.paletteCurrentItem = -1;
        if (view_.paletteDragging) {
            view_.paletteDragging = 0;
            RestoreCursor();
        }
        return;
    }
    // The context shows its refusal itself; nobody holds the chart's lock here.
    if (context_.SelectPaletteItem(index) != 0)
        return;
    view_.paletteCurrentItem = index;
    view_.paletteDragging = 1;
    ShowCursorShape(false);
}

void CDlgFlowIconArea::EndDragAfterDrop() {
    view_.paletteCurrentItem = -1;
    view_.paletteDragging = 0;
    RestoreCursor();
    update();
}

void CDlgFlowIconArea::CancelDrag() {
    BeginDrag(-1);
    update();
}

void CDlgFlowIconArea::ShowCursorShape(bool forbidden) {
    const QCursor cursor = forbidden ? QCursor(Qt::ForbiddenCursor) : DragCursor();
    // Replacing the top of Qt's override stack instead of pushing again keeps one RestoreCursor
    // enough to undo it.
    if (cursorOverridden_) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        cursorOverridden_ = true;
    }
}

void CDlgFlowIconArea::RestoreCursor() {
    if (cursorOverridden_) {
        QGuiApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    }
}

QPoint CDlgFlowIconArea::ConfinedDragPoint(QPoint global) {
    const Rect& clip = view_.dragClipRect;
    // An empty clip rectangle means the drag is not confined.
    if (clip.IsEmpty())
        return global;
    // The right and bottom edges are exclusive, hence the -1.
    const QPoint confined(std::clamp(global.x(), clip.left, clip.right - 1),
                          std::clamp(global.y(), clip.top, clip.bottom - 1));
    if (confined != global)
        QCursor::setPos(confined);
    return confined;
}

// --- mouse ---------------------------------------------------------------------------------

void CDlgFlowIconArea::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    // Taking a symbol from the palette ends any selection on the sheet; the
    // work area hears of it from the context and repaints.
    if (!context_.Chart().Selection().empty())
        context_.ClearSelection();
    const QPoint p = event->position().toPoint();
    BeginDrag(manager_.HitTest(p.x(), p.y()));
    update();
}

void CDlgFlowIconArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // A press that follows a click within the double-click interval comes
    // as a double click alone: it is the press of a drag all the same.
    mousePressEvent(event);
}

void CDlgFlowIconArea::mouseMoveEvent(QMouseEvent* event) {
    if (!view_.paletteDragging)
        return;
    const QPoint global = ConfinedDragPoint(event->globalPosition().toPoint());
    const QPoint local = mapFromGlobal(global);
    // Over the palette itself, the no-entry cursor shows over the scroll bar and the drag cursor
    // elsewhere.
    if (rect().contains(local)) {
        ShowCursorShape(scrollBar_->geometry().contains(local));
        update();
        return;
    }
    // With no drop target, the answer is NotMine, which shows the no-entry cursor.
    const DropFeedback feedback =
        dropTarget_ ? dropTarget_->PaletteDragMoved(global) : DropFeedback::NotMine;
    ShowCursorShape(feedback != DropFeedback::Accepted);
}

void CDlgFlowIconArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (view_.paletteDragging) {
        const QPoint global = ConfinedDragPoint(event->globalPosition().toPoint());
        // Released over the palette itself (its scroll bar included) the
        // drag just ends; over the work area that decides.
        if (!rect().contains(mapFromGlobal(global)) && dropTarget_)
            dropTarget_->PaletteDragReleased(global);
    }
    // Wherever else it was released, no symbol comes of it.
    if (view_.paletteDragging || view_.paletteCurrentItem >= 0)
        CancelDrag();
    // The repaint drops the red outline of the cancelled item.
    update();
}

} // namespace vok
