/*
 * Lays out the work area, keeps its scroll bars in step with the scroll position in the shared
 * ViewState, and paints the selected page. For the flowchart page it draws a cached picture of the
 * normal or whole view, with the finding and run marks on top. The normal view is repainted only
 * when a key of revision, selection, scroll, mouse mode and size changes. The whole view is
 * repainted only on a size or revision change. The constructor registers the work area with the
 * context as observer, scroll port and settings-dialog holder, and the destructor withdraws all
 * three.
 */
#include "editor/WorkArea.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "document/EditorContext.h"
#include "editor/EditorHost.h"
#include "editor/FlowIconArea.h"
#include "editor/FlowSettingDialogs.h"
#include "editor/ReportPageInterface.h"
#include "editor/ViewState.h"
#include "model/FlowObjects.h"
#include "model/GridSheet.h"
#include "widgets/StepScrollBar.h"
#include "render/ChartView.h"

namespace vok {

namespace {

const QColor kBackground(222, 231, 231);

// The sheet has 80 columns and 112 rows; the last position lets one more
// column or row than the sheet holds come into view.
constexpr int kColumnMaximum = SHEET_WIDTH / GRID_CELL; // 80
constexpr int kRowMaximum = SHEET_HEIGHT / GRID_CELL;   // 112

} // namespace

CDlgWorkArea::CDlgWorkArea(CEditorContext& context, ViewState& view, IEditorHost& host,
                           QWidget* parent)
    : QWidget(parent), context_(context), view_(view), host_(host),
      settingDialogs_(std::make_unique<CFlowSettingDialogs>(host)) {
    // Everything is painted by the work area itself, over the whole client.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers move events even while no button is held.
    setMouseTracking(true);

    // Load shows its own message on failure. The work area carries on with an empty strip, which
    // draws nothing and hits no tab.
    tabs_.Load(context_.Prompts());

    verticalBar_ = new StepScrollBar(Qt::Vertical, this);
    verticalBar_->setObjectName(QStringLiteral("1005"));
    horizontalBar_ = new StepScrollBar(Qt::Horizontal, this);
    horizontalBar_->setObjectName(QStringLiteral("1004"));
    ConnectScrollBar(verticalBar_, true);
    ConnectScrollBar(horizontalBar_, false);

    // Each registration here is withdrawn in the destructor, so the context keeps no pointer to a
    // destroyed work area.
    context_.AddObserver(this);
    context_.SetScrollPort(this);
    context_.SetSettingsDialogs(settingDialogs_.get());

    // The timer starts here and stops only in the destructor, so every tick in between reaches
    // AutoScrollTick.
    autoScrollTimer_.setInterval(AUTOSCROLL_PERIOD_MS);
    connect(&autoScrollTimer_, &QTimer::timeout, this, &CDlgWorkArea::AutoScrollTick);
    autoScrollTimer_.start();

    // Until LayoutIn sizes it, the widget sits at the pane offset with zero size. ShowPages then
    // sets which pages and bars show for the starting page.
    setGeometry(98, 24, 0, 0);
    ShowPages();
}

CDlgWorkArea::~CDlgWorkArea() {
    // The timer stops first so that no tick arrives during teardown. palette_ is a QPointer, so a
    // palette that is already gone is skipped.
    autoScrollTimer_.stop();
    FreeCursor();
    if (palette_)
        palette_->SetDropTarget(nullptr);
    context_.RemoveObserver(this);
    context_.SetScrollPort(nullptr);
    context_.SetSettingsDialogs(nullptr);
}

// --- panes ---------------------------------------------------------------------------------

void CDlgWorkArea::SetReportPage(IReportPage* page) {
    // Reparenting makes the page's widget a child of the work area, so it is placed in the page
    // rectangle and deleted with the work area. A null page clears both pointers.
    reportPage_ = page;
    reportWidget_ = page ? page->Widget() : nullptr;
    if (reportWidget_)
        reportWidget_->setParent(this);
    // The page is placed before it is shown, so it appears at its final geometry.
    PlaceChildren();
    ShowPages();
}

void CDlgWorkArea::SetSettingsPage(QWidget* page) {
    settingsPage_ = page;
    if (settingsPage_)
        settingsPage_->setParent(this);
    PlaceChildren();
    ShowPages();
}

void CDlgWorkArea::SetPalette(CDlgFlowIconArea* palette) {
    // The old palette's drop target is cleared before the switch, so at most one palette points at
    // this work area.
    if (palette_)
        palette_->SetDropTarget(nullptr);
    palette_ = palette;
    if (palette_)
        palette_->SetDropTarget(this);
}

// --- layout --------------------------------------------------------------------------------

void CDlgWorkArea::LayoutIn(const QRect& paneArea) {
    // Example: a pane area at (0,0) sized 1000×700 gives x 98, y 24, width 702 and height 596. A
    // pane too small clamps the width or height to 0.
    const int left = paneArea.x() + 98;
    const int top = paneArea.y() + 24;
    const int right = paneArea.x() + paneArea.width() - 200;
    const int bottom = paneArea.y() + paneArea.height() - 80;
    setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

Rect CDlgWorkArea::DrawingArea() const {
    // The drawing area starts below the tab strip and stops SCROLL_BAR_SIZE short of the right and
    // bottom edges, whether or not the bars are shown.
    return {0, TAB_STRIP_HEIGHT, width() - SCROLL_BAR_SIZE, height() - SCROLL_BAR_SIZE};
}

bool CDlgWorkArea::InDrawingArea(QPoint client) const {
    return DrawingArea().Contains(client.x(), client.y());
}

SheetPoints CDlgWorkArea::ToSheet(QPoint client) const {
    // The scroll position is counted in cells, so ClientToSheet adds firstColumn times GRID_CELL
    // to reach sheet coordinates.
    const Rect area = DrawingArea();
    return ClientToSheet(client.x(), client.y(), {area.left, area.top}, view_.scrollX,
                         view_.scrollY);
}

void CDlgWorkArea::resizeEvent(QResizeEvent* /*event*/) {
    // The bars and pages move first, then the ranges are recomputed from the new drawing area.
    PlaceChildren();
    SetUpScrollBars();
}

void CDlgWorkArea::PlaceChildren() {
    const int w = width();
    const int h = height();
    // The vertical bar runs from below the tab strip to above the horizontal bar. The horizontal
    // bar spans the width minus the corner.
    verticalBar_->setGeometry(w - SCROLL_BAR_SIZE, TAB_STRIP_HEIGHT, SCROLL_BAR_SIZE,
                              std::max(0, h - SCROLL_BAR_SIZE - TAB_STRIP_HEIGHT));
    horizontalBar_->setGeometry(0, h - SCROLL_BAR_SIZE, std::max(0, w - SCROLL_BAR_SIZE),
                                SCROLL_BAR_SIZE);
    // Both pages cover everything below the tab strip, including where the bars sit. ShowPages
    // hides the bars while a page shows.
    const QRect pageRect(0, TAB_STRIP_HEIGHT, w, std::max(0, h - TAB_STRIP_HEIGHT));
    if (reportWidget_)
        reportWidget_->setGeometry(pageRect);
    if (settingsPage_)
        settingsPage_->setGeometry(pageRect);
}

void CDlgWorkArea::SetUpScrollBars() {
    const Rect area = DrawingArea();
    // Only whole cells count toward a page.
    const int rowsPerPage = std::max(0, area.Height()) / GRID_CELL;
    const int columnsPerPage = std::max(0, area.Width()) / GRID_CELL;
    // Positions run up to maximum + 1 - page, so no more than one row or
    // column beyond the sheet ever shows.
    const int lastRow = std::max(0, kRowMaximum + 1 - rowsPerPage);
    const int lastColumn = std::max(0, kColumnMaximum + 1 - columnsPerPage);
    // The stored position is clamped first, so a resize never leaves it out of range. Example:
    // with 20 rows per page, the last position is 112 + 1 − 20 = 93, showing rows 93 to 112.
    view_.scrollY = std::clamp(view_.scrollY, 0, lastRow);
    view_.scrollX = std::clamp(view_.scrollX, 0, lastColumn);
    {
        // Signals are blocked so that setting the range and value does not echo back through
        // valueChanged into view_.
        const QSignalBlocker blockV(verticalBar_);
        const QSignalBlocker blockH(horizontalBar_);
        verticalBar_->setRange(0, lastRow);
        // The page step stays at least 1 even when no whole row fits.
        verticalBar_->setPageStep(std::max(1, rowsPerPage));
        verticalBar_->setValue(view_.scrollY);
        horizontalBar_->setRange(0, lastColumn);
        horizontalBar_->setPageStep(std::max(1, columnsPerPage));
        horizontalBar_->setValue(view_.scrollX);
    }
    // Disabled, not hidden, when there is nothing to scroll.
    verticalBar_->setEnabled(lastRow > 0);
    horizontalBar_->setEnabled(lastColumn > 0);
    update();
}

void CDlgWorkArea::ConnectScrollBar(QScrollBar* bar, bool vertical) {
    // A page step moves one cell, like a line step (StepScrollBar).
    bar->installEventFilter(this);
    // Each bar writes its position straight into the shared ViewState and repaints. The paint key
    // then sees the new column or row.
    connect(bar, &QAbstractSlider::valueChanged, this, [this, vertical](int position) {
        (vertical ? view_.scrollY : view_.scrollX) = position;
        update();
    });
}

void CDlgWorkArea::ScrollLine(QScrollBar* bar, int delta) {
    // Clamping keeps the value inside the bar's range. setValue then reaches view_ through
    // valueChanged.
    bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
}

void CDlgWorkArea::WheelTurned(int delta) {
    // Only the sign of the delta counts: a negative delta moves one row down, anything else moves
    // one row up.
    ScrollLine(verticalBar_, delta < 0 ? 1 : -1);
}

void CDlgWorkArea::wheelEvent(QWheelEvent* event) {
    // The main window decides whether the wheel scrolls the work area and
    // forwards it (WheelTurned).
    event->ignore();
}

bool CDlgWorkArea::eventFilter(QObject* watched, QEvent* event) {
    // The scroll bars' own wheel handling would move several rows per
    // notch: the wheel goes on to the main window instead.
    if (event->type() == QEvent::Wheel && (watched == verticalBar_ || watched == horizontalBar_)) {
        event->ignore();
        // Returning true keeps the scroll bar from handling the wheel itself.
        return true;
    }
    // A modal window blocking the main window must get the mouse: the
    // pointer is held for drawing a line only while nothing else is shown.
    if (watched == window() && holding_) {
        // holding_ marks a pointer grab. The grab is released while a modal window blocks this one
        // and taken again once it is unblocked.
        if (event->type() == QEvent::WindowBlocked)
            releaseMouse();
        else if (event->type() == QEvent::WindowUnblocked)
            grabMouse();
    }
    return QWidget::eventFilter(watched, event);
}

void CDlgWorkArea::ResyncAfterUndo() {
    // Both steps run so that the pages and bars match whatever position the context restored.
    PlaceChildren();
    SetUpScrollBars();
}

void CDlgWorkArea::ShowScrollBars(bool show) {
    verticalBar_->setVisible(show);
    horizontalBar_->setVisible(show);
}

void CDlgWorkArea::ShowPages() {
    const Page page = view_.selectedPage;
    // The bars show only on the flowchart page in normal view. The whole view draws the chart
    // scaled to the drawing area instead (see SheetMapping).
    ShowScrollBars(page == Page::Flowchart && !view_.wholeView);
    if (reportWidget_)
        reportWidget_->setVisible(page == Page::Report);
    if (settingsPage_)
        settingsPage_->setVisible(page == Page::RobotSettings);
}

// --- painting ------------------------------------------------------------------------------

void CDlgWorkArea::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const Rect area = DrawingArea();
    // Negative sizes from a tiny widget are clamped to 0.
    const QRect drawing(area.left, area.top, std::max(0, area.Width()), std::max(0, area.Height()));
    // The background everywhere the drawing area does not cover.
    const QRegion around =
        QRegion(rect()).subtracted(view_.selectedPage == Page::Flowchart ? QRegion(drawing) : QRegion());
    // Off the flowchart page nothing is subtracted, so the whole client area gets the background
    // before the page widget covers it.
    for (const QRect& r : around)
        painter.fillRect(r, kBackground);
    // Page values 0 to 2 match the tab numbers, so the cast selects the right tab.
    tabs_.Draw(painter, static_cast<int>(view_.selectedPage));
    if (view_.selectedPage == Page::Flowchart)
        PaintChartView(painter);
}

void CDlgWorkArea::PaintChartView(QPainter& painter) {
    const Rect area = DrawingArea();
    // An empty drawing area leaves only the background.
    if (area.IsEmpty())
        return;
    const QSize size(area.Width(), area.Height());
    const CFlowObjectManager& chart = context_.Chart();
    if (view_.wholeView) {
        const std::uint64_t revision = chart.Revision();
        // Only a size or revision change redraws the whole view. Selection and scroll changes
        // reuse the cached picture.
        if (wholeView_.size() != size || wholeRevision_ != revision) {
            // The image is reallocated only when the size changes. Otherwise it is repainted in
            // place.
            if (wholeView_.size() != size)
                wholeView_ = QImage(size, QImage::Format_RGB32);
            QPainter imagePainter(&wholeView_);
            render::PaintWholeView(imagePainter, wholeView_.rect(), chart);
            wholeRevision_ = revision;
        }
        painter.drawImage(QPoint(area.left, area.top), wholeView_);
        PaintMarks(painter);
        return;
    }
    // The key holds every input the normal view depends on. When it equals the last key, the
    // cached picture is reused.
    NormalViewKey key;
    key.revision = chart.Revision();
    key.selection = chart.Selection();
    key.column = view_.scrollX;
    key.row = view_.scrollY;
    key.mouseMode = view_.mouseMode;
    key.size = size;
    // isNull covers the first paint, when the default normalKey_ could equal a fresh key.
    if (normalView_.isNull() || !(key == normalKey_)) {
        if (normalView_.size() != size)
            normalView_ = QImage(size, QImage::Format_RGB32);
        render::NormalViewState state;
        state.firstColumn = view_.scrollX;
        state.firstRow = view_.scrollY;
        // Linking and framing change how the view is drawn, which is why mouseMode is part of the
        // key.
        state.lineMode = view_.mouseMode == MouseMode::Linking;
        state.bandMode = view_.mouseMode == MouseMode::Framing;
        QPainter imagePainter(&normalView_);
        render::PaintNormalView(imagePainter, normalView_.rect(), chart, state);
        normalKey_ = std::move(key);
    }
    painter.drawImage(QPoint(area.left, area.top), normalView_);
    // Marks are drawn over the cached picture on every paint, so changing them never invalidates
    // the cache.
    PaintMarks(painter);
}

void CDlgWorkArea::PaintMarks(QPainter& painter) {
    // With nothing to mark, the method returns before computing the mapping.
    if (findingMarks_.empty() && runningSymbol_ == 0 && breakpointsTold_.empty())
        return;
    QPointF origin;
    double divisor = 1.0;
    // A whole view with no room for the chart, meaning a divisor of 0 or less, skips all marks.
    if (!SheetMapping(origin, divisor))
        return;
    const Rect area = DrawingArea();
    const CFlowObjectManager& chart = context_.Chart();
    painter.save();
    // Clipping to the drawing area keeps frames near an edge off the tab strip and the scroll
    // bars.
    painter.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
    PaintRunMarks(painter, origin, divisor);
    PaintFindingMarks(painter, chart, findingMarks_, origin, divisor);
    painter.restore();
}

bool CDlgWorkArea::SheetMapping(QPointF& origin, double& divisor) const {
    const Rect area = DrawingArea();
    if (view_.wholeView) {
        const QRect drawing(area.left, area.top, area.Width(), area.Height());
        divisor = render::WholeViewDivisor(drawing, context_.Chart());
        origin = drawing.topLeft();
        return divisor > 0;
    }
    divisor = 1.0;
    // The normal view is unscaled and shifted by the scroll offset. Example: with the area's top
    // at 24 and scrollY 3, sheet y 0 lands at 24 − 3 × GRID_CELL.
    origin = QPointF(area.left - view_.scrollX * GRID_CELL, area.top - view_.scrollY * GRID_CELL);
    return true;
}

void CDlgWorkArea::SetFindingMarks(std::vector<FindingMark> marks) {
    findingMarks_ = std::move(marks);
    update();
}

bool CDlgWorkArea::ShowSymbol(ObjectId id) {
    const std::shared_ptr<IFLOWOBJECT> symbol = context_.Chart().FindObject(id);
    // A deleted symbol counts as gone, so it is never selected or scrolled to.
    if (!symbol || symbol->Deleted())
        return false;
    if (view_.selectedPage != Page::Flowchart)
        SwitchPage(Page::Flowchart);
    const Rect bounds = symbol->Bounds();
    context_.Select(id, true, bounds.left, bounds.top);
    ScrollToShow(bounds);
    // ScrollToShow changes only view_. SetUpScrollBars then clamps that position and moves the
    // bars to it.
    SetUpScrollBars();
    return true;
}

bool CDlgWorkArea::ScrollToShow(const Rect& bounds) {
    const Rect area = DrawingArea();
    // At least one column and one row, so the centring arithmetic still works in a tiny area.
    const int columns = std::max(1, area.Width() / GRID_CELL);
    const int rows = std::max(1, area.Height() / GRID_CELL);
    const int firstColumn = bounds.left / GRID_CELL;
    const int lastColumn = bounds.right / GRID_CELL;
    const int firstRow = bounds.top / GRID_CELL;
    const int lastRow = bounds.bottom / GRID_CELL;
    const int column = view_.scrollX;
    const int row = view_.scrollY;
    // A symbol already in full view stays where it is; any other comes to
    // the middle of the view (SetUpScrollBars keeps the position on the sheet).
    if (firstColumn < view_.scrollX || lastColumn >= view_.scrollX + columns)
        view_.scrollX = std::max(0, (firstColumn + lastColumn + 1 - columns) / 2);
    // Example: rows 40 to 42 in a 20-row view give (40 + 42 + 1 − 20) / 2 = 31, showing rows 31 to
    // 50 with the symbol near the middle.
    if (firstRow < view_.scrollY || lastRow >= view_.scrollY + rows)
        view_.scrollY = std::max(0, (firstRow + lastRow + 1 - rows) / 2);
    // The result compares against the position saved before either axis changed.
    return view_.scrollX != column || view_.scrollY != row;
}

// --- what the context tells ------------------------------------------------------------------

void CDlgWorkArea::OnChartChanged() {
    // The signs of the last check go with the chart's next change.
    findingMarks_.clear();
    // Marks of symbols gone for good are dropped here on every chart change, and
    // breakpointsChanged is emitted if the list differs.
    BreakpointsFollowChart();
    update();
}

void CDlgWorkArea::OnSelectionChanged() {
    update();
}

ScrollPosition CDlgWorkArea::CurrentScroll() const {
    return {view_.scrollX, view_.scrollY};
}

void CDlgWorkArea::RestoreScroll(ScrollPosition position) {
    // The restored position is applied without a check. SetUpScrollBars then clamps it and updates
    // the bars without echoing signals.
    view_.scrollX = position.column;
    view_.scrollY = position.row;
    SetUpScrollBars();
}

} // namespace vok
