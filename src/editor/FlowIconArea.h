#pragma once
// The palette: the narrow pane left of the work area that offers the
// fourteen symbol kinds as pictures in one column. Pressing on a picture
// starts a drag once the chart's limits allow another symbol of that kind;
// releasing over the work area's drawing area places the symbol there, and
// releasing anywhere else ends the drag without a symbol.

#include <QWidget>

#include "editor/FlowIconManager.h"

class QScrollBar;

namespace vok {

class CEditorContext;
class IEditorHost;
class IPaletteDropTarget;
struct ViewState;

class CDlgFlowIconArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int PANE_WIDTH = 98;
    static constexpr int SCROLL_BAR_WIDTH = 16;

    CDlgFlowIconArea(CEditorContext& context, ViewState& view, IEditorHost& host,
                     QWidget* parent = nullptr);
    ~CDlgFlowIconArea() override;

    // The main window's pane area (its client area less the status bar):
    // x 0, y 24, width 98, down to 80 pixels above the pane area's bottom.
    void LayoutIn(const QRect& paneArea);

    // What the work area asks of the palette.
    // Starts a drag of the item when the chart may take another symbol of
    // its kind (after the refusal's message box otherwise); -1 cancels.
    void BeginDrag(int index);
    // The symbol was placed (or refused for the symbol limit): the drag ends.
    void EndDragAfterDrop();
    // The drag ends without a symbol.
    void CancelDrag();
    void SetDropTarget(IPaletteDropTarget* target) { dropTarget_ = target; }

    CFlowIconManager& Manager() { return manager_; }
    const CFlowIconManager& Manager() const { return manager_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetUpScrollBar();
    void ShowCursorShape(bool forbidden);
    void RestoreCursor();
    // A screen point inside the area the drag is confined to; the pointer
    // is put back there when it went beyond.
    QPoint ConfinedDragPoint(QPoint global);

    CEditorContext& context_;
    ViewState& view_;
    CFlowIconManager manager_;
    QScrollBar* scrollBar_ = nullptr;
    IPaletteDropTarget* dropTarget_ = nullptr;
    bool cursorOverridden_ = false;
};

} // namespace vok
