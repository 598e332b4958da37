#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QWheelEvent>
#include <QWindow>

#include "app/AboutDialog.h"
#include "app/ChartCheckCommand.h"
#include "app/SimulationCommand.h"
#include "app/InformationArea.h"
#include "app/KeyRouting.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "app/ShellFonts.h"
#include "app/ShellTexts.h"
#include "app/StatusTexts.h"
#include "app/ToolBar.h"
#include "document/EditorContext.h"
#include "editor/CommandIds.h"
#include "robot/MachineCodeFile.h"
#include "robot/UsbInterface.h"
#include "app/PageTransfer.h"
#include "widgets/Pictures.h"

namespace vok {

namespace {

const QColor kBackground(222, 231, 231);

// The client area between the menu bar and the status bar, which tells the
// window when its size changed.
class PaneAreaWidget final : public QWidget {
public:
    PaneAreaWidget(QWidget* parent, std::function<void()> resized)
        : QWidget(parent), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized_)
            resized_();
    }

private:
    std::function<void()> resized_;
};

QIcon ProgramIcon() {
    EnsurePictures();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icon/267-%1").arg(size), QSize(size, size));
    icon.addFile(QStringLiteral(":/icon/267"), QSize(256, 256));
    return icon;
}

} // namespace

CVOKDlg::CVOKDlg(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), s_(std::move(services)), fixedSize_(s_.windowSize.set) {
    view_.windowSizeSet = s_.windowSize.set ? 1 : 0;
    view_.windowWidth = s_.windowSize.width;
    view_.windowHeight = s_.windowSize.height;

    setFont(DialogFont(9));
    setWindowIcon(ProgramIcon());
    menu_ = std::make_unique<CMainMenu>(
        *menuBar(), [this](int id) { ExecuteCommand(id); }, [this] { UpdateMenuStates(); });

    paneArea_ = new PaneAreaWidget(this, [this] { LayoutPanes(2); });
    QPalette colours = paneArea_->palette();
    colours.setColor(QPalette::Window, kBackground);
    paneArea_->setPalette(colours);
    paneArea_->setAutoFillBackground(true);
    setCentralWidget(paneArea_);

    BuildStatusBar();
    SizeAndCentre();

    // The message area first, so that it shows the log from its first line.
    messageArea_ = new CMessageAreaView(s_.context.Log(), paneArea_);
    s_.context.AddObserver(this);
    s_.context.Log().Bind();

    toolBar_ = new CDlgToolBar(s_.prompts, pageValues_, paneArea_);
    connect(toolBar_, &CDlgToolBar::commandPosted, this, [this](int id) { ExecuteCommand(id); });
    informationArea_ = new CDlgInformationArea(paneArea_);

    palette_ = new CDlgFlowIconArea(s_.context, view_, *this, paneArea_);
    workArea_ = new CDlgWorkArea(s_.context, view_, *this, paneArea_);
    settingsPage_ = new CDlgSetting(pageValues_, workArea_);
    reportPage_ = new CDlgReport(s_.context, this, workArea_);
    workArea_->SetSettingsPage(settingsPage_);
    workArea_->SetReportPage(reportPage_);
    workArea_->SetPalette(palette_);
    // The report header is saved with the chart: typing into it is unsaved work.
    connect(reportPage_, &CDlgReport::edited, this, [this] { s_.context.ReportEdited(); });
    LayoutPanes(1);
    const auto showNormalView = [this] {
        if (view_.wholeView)
            ExecuteCommand(ID_VIEW_NORMAL);
    };
    checks_ = new ChartCheckCommand(
        ChartCheckPanes{s_.context, *workArea_, *messageArea_, showNormalView}, this);
    simulation_ = new SimulationCommand(
        SimulationPanes{s_.context, *workArea_, pageValues_, this, s_.paths.configFolder + "/simulation.ini"}, this);

    menu_->CheckView(false);

    robot_ = std::make_unique<RobotLink>(
        RobotLink::Services{s_.usb, s_.context.Log(), s_.prompts, pageValues_,
                            s_.context.MachineData(), *this, s_.sleeper, s_.workerStopTimeoutMs,
                            [this](bool enable) { setEnabled(enable); },
                            [this] { settingsPage_->ShowRobotControls(); }},
        this);
    robot_->Worker().SetChart(&s_.context.Chart());

    // Every key press and wheel turn of the window passes here first.
    qApp->installEventFilter(this);

    robot_->Start();
    RefreshToolBar();
}

CVOKDlg::~CVOKDlg() {
    qApp->removeEventFilter(this);
    // The simulation window speaks to the work area until it goes.
    delete simulation_;
    robot_.reset();
    s_.context.RemoveObserver(this);
}

