#pragma once
// The work area: the pane in the middle of the main window in which the
// pupil edits the chart. Its top 24 pixels hold the tab strip of the three
// pages (flowchart, robot settings, report); below lies the drawing area, a
// scrolling view onto the grid sheet, with a vertical and a horizontal
// scroll bar. It turns mouse input into chart and context operations, takes
// the drop of a palette symbol, shows the context menu, carries out the
// commands the main window forwards, switches between normal and whole view
// and scrolls by itself while the pupil drags near an edge.

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/ContextObserver.h"
#include "document/ScrollPort.h"
#include "editor/AutoScroll.h"
#include "editor/BreakpointSet.h"
#include "editor/FindingMarks.h"
#include "editor/PaletteDropTarget.h"
#include "editor/SheetPoints.h"
#include "editor/TopTabManager.h"
#include "editor/ViewState.h"
#include "model/FlowTypes.h"

class QScrollBar;

namespace vok {

class CDlgFlowIconArea;
class CEditorContext;
class CFlowSettingDialogs;
class IEditorHost;
class IReportPage;

// The last right click that opened the context menu: its client point and
// the object under it (0 for none), for "貼り付け" and "設定変更".
struct ContextMenuState {
    int pending = 0;
    int x = 0;
    int y = 0;
    ObjectId id = 0;
};

class CDlgWorkArea : public QWidget,
                     private IContextObserver,
                     private IScrollPort,
                     private IPaletteDropTarget {
    Q_OBJECT

public:
    static constexpr int TAB_STRIP_HEIGHT = 24;
    static constexpr int SCROLL_BAR_SIZE = 16;
    static constexpr int AUTOSCROLL_PERIOD_MS = 100;

    // Installs itself as the context's scroll port and the Qt settings
    // dialogs (owned by the main window through host.DialogParent()).
    CDlgWorkArea(CEditorContext& context, ViewState& view, IEditorHost& host,
                 QWidget* parent = nullptr);
    ~CDlgWorkArea() override;

    // The main window's pane area (its client area less the status bar): x 98,
    // y 24, right 200 and bottom 80 pixels inside the pane area's.
    void LayoutIn(const QRect& paneArea);
    // After an undo: the scroll bars show the position the context restored.
    void ResyncAfterUndo();
    // A command of the main menu, the tool bar or the context menu (CommandIds.h).
    void ExecuteCommand(int id);
    // The main window's forwarded wheel: one row down for a negative delta,
    // one row up otherwise.
    void WheelTurned(int delta);
    // The pages shown below the tab strip while their tab is selected.
    void SetReportPage(IReportPage* page);
    void SetSettingsPage(QWidget* page);
    void SetPalette(CDlgFlowIconArea* palette);

    // The chart checks' signs beside their symbols, shown until the chart
    // next changes.
    void SetFindingMarks(std::vector<FindingMark> marks);
    const std::vector<FindingMark>& FindingMarks() const { return findingMarks_; }
    // Brings the flowchart page forward, selects the symbol alone and
    // scrolls the normal view until the whole symbol shows; false when the
    // chart no longer holds it.
    bool ShowSymbol(ObjectId id);

    // A simulated run's view of the chart, the window's alone: none of it is
    // the chart's, its history's or its dirty flag's, and files, printing
    // and pictures never show it.
    // The symbol whose instruction runs now (0: none), framed in its own
    // colour in both views; the normal view scrolls until the whole symbol
    // shows. Only the old and the new frame are repainted when no scrolling
    // is needed. A symbol no longer on the chart is simply not framed.
    void SetRunningSymbol(ObjectId id);
    ObjectId RunningSymbol() const { return runningSymbol_; }
    // The symbols marked to stop at ("ここで止める" in the context menu),
    // each with a small dot. Marks survive the chart's edits and are dropped
    // with the chart when a file is made new or opened; a deleted symbol has
    // none (undo brings it back with its mark).
    std::vector<ObjectId> Breakpoints() const;
    bool IsBreakpoint(ObjectId id) const;
    void SetBreakpoints(const std::vector<ObjectId>& ids);
    // Marks or unmarks a symbol; false when the chart holds no such symbol.
    bool ToggleBreakpoint(ObjectId id);

    // What the window and its tests may look at.
    // Left 0, top 24, right and bottom 16 pixels inside the client area's.
    Rect DrawingArea() const;
    QScrollBar* VerticalBar() const { return verticalBar_; }
    QScrollBar* HorizontalBar() const { return horizontalBar_; }
    const CTopTabManager& Tabs() const { return tabs_; }
    const AutoScrollState& AutoScroll() const { return autoScroll_; }
    const ContextMenuState& ContextMenu() const { return menuState_; }
    // 1 while the pointer is kept inside the drawing area (moving, framing,
    // linking).
    int CursorConfined() const { return confined_ ? 1 : 0; }
    SheetPoints ToSheet(QPoint client) const;

signals:
    // Every command handed to ExecuteCommand, before it is carried out.
    void commandReceived(int id);
    // What Breakpoints() gives changed: marked, unmarked, or a marked symbol
    // deleted, brought back or gone with its chart.
    void breakpointsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- layout and scrolling ---
    void PlaceChildren();
    void SetUpScrollBars();
    void ScrollLine(QScrollBar* bar, int delta);
    void ConnectScrollBar(QScrollBar* bar, bool vertical);
    void ShowScrollBars(bool show);

    // --- mouse ---
    QPoint EventPoint(const QMouseEvent* event);
    void LeftButtonDown(QPoint client);
    void LeftButtonUp(QPoint client);
    void LeftDoubleClick(QPoint client);
    void RightButtonDown(QPoint client);
    void MouseMoved(QPoint client);
    void AutoScrollTick();
    void EndPaletteDrag(bool dropped);
    bool InDrawingArea(QPoint client) const;
    void HitTab(QPoint client);
    void SwitchPage(Page page);
    void ShowPages();

    // --- keeping the pointer in the drawing area ---
    void ConfineCursor();
    void HoldPointer();
    void FreeCursor();
    QPoint ConfinedPoint(QPoint client);
    void AddLinePointAt(Point q);

    // --- commands ---
    bool ChartCommandsActive() const;
    void ShowContextMenu(QPoint client, ObjectId id, bool withSettings);
    void Undo();
    void AddLogLine(const std::string& text);

    // --- painting ---
    void PaintChartView(QPainter& painter);
    void PaintMarks(QPainter& painter);
    // Where sheet point p shows in the client area now: origin + p / divisor;
    // false when the whole view has no room for the chart.
    bool SheetMapping(QPointF& origin, double& divisor) const;
    // The client pixels the running symbol's frame covers in the view shown
    // now; empty when it shows none.
    QRect RunningFrameClientRect() const;
    // The running symbol's frame and the breakpoints' dots.
    void PaintRunMarks(QPainter& painter, QPointF origin, double divisor);
    void RepaintBreakpointMark(ObjectId id);
    // After a change of the chart: the marks of symbols gone for good are
    // dropped, and the window told when Breakpoints() changed.
    void BreakpointsFollowChart();
    // Scrolls the normal view so that the whole of these sheet bounds
    // shows; true when the position changed.
    bool ScrollToShow(const Rect& bounds);

    // --- IContextObserver ---
    void OnChartChanged() override;
    void OnSelectionChanged() override;
    // --- IScrollPort ---
    ScrollPosition CurrentScroll() const override;
    void RestoreScroll(ScrollPosition position) override;
    // --- IPaletteDropTarget ---
    DropFeedback PaletteDragMoved(QPoint globalPoint) override;
    DropFeedback PaletteDragReleased(QPoint globalPoint) override;

    CEditorContext& context_;
    ViewState& view_;
    IEditorHost& host_;
    CTopTabManager tabs_;
    std::unique_ptr<CFlowSettingDialogs> settingDialogs_;
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    IReportPage* reportPage_ = nullptr;
    QPointer<QWidget> reportWidget_;
    QPointer<QWidget> settingsPage_;
    QPointer<CDlgFlowIconArea> palette_;
    QTimer autoScrollTimer_;
    AutoScrollState autoScroll_;
    QPoint lastPoint_;
    bool confined_ = false;
    bool holding_ = false;
    ContextMenuState menuState_;

    // What was painted last, painted again only when the chart, the
    // selection, the view or the size changed.
    struct NormalViewKey {
        std::uint64_t revision = 0;
        std::vector<ObjectId> selection;
        int column = 0;
        int row = 0;
        MouseMode mouseMode = MouseMode::Idle;
        QSize size;
        friend bool operator==(const NormalViewKey&, const NormalViewKey&) = default;
    };
    QImage normalView_;
    NormalViewKey normalKey_;
    QImage wholeView_;
    std::uint64_t wholeRevision_ = 0;
    std::vector<FindingMark> findingMarks_;
    ObjectId runningSymbol_ = 0;
    QRect runningFramePainted_; // where the frame was last drawn
    BreakpointSet breakpoints_;
    std::vector<ObjectId> breakpointsTold_; // Breakpoints() as last told
};

} // namespace vok
