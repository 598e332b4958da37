/*
 * Gives the palette, the work area and the work area's two pages the rectangles and calls that the
 * main window uses. LayoutIn sizes the palette and the work area from the pane area. The work area
 * adopts the settings and report pages as hidden children and lays them out below its tab strip,
 * and SelectPage switches which page is visible while telling the IEditorHost. The work area
 * records commands and wheel deltas, and changes the view only for the two view commands.
 */
#include "app/PanePlaceholders.h"

#include <QPainter>

#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/ViewState.h"
#include "robot/WorkAreaPages.h"

namespace vok {

namespace {
// This sets the Window colour role and turns on auto-fill; without auto-fill, a plain QWidget
// would not paint the colour.
void FillWith(QWidget& widget, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
    widget.setAutoFillBackground(true);
}
} // namespace

PalettePlaceholder::PalettePlaceholder(CEditorContext&, ViewState&, IEditorHost&, QWidget* parent)
    : QWidget(parent) {
    FillWith(*this, QColor(222, 231, 231));
    setGeometry(0, PANE_TOP, PALETTE_WIDTH, 0);
}

void PalettePlaceholder::LayoutIn(const QRect& paneArea) {
    // The height is the pane area's height minus the 80-pixel bottom row and the 24-pixel top,
    // clamped at zero. For example, a 600-high area gives 496.
    setGeometry(0, PANE_TOP, PALETTE_WIDTH,
                std::max(0, paneArea.height() - BOTTOM_ROW_HEIGHT - PANE_TOP));
}

SettingsPagePlaceholder::SettingsPagePlaceholder(QWidget* parent) : QWidget(parent) {
    FillWith(*this, Qt::white);
    hide();
}

void SettingsPagePlaceholder::ApplyRobotValues(int trimPosition, int batteryItem, int motorItem) {
    trimPosition_ = trimPosition;
    batteryItem_ = batteryItem;
    motorItem_ = motorItem;
    robotControlsShown_ = true;
}

ReportPagePlaceholder::ReportPagePlaceholder(QWidget* parent) : QWidget(parent) {
    FillWith(*this, Qt::white);
    hide();
}

WorkAreaPlaceholder::WorkAreaPlaceholder(CEditorContext&, ViewState& view, IEditorHost& host,
                                         QWidget* parent)
    : QWidget(parent), view_(view), host_(host) {
    // paintEvent fills every pixel, so Qt need not clear the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(WORK_AREA_LEFT, PANE_TOP, 0, 0);
}

void WorkAreaPlaceholder::LayoutIn(const QRect& paneArea) {
    // The width leaves out the 200-pixel right column and the 98 pixels on the left. For example,
    // a 1024 by 600 area gives 726 by 496. Both sizes clamp at zero for small areas.
    setGeometry(WORK_AREA_LEFT, PANE_TOP,
                std::max(0, paneArea.width() - RIGHT_COLUMN_WIDTH - WORK_AREA_LEFT),
                std::max(0, paneArea.height() - BOTTOM_ROW_HEIGHT - PANE_TOP));
}

void WorkAreaPlaceholder::ExecuteCommand(int id) {
    commands_.push_back(id);
    // Every id is recorded first. Only the two view ids change wholeView, and then the widget
    // repaints.
    if (id == ID_VIEW_WHOLE)
        view_.wholeView = 1;
    else if (id == ID_VIEW_NORMAL)
        view_.wholeView = 0;
    update();
}

void WorkAreaPlaceholder::SetReportPage(IReportPage* page) {
    reportPage_ = page;
    if (page && page->Widget()) {
        page->Widget()->setParent(this);
        page->Widget()->hide();
    }
    PlacePages();
}

void WorkAreaPlaceholder::SetSettingsPage(QWidget* page) {
    settingsPage_ = page;
    if (page) {
        page->setParent(this);
        page->hide();
    }
    PlacePages();
}

void WorkAreaPlaceholder::SelectPage(int page) {
    // Picking the current page again, or a number outside the flowchart to report range, does
    // nothing, so the host hears only real changes.
    if (page == view_.selectedPage || page < PAGE_FLOWCHART || page > PAGE_REPORT)
        return;
    view_.selectedPage = page;
    host_.OnPageChanged(page);
    // The Edit and View menus are enabled only on the flowchart page.
    host_.SetEditAndViewMenusEnabled(page == PAGE_FLOWCHART);
    if (settingsPage_)
        settingsPage_->setVisible(page == PAGE_SETTINGS);
    if (reportPage_ && reportPage_->Widget())
        reportPage_->Widget()->setVisible(page == PAGE_REPORT);
    update();
}

void WorkAreaPlaceholder::PlacePages() {
    // The pages fill the area below the 24-pixel tab strip. Their height clamps at zero when the
    // area is shorter than the strip.
    const QRect below(0, TAB_STRIP_HEIGHT, width(), std::max(0, height() - TAB_STRIP_HEIGHT));
    if (settingsPage_)
        settingsPage_->setGeometry(below);
    if (reportPage_ && reportPage_->Widget())
        reportPage_->Widget()->setGeometry(below);
}

void WorkAreaPlaceholder::resizeEvent(QResizeEvent*) {
    // The pages are children placed by hand, so they must follow each resize.
    PlacePages();
}

void WorkAreaPlaceholder::paintEvent(QPaintEvent*) {
    // The tab strip's row and a white sheet below it.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(222, 231, 231));
    painter.fillRect(QRect(0, TAB_STRIP_HEIGHT, width(), height() - TAB_STRIP_HEIGHT), Qt::white);
}

} // namespace vok