// --- construction ---------------------------------------------------------------------

void CVOKDlg::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(!fixedSize_);
    const std::string initial[] = {texts::kStatusCursorAtStart, SymbolCountText(0),
                                   LoopBeginsText(0), LoopEndsText(0)};
    for (int i = 0; i < STATUS_PANE_COUNT; ++i) {
        auto* pane = new QLabel(QString::fromStdString(initial[i]), bar);
        pane->setFixedWidth(STATUS_PANE_WIDTH);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(pane);
        statusPanes_[i] = pane;
    }
    view_.statusBarHeight = bar->sizeHint().height();
}

void CVOKDlg::SizeAndCentre() {
    if (fixedSize_) {
        // A size from the settings file is kept: no resizing, no minimise or
        // maximise box.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    // No frame is known before the window is shown.
    PlaceOnScreen(QMargins());
}

void CVOKDlg::PlaceOnScreen(const QMargins& frame) {
    const QScreen* screen = windowHandle() && windowHandle()->screen()
                                ? windowHandle()->screen()
                                : QGuiApplication::primaryScreen();
    const QSize size(view_.windowWidth, view_.windowHeight);
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    const WindowPlacement placement = PlaceWindow(size, frame, available);
    if (fixedSize_) {
        setFixedSize(placement.client);
    } else {
        // Never smaller than 1024 x 768, frame included.
        setMinimumSize(std::max(0, MIN_WINDOW_WIDTH - frame.left() - frame.right()),
                       std::max(0, MIN_WINDOW_HEIGHT - frame.top() - frame.bottom()));
        resize(placement.client);
    }
    move(placement.frame.topLeft());
}

void CVOKDlg::FitFrameToSize() {
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                          Qt::WindowMinimized)))
        return;
    // The window system reports the frame it puts around the window once the
    // window is shown (a window manager adds it then): the size asked for is
    // the whole window, so the inside gives way to the frame, and the window
    // is centred again.
    const QRect inside = geometry();
    const QRect whole = frameGeometry();
    const QMargins frame(inside.left() - whole.left(), inside.top() - whole.top(),
                         whole.right() - inside.right(), whole.bottom() - inside.bottom());
    if (frame == frameMargins_)
        return;
    frameMargins_ = frame;
    PlaceOnScreen(frame);
}

void CVOKDlg::LayoutPanes(int margin) {
    if (!workArea_)
        return;
    const int cx = paneArea_->width();
    const int paneBottom = paneArea_->height();
    const QRect paneRect(0, 0, cx, paneBottom);
    messageArea_->setGeometry(0, paneBottom - MESSAGE_AREA_HEIGHT, cx, MESSAGE_AREA_HEIGHT);
    toolBar_->SetRightEdge(cx);
    const int infoTop = informationArea_->y();
    informationArea_->setGeometry(cx - INFORMATION_AREA_WIDTH, infoTop, INFORMATION_AREA_WIDTH,
                                  std::max(0, paneBottom - MESSAGE_AREA_HEIGHT - infoTop));
    palette_->LayoutIn(paneRect);
    workArea_->LayoutIn(paneRect);
    UpdateDragClipRect(margin);
}

void CVOKDlg::UpdateDragClipRect(int margin) {
    if (!palette_ || !workArea_)
        return;
    const QPoint paletteTopLeft = palette_->mapToGlobal(QPoint(0, 0));
    const QPoint workBottomRight =
        workArea_->mapToGlobal(QPoint(workArea_->width(), workArea_->height()));
    view_.dragClipRect = Rect{paletteTopLeft.x() + 2, paletteTopLeft.y() + margin,
                              workBottomRight.x() - 2, workBottomRight.y() - margin};
}

void CVOKDlg::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    UpdateDragClipRect(2);
    FitFrameToSize();
}

void CVOKDlg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The system may place the client area elsewhere than asked (its frame,
    // its own placement) without the window itself being moved: follow the
    // client area's own position.
    if (QWindow* handle = windowHandle(); handle && !followingHandle_) {
        followingHandle_ = true;
        connect(handle, &QWindow::xChanged, this, [this] {
            UpdateDragClipRect(2);
            FitFrameToSize();
        });
        connect(handle, &QWindow::yChanged, this, [this] {
            UpdateDragClipRect(2);
            FitFrameToSize();
        });
    }
    UpdateDragClipRect(2);
    FitFrameToSize();
}

void CVOKDlg::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        // Told once the whole window, panes included, has been painted.
        QMetaObject::invokeMethod(
            this, [this] { emit firstPainted(); }, Qt::QueuedConnection);
    }
}

