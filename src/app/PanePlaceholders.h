#pragma once
// Stand-ins for the panes that come with the flowchart page's own work: the
// palette, the work area and the two pages it shows. Each keeps its pane's
// rectangle, as the real pane lays itself out, and takes every call the main
// window makes of the real pane with the same names, so that putting the real
// panes in changes the types in MainWindow.h and nothing else. They edit
// nothing: the work area stand-in only records what it was asked.

#include <QWidget>
#include <vector>

#include "editor/ReportPageInterface.h"

namespace vok {

class CEditorContext;
class IEditorHost;
struct ViewState;

inline constexpr int PALETTE_WIDTH = 98;
inline constexpr int WORK_AREA_LEFT = 98;
inline constexpr int PANE_TOP = 24;
inline constexpr int RIGHT_COLUMN_WIDTH = 200;
inline constexpr int BOTTOM_ROW_HEIGHT = 80;
inline constexpr int TAB_STRIP_HEIGHT = 24;

// The palette's place: x 0, y 24, width 98, bottom 80 above the pane area's.
class PalettePlaceholder : public QWidget {
    Q_OBJECT

public:
    PalettePlaceholder(CEditorContext& context, ViewState& view, IEditorHost& host,
                       QWidget* parent);
    void LayoutIn(const QRect& paneArea);
};

// The robot settings page's face towards the main window.
class SettingsPagePlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPagePlaceholder(QWidget* parent = nullptr);
    void ShowRobotControls() { robotControlsShown_ = true; }
    void HideRobotControls() { robotControlsShown_ = false; }
    void ApplyRobotValues(int trimPosition, int batteryItem, int motorItem);

    bool RobotControlsShown() const { return robotControlsShown_; }
    int TrimPosition() const { return trimPosition_; }
    int BatteryItem() const { return batteryItem_; }
    int MotorItem() const { return motorItem_; }

private:
    bool robotControlsShown_ = false;
    int trimPosition_ = 0;
    int batteryItem_ = 0;
    int motorItem_ = 0;
};

// The report page: keeps the texts it is given and hands them back.
class ReportPagePlaceholder : public QWidget, public IReportPage {
    Q_OBJECT

public:
    explicit ReportPagePlaceholder(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }
    REPORT_HEADER GetRecord() override { return record_; }
    void SetRecord(const REPORT_HEADER& record) override { record_ = record; }
    void Clear() override { record_ = REPORT_HEADER{}; }
    std::string RefreshDate() override { return {}; }
    void Print() override {}

private:
    REPORT_HEADER record_;
};

// The work area's place: x 98, y 24, right 200 and bottom 80 inside the pane
// area's; the pages cover it below the tab strip.
class WorkAreaPlaceholder : public QWidget {
    Q_OBJECT

public:
    WorkAreaPlaceholder(CEditorContext& context, ViewState& view, IEditorHost& host,
                        QWidget* parent);

    void LayoutIn(const QRect& paneArea);
    void ResyncAfterUndo() {}
    // Records the command; the two view commands set the view as the work
    // area does, in every state.
    void ExecuteCommand(int id);
    void WheelTurned(int delta) { wheelDeltas_.push_back(delta); }
    void SetReportPage(IReportPage* page);
    void SetSettingsPage(QWidget* page);
    void SetPalette(PalettePlaceholder* palette) { palette_ = palette; }

    // What the tab strip does when the pupil picks a page: the page is
    // selected, the main window told, the menus and pages follow.
    void SelectPage(int page);

    const std::vector<int>& Commands() const { return commands_; }
    const std::vector<int>& WheelDeltas() const { return wheelDeltas_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePages();

    ViewState& view_;
    IEditorHost& host_;
    IReportPage* reportPage_ = nullptr;
    QWidget* settingsPage_ = nullptr;
    PalettePlaceholder* palette_ = nullptr;
    std::vector<int> commands_;
    std::vector<int> wheelDeltas_;
};

} // namespace vok
