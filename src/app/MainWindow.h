#pragma once
// The editor's only top-level window. It builds the tool bar, the palette,
// the work area with its three pages, the information area, the message area
// and the status bar, and lays them out at their pixel places on every
// resize; holds the robot link; routes every menu command, key and wheel
// turn; shows the state of the chart (status counters, tool bar, menus,
// title) as the editor context tells it, and the robot's as the presence
// logic tells it; opens help and the about box; and decides whether the
// program may end.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "app/AppPaths.h"
#include "app/HelpLauncher.h"
#include "app/SettingsPage.h"
#include "app/ShellPrompts.h"
#include "app/WindowSizeSetting.h"
#include "document/ContextObserver.h"
#include "editor/EditorHost.h"
#include "editor/FlowIconArea.h"
#include "editor/ReportPage.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"
#include "app/RobotLink.h"
#include "robot/RobotPageValues.h"
#include "robot/RobotPresence.h"
#include "robot/Sleeper.h"
#include "robot/TransferWorker.h"

class QKeyEvent;
class QLabel;
class QWheelEvent;
class QStatusBar;

namespace vok {

class CDlgInformationArea;
class ChartCheckCommand;
class SimulationCommand;
class CDlgToolBar;
class CEditorContext;
class CMainMenu;
class CMessageAreaView;
class UsbInterface;

// What the window is handed by the application.
struct MainWindowServices {
    CEditorContext& context;
    UsbInterface& usb;
    IShellPrompts& prompts;
    IUrlOpener& browser;
    AppPaths paths;
    WindowSizeSetting windowSize;
    // The worker's pauses (real time in the product).
    std::shared_ptr<ISleeper> sleeper = std::make_shared<SystemSleeper>();
    int workerStopTimeoutMs = STOP_TIMEOUT_MS;
};

class CVOKDlg : public QMainWindow,
                public IEditorHost,
                public IContextObserver,
                public IRobotView {
    Q_OBJECT

public:
    // Builds the whole window and its panes, then starts the USB access and
    // searches for the robot.
    explicit CVOKDlg(MainWindowServices services, QWidget* parent = nullptr);
    ~CVOKDlg() override;

    // A menu command or a tool-bar button (menu 129's ids).
    void ExecuteCommand(int id);
    // The transfer command (menu, F8, tool bar).
    void RequestTransfer();
    // A chart named on the command line, opened as the open command does.
    void OpenChartAtStart(const std::string& path);

    // --- IEditorHost --------------------------------------------------------------
    void ShowCursorCell(int x, int y) override;
    void OnPageChanged(Page page) override;
    void SetEditAndViewMenusEnabled(bool enabled) override;
    void FocusMainWindow() override;
    QWidget* DialogParent() override { return this; }

    // --- IContextObserver: the counters, the tool bar, the menus and the title
    // follow the chart from here alone ------------------------------------------------
    void OnChartChanged() override;
    void OnDocumentStateChanged(const DocumentState& state) override;
    void OnHistoryChanged(std::size_t depth) override;
    void OnClipboardChanged(bool holdsCopies) override;
    void OnLogLineAdded(const std::string& line) override;

    // --- IRobotView -------------------------------------------------------------------
    void ShowInformation(const InformationDisplay& display) override;
    void ShowRobotValues(int trimPosition, int batteryItem, int motorItem) override;
    void HideRobotControls() override;
    // The robot came or went.
    void RefreshToolBar() override;

    // --- what the window holds ---------------------------------------------------------
    // Its panes, its menu, its commands and its robot link are its children
    // (QObjects, one of each type). The report page is handed out: the
    // recovery of a lost chart fills in its record.
    IReportPage& Report() { return *reportPage_; }
    // The window's own state, shared with its panes.
    ViewState& View() { return view_; }
    RobotPageValues& PageValues() { return pageValues_; }
    bool FixedSize() const { return fixedSize_; }

signals:
    // Once, after the window and its panes were first painted.
    void firstPainted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Applies the menu's enabling rules; runs as any menu opens.
    void UpdateMenuStates();
    void SetTitle(const std::string& title);
    void ShowCounters();
    void BuildStatusBar();
    void SizeAndCentre();
    // The configured size as the whole window with this frame around it.
    void PlaceOnScreen(const QMargins& frame);
    void FitFrameToSize();
    void LayoutPanes(int margin);
    void UpdateDragClipRect(int margin);
    void Forward(int id);
    bool FilterKey(QWidget* target, const QKeyEvent& key);
    bool FilterWheel(const QWheelEvent& wheel);
    bool ConfirmExit();
    void MachineCodeCommand();
    void OpenHelpPages();
    void ShowAbout();

    MainWindowServices s_;
    ViewState view_;
    RobotPageValues pageValues_;
    bool fixedSize_ = false;
    bool painted_ = false;
    bool followingHandle_ = false;
    QMargins frameMargins_; // the frame the window was last placed with

    QWidget* paneArea_ = nullptr;
    std::unique_ptr<CMainMenu> menu_;
    std::array<QLabel*, 4> statusPanes_{};
    CMessageAreaView* messageArea_ = nullptr;
    CDlgToolBar* toolBar_ = nullptr;
    CDlgInformationArea* informationArea_ = nullptr;
    CDlgFlowIconArea* palette_ = nullptr;
    CDlgWorkArea* workArea_ = nullptr;
    CDlgSetting* settingsPage_ = nullptr;
    CDlgReport* reportPage_ = nullptr;
    ChartCheckCommand* checks_ = nullptr;
    SimulationCommand* simulation_ = nullptr;

    // A child of the window as well; ended in the destructor, before the
    // window stops observing the chart.
    std::unique_ptr<RobotLink> robot_;
};

} // namespace vok
