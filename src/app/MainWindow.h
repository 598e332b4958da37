#pragma once
// The editor's only top-level window. It holds the tool bar, the palette, the
// work area with its three pages, the information area, the message area and
// the status bar; lays them out at their pixel places on every resize; owns
// the transfer worker and the robot's connection logic; routes every menu
// command, key and wheel turn; keeps the menu's enabled states and the status
// counters; opens help and the about box; and decides whether the program
// may end.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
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
class CDlgToolBar;
class CEditorContext;
class CMainMenu;
class CMessageAreaView;
class DeviceWatcherNotifier;
class QtRobotWindowPort;
class UsbInterface;

// The panes of the flowchart page and the two pages the work area shows.
using PalettePane = CDlgFlowIconArea;
using WorkAreaPane = CDlgWorkArea;
using SettingsPage = CDlgSetting;
using ReportPage = CDlgReport;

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
                public IRobotView,
                public ITimerPort {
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

    // --- ITimerPort -------------------------------------------------------------------
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;

    // The device watcher's events, as the socket notifier hands them on.
    void OnDeviceEvent(const DeviceEvent& event);

    // --- what the window is made of ---------------------------------------------------
    ViewState& View() { return view_; }
    CMainMenu& Menu() { return *menu_; }
    // Applies the menu's enabling rules, as opening a menu does.
    void UpdateMenuStates();
    CDlgToolBar& ToolBar() { return *toolBar_; }
    CDlgInformationArea& InformationArea() { return *informationArea_; }
    CMessageAreaView& MessageArea() { return *messageArea_; }
    PalettePane& Palette() { return *palette_; }
    WorkAreaPane& WorkArea() { return *workArea_; }
    SettingsPage& RobotSettingsPage() { return *settingsPage_; }
    IReportPage& Report() { return *reportPage_; }
    QWidget& PaneArea() { return *paneArea_; }
    QString StatusText(int pane) const;
    CRobotPresence& Presence() { return *presence_; }
    TransferWorker& Worker() { return *worker_; }
    RobotPageValues& PageValues() { return pageValues_; }
    bool FixedSize() const { return fixedSize_; }
    bool WatchingDevices() const;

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
    PalettePane* palette_ = nullptr;
    WorkAreaPane* workArea_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    ReportPage* reportPage_ = nullptr;

    QtRobotWindowPort* port_ = nullptr;
    std::unique_ptr<TransferWorker> worker_;
    std::unique_ptr<CRobotPresence> presence_;
    QTimer rescanTimer_;
    QTimer transferWatchTimer_;
    std::unique_ptr<DeviceWatcherNotifier> deviceNotifier_;
};

} // namespace vok