// --- commands ---------------------------------------------------------------------------

void CVOKDlg::Forward(int id) {
    if (workArea_)
        workArea_->ExecuteCommand(id);
}

void CVOKDlg::ExecuteCommand(int id) {
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_PRINT:
    case ID_EDIT_PASTE:
    case ID_EDIT_DELETE:
    case ID_EDIT_SELECT_ALL:
        Forward(id);
        break;
    case ID_APP_EXIT:
        close();
        break;
    case ID_EDIT_UNDO:
        Forward(id);
        if (workArea_)
            workArea_->ResyncAfterUndo();
        break;
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        Forward(id);
        break;
    case ID_VIEW_WHOLE:
    case ID_VIEW_NORMAL:
        menu_->CheckView(id == ID_VIEW_WHOLE);
        Forward(id);
        RefreshToolBar();
        break;
    case ID_TRANSFER:
        RequestTransfer();
        break;
    case ID_ROBOT_RESCAN:
        robot_->Presence().RescanRobot();
        break;
    case ID_ROBOT_DETACH:
        robot_->Presence().DetachRobot();
        break;
    case ID_MACHINE_CODE:
        MachineCodeCommand();
        break;
    case ID_CHART_CHECK:
        checks_->Run();
        break;
    case ID_SIMULATION:
        simulation_->Open();
        break;
    case ID_HELP:
        OpenHelpPages();
        break;
    case ID_APP_ABOUT:
        ShowAbout();
        break;
    default:
        break;
    }
}

void CVOKDlg::RequestTransfer() {
    // The report page sends nothing and says nothing.
    if (const auto kind = TransferKindForPage(view_.selectedPage)) {
        // The chart is checked only when it is about to be sent; what the
        // checks find never stops the transfer.
        if (*kind == KIND_FLOWCHART && s_.usb.IsOpen() && robot_->Worker().State() == Idle)
            checks_->RunBeforeTransfer();
        robot_->Worker().RequestTransfer(*kind);
    }
}

void CVOKDlg::MachineCodeCommand() {
    const std::optional<std::string> path = s_.prompts.ChooseOpenFile(FileDialogSpec{
        texts::kMachineCodeExtension, texts::kMachineCodeInitialName, texts::kMachineCodeFilter});
    if (!path)
        return;
    CMachineData::Bytes bytes;
    if (const int result = ReadMachineCodeFile(*path, bytes)) {
        // The buffer and the worker stay as they were.
        s_.prompts.MessageBox(MachineCodeFileMessage(result), MessageIcon::None);
        return;
    }
    s_.context.MachineData().Load(bytes);
    robot_->Worker().RequestMachineCodeTransfer();
}

void CVOKDlg::OpenHelpPages() {
    const HelpResult result = OpenHelp(s_.paths.HelpFileCandidates(), s_.browser);
    if (const char* text = HelpFailureText(result))
        s_.prompts.MessageBoxCaptioned(texts::kHelpFailureCaption, text, MessageIcon::None);
}

void CVOKDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CVOKDlg::OpenChartAtStart(const std::string& path) {
    REPORT_HEADER record;
    if (s_.context.OpenChartAt(path, record))
        reportPage_->SetRecord(record);
}

// --- exit ---------------------------------------------------------------------------------

bool CVOKDlg::ConfirmExit() {
    return !s_.context.Dirty() || s_.prompts.AskYesNo(texts::kExitQuestion);
}

void CVOKDlg::closeEvent(QCloseEvent* event) {
    // The window takes no input while a transfer runs, but the window
    // system's close request still comes: quitting then ends the transfer
    // (the robot is let go, as after an unplug) and asks as ever.
    if (robot_->Worker().Transferring())
        robot_->Presence().AbandonTransfer();
    if (!isEnabled())
        setEnabled(true);
    if (!ConfirmExit()) {
        event->ignore();
        return;
    }
    robot_->Worker().StopWorker();
    event->accept();
}

// --- keys and wheel ------------------------------------------------------------------------

bool CVOKDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::Wheel)
        return QMainWindow::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this)
        return false;
    if (type == QEvent::KeyPress)
        return FilterKey(target, static_cast<const QKeyEvent&>(*event));
    return FilterWheel(static_cast<const QWheelEvent&>(*event));
}

bool CVOKDlg::FilterKey(QWidget* target, const QKeyEvent& key) {
    // Alt combinations and F10 open the menus, and the menu bar's own keys
    // move through them.
    if ((key.modifiers() & Qt::AltModifier) || key.key() == Qt::Key_F10)
        return false;
    if (target == menuBar() || menuBar()->isAncestorOf(target))
        return false;
    // The report page's text boxes take their own keys.
    if (QWidget* report = reportPage_->Widget(); report && report->isAncestorOf(target))
        return false;
    // While a transfer runs the window takes no input.
    if (!isEnabled())
        return true;
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    if (const std::optional<int> command = vok::RouteKey(view_.selectedPage, key.key(), ctrl)) {
        if (*command == ID_TRANSFER) {
            RequestTransfer();
        } else if (*command == ID_SIMULATION) {
            simulation_->Open();
        } else {
            Forward(*command);
        }
    }
    // Every key press of the window ends here, whatever it did.
    return true;
}

bool CVOKDlg::FilterWheel(const QWheelEvent& wheel) {
    const int delta = wheel.angleDelta().y();
    if (view_.selectedPage != Page::Flowchart || delta == 0 || !workArea_)
        return false;
    if (wheel.modifiers() != Qt::NoModifier || wheel.buttons() != Qt::NoButton)
        return false;
    const QPoint at = wheel.globalPosition().toPoint();
    if (!QRect(workArea_->mapToGlobal(QPoint(0, 0)), workArea_->size()).contains(at))
        return false;
    // Posted: the work area scrolls once this turn has been handled.
    QPointer<CDlgWorkArea> area = workArea_;
    QMetaObject::invokeMethod(
        this,
        [area, delta] {
            if (area)
                area->WheelTurned(delta);
        },
        Qt::QueuedConnection);
    return true;
}

// --- menus, tool bar and status bar ---------------------------------------------------------

void CVOKDlg::UpdateMenuStates() {
    MenuState state;
    state.canUndo = s_.context.History().Count() > 0;
    state.canPaste = !s_.context.Chart().IsClipboardEmpty();
    state.robotOpen = s_.usb.IsOpen();
    state.page = view_.selectedPage;
    menu_->ApplyEnabling(state);
}

void CVOKDlg::RefreshToolBar() {
    if (!toolBar_)
        return;
    ToolBarState state;
    state.canPaste = !s_.context.Chart().IsClipboardEmpty();
    state.canUndo = s_.context.History().Count() > 0;
    state.wholeView = view_.wholeView != 0;
    state.robotOpen = s_.usb.IsOpen();
    toolBar_->RefreshToolBar(state);
}

void CVOKDlg::ShowCounters() {
    const CFlowObjectManager& chart = s_.context.Chart();
    statusPanes_[1]->setText(QString::fromStdString(SymbolCountText(chart.SymbolCount())));
    statusPanes_[2]->setText(QString::fromStdString(LoopBeginsText(chart.CountLoopBegins())));
    statusPanes_[3]->setText(QString::fromStdString(LoopEndsText(chart.CountLoopEnds())));
}

void CVOKDlg::ShowCursorCell(int x, int y) {
    statusPanes_[0]->setText(QString::fromStdString(CursorCellText(x, y)));
}

void CVOKDlg::OnPageChanged(Page page) {
    view_.selectedPage = page;
    if (PageShowsRobotInformation(page))
        robot_->Presence().RereadInformation();
    palette_->setVisible(page == Page::Flowchart);
    toolBar_->ShowButtonsForPage(page);
}

void CVOKDlg::SetEditAndViewMenusEnabled(bool enabled) {
    menu_->SetEditAndViewMenusEnabled(enabled);
}

void CVOKDlg::FocusMainWindow() {
    activateWindow();
    setFocus(Qt::MouseFocusReason);
}

void CVOKDlg::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

// --- what the context tells -------------------------------------------------------------------

void CVOKDlg::OnChartChanged() {
    ShowCounters();
}

void CVOKDlg::OnDocumentStateChanged(const DocumentState& state) {
    SetTitle(state.title);
}

void CVOKDlg::OnHistoryChanged(std::size_t) {
    RefreshToolBar();
    UpdateMenuStates();
}

void CVOKDlg::OnClipboardChanged(bool) {
    RefreshToolBar();
    UpdateMenuStates();
}

void CVOKDlg::OnLogLineAdded(const std::string&) {
    messageArea_->LineAdded();
}

// --- the robot ----------------------------------------------------------------------------------

void CVOKDlg::ShowInformation(const InformationDisplay& display) {
    informationArea_->SetDisplay(display);
}

void CVOKDlg::ShowRobotValues(int trimPosition, int batteryItem, int motorItem) {
    settingsPage_->ShowRobotValues(trimPosition, batteryItem, motorItem);
}

void CVOKDlg::HideRobotControls() {
    settingsPage_->HideRobotControls();
}

} // namespace vok
