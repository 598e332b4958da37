// The main window: where its panes sit, menu 129 with its enabling rules and
// check marks, the key routing of each page, the wheel, the status bar, the
// title, exit, the machine-code command, help and the about box.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include "ShellTestHost.h"
#include "app/AboutDialog.h"
#include "app/InformationArea.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "app/PageTransfer.h"
#include "app/ToolBar.h"
#include "editor/CommandIds.h"

using namespace vok;
using namespace vok::testing;

namespace {

const std::string kNotReady = "デバイスの準備が完了していません。";

// Asserts the fixed pane layout inside the central widget. A 24-pixel tool bar runs across the top
// and an 80-pixel message area across the bottom; between them sit a 98-pixel palette on the left
// and a 200-pixel information column on the right. The work area takes whatever width is left. For
// example, at w = 1024 the work area starts at x = 98 and is 1024 - 200 - 98 = 726 pixels wide.
void CheckPanes(CVOKDlg& window) {
    CDlgWorkArea& workArea = PartOf<CDlgWorkArea>(window);
    // The central widget's size is used rather than the window's, so the menu bar and status bar
    // of the QMainWindow stay out of these sums.
    const int w = window.centralWidget()->width();
    const int h = window.centralWidget()->height();
    QCOMPARE(PartOf<CDlgToolBar>(window).geometry(), QRect(0, 0, w, 24));
    // The palette, the work area and the information column all share the middle band's height, h
    // - 80 - 24, which starts just under the tool bar.
    QCOMPARE(PartOf<CDlgFlowIconArea>(window).geometry(), QRect(0, 24, 98, h - 80 - 24));
    QCOMPARE(workArea.geometry(), QRect(98, 24, w - 200 - 98, h - 80 - 24));
    QCOMPARE(PartOf<CDlgInformationArea>(window).geometry(), QRect(w - 200, 24, 200, h - 80 - 24));
    QCOMPARE(PartOf<CMessageAreaView>(window).geometry(), QRect(0, h - 80, w, 80));
    // The palette drag is kept to the palette and the work area, 2 pixels in.
    const QPoint topLeft = PartOf<CDlgFlowIconArea>(window).mapToGlobal(QPoint(0, 0));
    // This is the work area's far corner in global coordinates. Together with the palette's global
    // top-left, it spans the rectangle that the drag clip must match.
    const QPoint bottomRight = workArea.mapToGlobal(QPoint(workArea.width(), workArea.height()));
    // The clip is held in screen coordinates. Each of its edges must sit exactly 2 pixels inside
    // that rectangle: left and top are moved right and down, right and bottom are moved left and
    // up.
    const Rect clip = window.View().dragClipRect;
    QCOMPARE(clip.left, topLeft.x() + 2);
    QCOMPARE(clip.top, topLeft.y() + 2);
    QCOMPARE(clip.right, bottomRight.x() - 2);
    QCOMPARE(clip.bottom, bottomRight.y() - 2);
}

// Answers the next modal dialog with the given function once it is up.
template <class F> void WhenModal(F&& act) {
    // A zero-delay timer runs the callback from the event loop that the modal dialog starts. That
    // is why WhenModal must be called before the command that opens the dialog, since that command
    // does not return until the dialog closes. The callback is captured by copy, so anything it
    // references must outlive the dialog.
    QTimer::singleShot(0, [act] {
        // QTRY_VERIFY keeps processing events until a modal widget is active, and only then hands
        // it to the callback.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

// Writes a file of the given size filled with the pattern (i * 7 + 3) & 0xFF. Bytes 0, 1 and 2 are
// therefore 3, 10 and 17. Because the content is not constant, a byte-by-byte comparison of what
// the robot received can catch shifted or dropped bytes.
void WriteFile(const QString& path, int size) {
    QFile file(path);
    // When QVERIFY fails inside this void helper, it records the failure and returns from the
    // helper only; the calling test then carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // The QFile is closed by its destructor at the end of this scope, so the data is on disk
    // before the caller triggers the command that reads it.
    file.write(bytes);
}

} // namespace

// Each private slot is one Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name. Every test builds its own ShellHost, so no window, robot or prompt script
// carries over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the default, resizable window: it starts at 1024 x 768 with its frame, and the panes
    // keep their places at every size it is resized to.
    void panesSitAtTheirPlacesOnEveryResize() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        // The whole window, its frame included (the screen is smaller).
        QTRY_COMPARE(window.frameGeometry().size(), QSize(1024, 768));
        const QSize frame = window.frameGeometry().size() - window.size();
        // The central widget spans the full window width, so the w inside CheckPanes is the
        // window's own width.
        QCOMPARE(window.centralWidget()->width(), window.width());
        CheckPanes(window);
        // The window is resized up, then back down to the start size. QTRY_COMPARE waits because a
        // shown window applies a resize through events before its children are laid out again.
        for (const QSize size : {QSize(1280, 960), QSize(1100, 800), QSize(1024, 768)}) {
            window.resize(size);
            QTRY_COMPARE(window.centralWidget()->width(), size.width());
            CheckPanes(window);
        }
        // Never smaller than 1024 x 768, frame included.
        QCOMPARE(window.minimumSize() + frame, QSize(1024, 768));
        // Without a size in the settings the window is not fixed, and it keeps its maximize
        // button.
        QVERIFY(!window.FixedSize());
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        // The status bar height stored in View must equal the status bar's own size hint.
        QCOMPARE(window.View().statusBarHeight, window.statusBar()->sizeHint().height());
    }

    // The size itself, frame included and kept on the screen, is checked on
    // a screen of a classroom's size (window_frame_test).
    void sizeFromTheSettingsFileIsFixed() {
        ShellHost host;
        // A fixed size of 1024 x 768 is given as the settings-file value. That should lock the
        // minimum and maximum to the size, drop the maximize and minimize buttons and hide the
        // size grip.
        CVOKDlg& window = host.OpenShown(WindowSizeSetting{true, 1024, 768});
        QVERIFY(window.FixedSize());
        QTRY_COMPARE(window.frameGeometry().size(), QSize(1024, 768));
        QCOMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.statusBar()->isSizeGripEnabled());
        CheckPanes(window);
        // windowSizeSet reads 1 once the setting has been applied.
        QCOMPARE(window.View().windowSizeSet, 1);
    }

    // Walks a table of (top-level menu index, command id, exact text). Each id must have an action
    // with exactly that text, and the action must sit in the menu at that index.
    void menuHasEveryItem() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        const struct {
            int menu;
            int id;
            const char* text;
        } items[] = {
            {0, ID_FILE_NEW, "新規作成(&N)\t"},
            {0, ID_FILE_OPEN, "開く(&O)..."},
            {0, ID_FILE_SAVE, "上書き保存(&S)"},
            {0, ID_FILE_SAVE_AS, "名前を付けて保存(&A)..."},
            {0, ID_FILE_PRINT, "印刷(&P)..."},
            {0, ID_APP_EXIT, "終了(&Q)"},
            {1, ID_EDIT_UNDO, "元にもどす(&U)"},
            {1, ID_EDIT_CUT, "切り取り(&T)\tCtrl+X"},
            {1, ID_EDIT_COPY, "コピー(&C)\tCtrl+C"},
            {1, ID_EDIT_PASTE, "貼り付け(&V)\tCtrl+V"},
            {1, ID_EDIT_DELETE, "削除(&D)\tDelete"},
            {1, ID_EDIT_SELECT_ALL, "すべてを選択(&A)\tCtrl+A"},
            {2, ID_VIEW_WHOLE, "全体表示(&A)"},
            {2, ID_VIEW_NORMAL, "通常表示(&N)"},
            {3, ID_TRANSFER, "転送\tF8"},
            {3, ID_ROBOT_RESCAN, "再検出(&R)"},
            {3, ID_ROBOT_DETACH, "取り外す(&D)"},
            {4, ID_MACHINE_CODE, "機械語データ転送(&M)"},
            {4, ID_CHART_CHECK, "チェック(&K)"},
            {5, ID_HELP, "ヘルプ(&H)..."},
            {5, ID_APP_ABOUT, "バージョン情報(&I)"},
        };
        for (const auto& item : items) {
            QAction* action = PartOf<CMainMenu>(window).Action(item.id);
            // The id is passed as the failure message, so a missing action names the command it
            // belongs to.
            QVERIFY2(action, qPrintable(QString::number(item.id)));
            QCOMPARE(action->text(), QString::fromUtf8(item.text));
            QVERIFY(PartOf<CMainMenu>(window).Menu(item.menu)->actions().contains(action));
            // The keys after the tab are routed by the window, never bound.
            QVERIFY(action->shortcut().isEmpty());
        }
        // Exactly six top-level menus: this rules out any extra menu that the table would not
        // catch.
        QCOMPARE(window.menuBar()->actions().size(), 6);
    }

    // Pages are 0 for the flowchart, 1 for the robot settings and 2 for the report. Transfer is
    // enabled only with a robot and on page 0 or 1. Detach and machine code depend on the robot
    // alone, whatever the page.
    void robotItemsFollowTheRobotAndThePage_data() {
        QTest::addColumn<bool>("robot");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("detachAndMachineCode");
        QTest::newRow("no robot, flowchart") << false << 0 << false << false;
        QTest::newRow("no robot, settings") << false << 1 << false << false;
        QTest::newRow("no robot, report") << false << 2 << false << false;
        QTest::newRow("robot, flowchart") << true << 0 << true << true;
        QTest::newRow("robot, settings") << true << 1 << true << true;
        QTest::newRow("robot, report") << true << 2 << false << true;
    }
    void robotItemsFollowTheRobotAndThePage() {
        QFETCH(bool, robot);
        QFETCH(int, page);
        QFETCH(bool, transfer);
        QFETCH(bool, detachAndMachineCode);
        ShellHost host;
        // The robot is unplugged before Open, so the window starts with no robot at all rather
        // than losing one later.
        if (!robot)
            host.robot.Unplug();
        CVOKDlg& window = host.Open();
        CMainMenu& mainMenu = PartOf<CMainMenu>(window);
        SelectPage(window, page);
        // The rules are applied when a menu opens.
        emit mainMenu.Menu(3)->aboutToShow();
        QCOMPARE(mainMenu.Action(ID_TRANSFER)->isEnabled(), transfer);
        QCOMPARE(mainMenu.Action(ID_ROBOT_DETACH)->isEnabled(), detachAndMachineCode);
        QCOMPARE(mainMenu.Action(ID_MACHINE_CODE)->isEnabled(), detachAndMachineCode);
        // Rescan stays enabled in every row, with or without a robot, on every page.
        QVERIFY(mainMenu.Action(ID_ROBOT_RESCAN)->isEnabled());
        // The edit and view menus are greyed away from the flowchart page.
        QCOMPARE(mainMenu.Menu(1)->menuAction()->isEnabled(), page == 0);
        // For the edit and view menus, the top-level menuAction is what greys the whole menu in
        // the bar, so that is what gets checked.
        QCOMPARE(mainMenu.Menu(2)->menuAction()->isEnabled(), page == 0);
    }

    // The flowchart page sends the chart, the robot settings page the user
    // settings, the report page nothing; the first two show the robot's
    // information, which is read again when they come up.
    void eachPageSaysWhatItSendsAndWhetherItShowsTheRobot() {
        struct Case {
            Page page;
            std::optional<TransferKind> kind;
            bool showsRobot;
        };
        // The fourth case casts 3, a value past the three named pages. It must give no transfer
        // kind and no robot information, just like the report page.
        for (const Case& c : {Case{Page::Flowchart, KIND_FLOWCHART, true},
                              Case{Page::RobotSettings, KIND_USER_SETTINGS, true},
                              Case{Page::Report, std::nullopt, false},
                              Case{static_cast<Page>(3), std::nullopt, false}}) {
            // An empty optional means the page has nothing to send.
            QCOMPARE(TransferKindForPage(c.page), c.kind);
            QCOMPARE(PageShowsRobotInformation(c.page), c.showsRobot);
        }
    }

    // Picking the report page reads nothing from the robot; the robot
    // settings page reads its information again.
    void onlyThePagesShowingTheRobotReadItAgain() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        // The test waits for the connection and then for the worker to go idle, so the robot read
        // made at connect time is finished before the count is taken.
        QVERIFY(host.WaitConnected());
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        // This baseline count covers every read made so far, including the one made at connect
        // time.
        const int reads = host.robot.ReadCount();
        SelectPage(window, 2);
        // A re-read would have made the worker busy at once.
        QCOMPARE(PartOf<RobotLink>(window).Worker().State(), Idle);
        QCOMPARE(host.robot.ReadCount(), reads);
        SelectPage(window, 1);
        // Showing the settings page must cause exactly one more read. The read is asynchronous,
        // hence the wait.
        QVERIFY(QTest::qWaitFor([&] { return host.robot.ReadCount() == reads + 1; }));
    }

    // A transfer disables the window and enables it again when it ends; the
    // edit and view menus stay grey on the pages that grey them.
    void editAndViewMenusStayGreyAfterATransfer_data() {
        // Each row starts a transfer in a different way: F8 on the settings page, or the
        // machine-code menu command on the report page.
        QTest::addColumn<int>("page");
        QTest::newRow("F8 on the robot settings page") << 1;
        QTest::newRow("machine code from the report page") << 2;
    }
    void editAndViewMenusStayGreyAfterATransfer() {
        QFETCH(int, page);
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        CMainMenu& mainMenu = PartOf<CMainMenu>(window);
        QVERIFY(host.WaitConnected());
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        // The after-transfer value is written straight into the window's page values before the
        // page is selected.
        window.PageValues().afterTransfer = AFTER_TRANSFER_KEEP;
        SelectPage(window, page);
        // The robot settings page reads the robot's values again first.
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        // Counts EnabledChange events on the window. A transfer disables the window and then
        // enables it again, so at least two changes prove both steps happened, not just that the
        // window ends up enabled. It returns false so the events still reach the window.
        struct EnablingCounter : QObject {
            int changes = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                changes += event->type() == QEvent::EnabledChange ? 1 : 0;
                return false;
            }
        } enabling;
        // The filter is installed before the transfer starts, so the disabling change is counted
        // too.
        window.installEventFilter(&enabling);
        if (page == 1) {
            QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        } else {
            const QString path = host.folder.filePath(QStringLiteral("program.bin"));
            WriteFile(path, 512);
            // This scripts the answer of the file-open dialog. encodeName turns the path into the
            // local 8-bit file-name bytes the prompt expects.
            host.prompts.openChoices = {QFile::encodeName(path).toStdString()};
            mainMenu.Action(ID_MACHINE_CODE)->trigger();
        }
        QVERIFY(QTest::qWaitFor([&] { return host.Logged("データ転送が完了しました。"); }, 10000));
        // The window is enabled again after the completion line is logged, so the test polls for
        // it instead of checking once.
        QTRY_VERIFY(window.isEnabled() && enabling.changes >= 2);
        window.removeEventFilter(&enabling);
        // Both the menu's bar entry and the menu itself are checked. Enabling the window again at
        // the end of the transfer must not re-enable either of them on pages 1 and 2.
        for (int menu : {1, 2}) {
            QVERIFY2(!mainMenu.Menu(menu)->menuAction()->isEnabled(),
                     qPrintable(QString::number(menu)));
            QVERIFY(!mainMenu.Menu(menu)->isEnabled());
        }
        // Going back to the flowchart page is what brings both menus back.
        SelectPage(window, 0);
        for (int menu : {1, 2})
            QVERIFY(mainMenu.Menu(menu)->menuAction()->isEnabled());
    }

    // With an empty history and an empty clipboard, undo and paste start disabled, in the menu and
    // on the tool bar alike. The menu's state is refreshed only on aboutToShow, while the tool bar
    // follows change notifications from the history and the clipboard.
    void undoAndPasteFollowTheHistoryAndTheClipboard() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        CMainMenu& menu = PartOf<CMainMenu>(window);
        CDlgToolBar& toolBar = PartOf<CDlgToolBar>(window);
        emit menu.Menu(1)->aboutToShow();
        QVERIFY(!menu.Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!menu.Action(ID_EDIT_PASTE)->isEnabled());
        QVERIFY(!toolBar.Button(IDC_TB_UNDO)->isEnabled());
        QVERIFY(!toolBar.Button(IDC_TB_PASTE)->isEnabled());

        const ObjectId start = host.context.PlaceSymbol(KIND_START, 48, 48);
        // PlaceSymbol returns 0 when no symbol was placed.
        QVERIFY(start != 0);
        // The history's change refreshed the tool bar already.
        QVERIFY(toolBar.Button(IDC_TB_UNDO)->isEnabled());
        // The new symbol is selected so that the copy command has something to put on the
        // clipboard.
        host.context.Select(start, true, 48, 48);
        window.ExecuteCommand(ID_EDIT_COPY); // the clipboard's change refreshed the tool bar
        QVERIFY(toolBar.Button(IDC_TB_PASTE)->isEnabled());
        emit menu.Menu(1)->aboutToShow();
        QVERIFY(menu.Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(menu.Action(ID_EDIT_PASTE)->isEnabled());
    }

    void viewCommandsMoveTheCheckMark() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        CMainMenu& menu = PartOf<CMainMenu>(window);
        CDlgToolBar& toolBar = PartOf<CDlgToolBar>(window);
        // Records, in order, every command id the window passes on to the work area.
        CommandLog commands(window);
        // Normal view starts checked. Whichever view is current has its tool bar button disabled,
        // and the button for the other view is enabled.
        QVERIFY(menu.Action(ID_VIEW_NORMAL)->isChecked());
        QVERIFY(!menu.Action(ID_VIEW_WHOLE)->isChecked());
        QVERIFY(toolBar.Button(IDC_TB_WHOLE_VIEW)->isEnabled());
        QVERIFY(!toolBar.Button(IDC_TB_NORMAL_VIEW)->isEnabled());

        menu.Action(ID_VIEW_WHOLE)->trigger();
        QVERIFY(menu.Action(ID_VIEW_WHOLE)->isChecked());
        QVERIFY(!menu.Action(ID_VIEW_NORMAL)->isChecked());
        // Triggering the menu item passes exactly one command to the work area.
        QCOMPARE(commands.ids, std::vector<int>{ID_VIEW_WHOLE});
        QVERIFY(!toolBar.Button(IDC_TB_WHOLE_VIEW)->isEnabled());
        QVERIFY(toolBar.Button(IDC_TB_NORMAL_VIEW)->isEnabled());

        menu.Action(ID_VIEW_NORMAL)->trigger();
        QVERIFY(menu.Action(ID_VIEW_NORMAL)->isChecked());
        QVERIFY(!menu.Action(ID_VIEW_WHOLE)->isChecked());
        // After going back to normal view, the whole-view button is enabled again.
        QVERIFY(toolBar.Button(IDC_TB_WHOLE_VIEW)->isEnabled());
    }

    void menuCommandsReachTheWorkArea() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        CommandLog commands(window);
        // These are the file and edit commands that the window hands to the work area unchanged.
        const std::vector<int> forwarded = {ID_FILE_NEW,     ID_FILE_OPEN,      ID_FILE_SAVE,
                                            ID_FILE_SAVE_AS, ID_FILE_PRINT,     ID_EDIT_UNDO,
                                            ID_EDIT_CUT,     ID_EDIT_COPY,      ID_EDIT_PASTE,
                                            ID_EDIT_DELETE,  ID_EDIT_SELECT_ALL};
        for (int id : forwarded)
            PartOf<CMainMenu>(window).Action(id)->trigger();
        // Each command arrives once, in the order it was triggered.
        QCOMPARE(commands.ids, forwarded);
    }

    // A forwarded value of 0 means no command reaches the work area. When transfer is true,
    // exactly one not-ready line must be logged, because the robot is unplugged. On the flowchart
    // page, Delete and Ctrl+A, C, V and X map to edit commands, while Ctrl+Z and a plain C are not
    // forwarded. F8 asks for a transfer on pages 0 and 1 only.
    void keysGoWhereThePageSays_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("forwarded"); // 0: nothing reaches the work area
        QTest::addColumn<bool>("transfer");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("flowchart Delete")
            << 0 << int(Qt::Key_Delete) << 0 << int(ID_EDIT_DELETE) << false;
        QTest::newRow("flowchart Ctrl+A")
            << 0 << int(Qt::Key_A) << ctrl << int(ID_EDIT_SELECT_ALL) << false;
        QTest::newRow("flowchart Ctrl+C")
            << 0 << int(Qt::Key_C) << ctrl << int(ID_EDIT_COPY) << false;
        QTest::newRow("flowchart Ctrl+V")
            << 0 << int(Qt::Key_V) << ctrl << int(ID_EDIT_PASTE) << false;
        QTest::newRow("flowchart Ctrl+X")
            << 0 << int(Qt::Key_X) << ctrl << int(ID_EDIT_CUT) << false;
        QTest::newRow("flowchart C alone") << 0 << int(Qt::Key_C) << 0 << 0 << false;
        QTest::newRow("flowchart Ctrl+Z") << 0 << int(Qt::Key_Z) << ctrl << 0 << false;
        QTest::newRow("flowchart F8") << 0 << int(Qt::Key_F8) << 0 << 0 << true;
        QTest::newRow("settings Ctrl+C") << 1 << int(Qt::Key_C) << ctrl << 0 << false;
        QTest::newRow("settings Delete") << 1 << int(Qt::Key_Delete) << 0 << 0 << false;
        QTest::newRow("settings F8") << 1 << int(Qt::Key_F8) << 0 << 0 << true;
        QTest::newRow("report F8") << 2 << int(Qt::Key_F8) << 0 << 0 << false;
        QTest::newRow("report Ctrl+V") << 2 << int(Qt::Key_V) << ctrl << 0 << false;
    }
    void keysGoWhereThePageSays() {
        QFETCH(int, page);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, forwarded);
        QFETCH(bool, transfer);
        ShellHost host;
        host.robot.Unplug(); // a transfer command then says why it cannot send
        CVOKDlg& window = host.OpenShown();
        CommandLog commands(window);
        SelectPage(window, page);
        // This baseline line count lets the check below require exactly one new line when a
        // transfer was asked for, and none otherwise.
        const std::size_t lines = host.Lines().size();
        // The key goes to the message area, not to the work area, so any command that shows up
        // must have come through the window's own key routing.
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Processing events lets any queued command or log line arrive before the checks run.
        QCoreApplication::processEvents();
        if (forwarded)
            QCOMPARE(commands.ids, std::vector<int>{forwarded});
        else
            QVERIFY(commands.ids.empty());
        QCOMPARE(host.Lines().size(), lines + (transfer ? 1 : 0));
        if (transfer)
            QCOMPARE(host.Lines().back(), kNotReady);
    }

    // A line edit placed directly in the central widget never receives typed text, because the
    // window consumes the keys. A line edit on the report page does receive text once that page is
    // shown.
    void everyKeyOfTheWindowIsConsumedButTheReportPagesOwn() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        auto* inWindow = new QLineEdit(window.centralWidget());
        auto* onReport = new QLineEdit(window.Report().Widget());
        QTest::keyClicks(inWindow, QStringLiteral("ab"));
        QCOMPARE(inWindow->text(), QString());
        // The report page is selected first so that its line edit is visible and can take the
        // keys.
        SelectPage(window, 2);
        QTest::keyClicks(onReport, QStringLiteral("ab"));
        QCOMPARE(onReport->text(), QStringLiteral("ab"));
    }

    // The filter counts key presses that reach the menu bar. Both arrow keys arriving shows that
    // the window's routing leaves the menu bar its own navigation keys.
    void menuBarKeepsItsOwnKeys() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        // What reaches the menu bar itself, after the window's key routing.
        struct KeyCounter : QObject {
            int keys = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                keys += event->type() == QEvent::KeyPress ? 1 : 0;
                return false;
            }
        } counter;
        // The filter is a local object, so it is removed before the test returns.
        window.menuBar()->installEventFilter(&counter);
        // Moving through the menus with the keyboard.
        QTest::keyClick(window.menuBar(), Qt::Key_Right);
        QTest::keyClick(window.menuBar(), Qt::Key_Down);
        QCOMPARE(counter.keys, 2);
        window.menuBar()->removeEventFilter(&counter);
    }

    void keysDoNothingWhileTheWindowIsDisabled() {
        ShellHost host;
        // With no robot, any F8 that got through would log a not-ready line; the unchanged line
        // count rules that out.
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CommandLog commands(window);
        const std::size_t lines = host.Lines().size();
        // While the window is disabled, neither an edit key nor F8 may produce a command or a log
        // line.
        window.setEnabled(false); // as during a transfer
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_Delete);
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        QVERIFY(commands.ids.empty());
        QCOMPARE(host.Lines().size(), lines);
    }

    // A wheel event is forwarded only over the work area, on the flowchart page, with no modifier
    // held and no mouse button pressed. Every other row must leave the scroll bar untouched.
    void wheelOverTheWorkAreaIsForwarded_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("overWorkArea");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("forwarded");
        QTest::newRow("work area") << 0 << true << 0 << 0 << true;
        QTest::newRow("palette") << 0 << false << 0 << 0 << false;
        QTest::newRow("with Ctrl") << 0 << true << int(Qt::ControlModifier) << 0 << false;
        QTest::newRow("with a button") << 0 << true << 0 << int(Qt::LeftButton) << false;
        QTest::newRow("settings page") << 1 << true << 0 << 0 << false;
    }
    void wheelOverTheWorkAreaIsForwarded() {
        QFETCH(int, page);
        QFETCH(bool, overWorkArea);
        QFETCH(int, modifiers);
        QFETCH(int, buttons);
        QFETCH(bool, forwarded);
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        SelectPage(window, page);
        QWidget* target = overWorkArea ? static_cast<QWidget*>(&PartOf<CDlgWorkArea>(window))
                                       : static_cast<QWidget*>(&PartOf<CDlgFlowIconArea>(window));
        // Every value change of the work area's vertical scroll bar is recorded, so the number of
        // moves counts as well as where the bar ends up.
        QScrollBar* rows = PartOf<CDlgWorkArea>(window).VerticalBar();
        std::vector<int> positions;
        QObject::connect(rows, &QScrollBar::valueChanged,
                         [&](int value) { positions.push_back(value); });
        const QPointF local(30, 60);
        // The first event, -120, moves the bar one row down, from 0 to 1. The second, +240, brings
        // it back to 0. The exact list {1, 0} shows each event changed the value exactly once.
        for (int delta : {-120, 240}) {
            // The arguments are the local and global positions, a zero pixel delta, an angle delta
            // of (0, delta), the buttons, the modifiers, no scroll phase and a non-inverted
            // direction.
            QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta),
                              Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers),
                              Qt::NoScrollPhase, false);
            // sendEvent delivers the event synchronously to the widget under the chosen point.
            QApplication::sendEvent(target, &wheel);
        }
        QCoreApplication::processEvents();
        if (forwarded)
            QCOMPARE(positions, (std::vector<int>{1, 0})); // a row down, a row up
        else
            QVERIFY(positions.empty());
    }

    void statusBarShowsTheCursorCellAndTheCounters() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        // Before any cursor position has been reported, the first pane shows 100 for both X and Y,
        // which is not a cell value. The other panes show counts out of 100, 10 and 10.
        QCOMPARE(StatusPaneText(window, 0), QStringLiteral("X:100 Y:100"));
        QCOMPARE(StatusPaneText(window, 1), QStringLiteral("図記号   0/100"));
        QCOMPARE(StatusPaneText(window, 2), QStringLiteral("くり返し 0/10"));
        QCOMPARE(StatusPaneText(window, 3), QStringLiteral("もどる 0/10"));

        const struct {
            int x, y;
            const char* text;
        } cells[] = {
            {0, 0, "X:  0 Y:  0"},       {47, 95, "X:  1 Y:  3"},     {-30, -1, "X:  0 Y:  0"},
            {1919, 2687, "X: 79 Y:111"}, {5000, 9000, "X: 80 Y:112"}, {1920, 2688, "X: 80 Y:112"},
        };
        for (const auto& cell : cells) {
            window.ShowCursorCell(cell.x, cell.y);
            QCOMPARE(StatusPaneText(window, 0), QString::fromUtf8(cell.text));
        }

        // The context's changes drive the counters.
        host.context.PlaceSymbol(KIND_START, 48, 48);
        host.context.PlaceSymbol(KIND_LOOPBEGIN, 48, 144);
        host.context.PlaceSymbol(KIND_LOOPBEGIN, 48, 240);
        host.context.PlaceSymbol(KIND_LOOPEND, 48, 336);
        QCOMPARE(StatusPaneText(window, 1), QStringLiteral("図記号   4/100"));
        QCOMPARE(StatusPaneText(window, 2), QStringLiteral("くり返し 2/10"));
        QCOMPARE(StatusPaneText(window, 3), QStringLiteral("もどる 1/10"));
        // Undo removes the last symbol placed, the LOOPEND, so the counts drop to 3 symbols and 0
        // in the last pane.
        host.context.Undo();
        QCOMPARE(StatusPaneText(window, 1), QStringLiteral("図記号   3/100"));
        QCOMPARE(StatusPaneText(window, 3), QStringLiteral("もどる 0/10"));
    }

    void titleFollowsTheDocument() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        // The title is the product name, two ideographic spaces, then the document name. A '*' is
        // added as soon as the chart changes.
        QCOMPARE(window.windowTitle(), QStringLiteral("テヌカ制御エディタ　　新規フローチャート"));
        host.context.PlaceSymbol(KIND_START, 48, 48);
        QCOMPARE(window.windowTitle(), QStringLiteral("テヌカ制御エディタ　　新規フローチャート*"));
    }

    // The palette is shown only on page 0. The cut button is hidden off page 0, and the transfer
    // button is hidden on the report page. Returning to page 0 restores all three and stores
    // Flowchart as the selected page.
    void pageChangeMovesThePaletteAndTheButtons() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        CDlgToolBar& toolBar = PartOf<CDlgToolBar>(window);
        CDlgFlowIconArea& palette = PartOf<CDlgFlowIconArea>(window);
        QVERIFY(palette.isVisible());
        SelectPage(window, 1);
        QVERIFY(!palette.isVisible());
        QVERIFY(!toolBar.Button(IDC_TB_CUT)->isVisible());
        QVERIFY(toolBar.Button(IDC_TB_TRANSFER)->isVisible());
        QVERIFY(PartOf<CDlgSetting>(window).isVisible());
        SelectPage(window, 2);
        QVERIFY(!palette.isVisible());
        QVERIFY(!toolBar.Button(IDC_TB_TRANSFER)->isVisible());
        QVERIFY(window.Report().Widget()->isVisible());
        SelectPage(window, 0);
        QVERIFY(palette.isVisible());
        QVERIFY(toolBar.Button(IDC_TB_CUT)->isVisible());
        QVERIFY(toolBar.Button(IDC_TB_TRANSFER)->isVisible());
        QCOMPARE(window.View().selectedPage, Page::Flowchart);
    }

    void exitAsksAboutUnsavedWork() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        host.context.PlaceSymbol(KIND_START, 48, 48);

        // The scripted answer "no" to the unsaved-work question must leave everything running: the
        // window visible, the USB device open and the worker alive.
        host.prompts.answers = {false};
        window.ExecuteCommand(ID_APP_EXIT);
        QCOMPARE(host.prompts.questions,
                 std::vector<std::string>{"未保存のデータがあります。終了しますか。"});
        QVERIFY(window.isVisible());
        QVERIFY(host.usb.IsOpen());
        QVERIFY(PartOf<RobotLink>(window).Worker().IsRunning());

        host.prompts.answers = {true};
        // Closing the window asks the same question as the exit command, so the second answer,
        // "yes", is consumed here.
        window.close(); // the close box asks the same
        QCOMPARE(host.prompts.questions.size(), std::size_t(2));
        QVERIFY(!window.isVisible());
        QVERIFY(!PartOf<RobotLink>(window).Worker().IsRunning()); // stopped before the window goes
    }

    // Filling the report from code, as opening or starting a chart does, leaves the document
    // clean. Typing into the report's name field makes it dirty and adds '*' to the title.
    void typingIntoTheReportIsUnsavedWorkButFillingItIsNot() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        auto& report = static_cast<CDlgReport&>(window.Report());
        REPORT_HEADER header;
        header.name = "やまだ";
        header.comment = "まっすぐ\n走る";
        report.SetRecord(header); // as opening a chart does
        report.Clear();           // as a new chart does
        QCOMPARE(host.context.Dirty(), 0);
        QVERIFY(!window.windowTitle().endsWith(QLatin1Char('*')));

        SelectPage(window, 2);
        // The field is found by its object name, which must stay "name" for this lookup to work.
        auto* name = report.findChild<QLineEdit*>(QStringLiteral("name"));
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("a"));
        // One typed character raises the dirty value to exactly 1.
        QCOMPARE(host.context.Dirty(), 1);
        QVERIFY(window.windowTitle().endsWith(QLatin1Char('*')));
        // So leaving asks before the header is lost.
        host.prompts.answers = {false};
        window.ExecuteCommand(ID_APP_EXIT);
        // Exactly one question is asked before exit, and answering "no" keeps the window open.
        QCOMPARE(host.prompts.questions.size(), std::size_t(1));
        QVERIFY(window.isVisible());
    }

    void aRobotThatStopsAnsweringGivesTheWindowBack() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        // From here on, the robot neither accepts nor sends anything, so the transfer can only end
        // through the stall timeout.
        host.robot.SetBlocking(true); // takes nothing more, says nothing more
        window.RequestTransfer();
        QTRY_VERIFY(!window.isEnabled());
        QVERIFY(host.Logged(
            "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。"));
        // The test waits for the stall timeout plus five seconds of margin before the failure line
        // must have appeared.
        QTRY_VERIFY_WITH_TIMEOUT(host.Logged("データ転送に失敗しました。"),
                                 TRANSFER_STALL_MS + 5000);
        QVERIFY(host.Logged("テヌカとの通信を終了しました。"));
        QTRY_VERIFY(window.isEnabled());
        // After the stall, the USB device is closed and the worker is stopped. The window is
        // enabled again and no message box is shown.
        QVERIFY(!host.usb.IsOpen());
        QVERIFY(!PartOf<RobotLink>(window).Worker().IsRunning());
        QVERIFY(host.prompts.messages.empty()); // no forced-stop box
        // And the menu's exit works again at once.
        window.ExecuteCommand(ID_APP_EXIT);
        // Exit works straight away after the stalled transfer, with no question asked, because the
        // chart is unchanged.
        QVERIFY(!window.isVisible());
    }

    // A close request during a transfer first ends the transfer: the failure and
    // end-of-communication lines are logged, and the device and worker are stopped. Only then does
    // the unsaved-work question come. Answering "no" leaves the window visible and enabled.
    void quittingDuringATransferEndsItAndAsksAsEver() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        host.context.PlaceSymbol(KIND_START, 48, 48);
        host.robot.SetBlocking(true);
        window.RequestTransfer();
        QTRY_VERIFY(!window.isEnabled());

        // The window system's close request reaches the disabled window.
        host.prompts.answers = {false};
        window.close();
        QCOMPARE(host.prompts.questions,
                 std::vector<std::string>{"未保存のデータがあります。終了しますか。"});
        QVERIFY(window.isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(host.Logged("データ転送に失敗しました。"));
        QVERIFY(host.Logged("テヌカとの通信を終了しました。"));
        QVERIFY(!host.usb.IsOpen());
        QVERIFY(!PartOf<RobotLink>(window).Worker().IsRunning());
        QVERIFY(host.prompts.messages.empty());
        // Whatever the worker had left on its way changes nothing now.
        QTest::qWait(50);
        QVERIFY(window.isEnabled());

        host.prompts.answers = {true};
        window.close();
        QVERIFY(!window.isVisible());
    }

    // With nothing unsaved, closing during a transfer hides the window at once without asking
    // anything, and the worker is stopped.
    void quittingDuringATransferWithNothingUnsavedAsksNothing() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        host.robot.SetBlocking(true);
        window.RequestTransfer();
        QTRY_VERIFY(!window.isEnabled());
        window.close();
        QVERIFY(!window.isVisible());
        QVERIFY(host.prompts.questions.empty());
        QVERIFY(!PartOf<RobotLink>(window).Worker().IsRunning());
    }

    void exitWithoutChangesAsksNothing() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        window.ExecuteCommand(ID_APP_EXIT);
        QVERIFY(host.prompts.questions.empty());
        QVERIFY(!window.isVisible());
    }

    // Only a file of exactly 512 bytes is accepted; 511 and 513 give the size error. A size of -1
    // writes no file at all, so the dialog's choice cannot be opened.
    void machineCodeFileMustHave512Bytes_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("511") << 511 << QStringLiteral("ファイルサイズエラー");
        QTest::newRow("512") << 512 << QString();
        QTest::newRow("513") << 513 << QStringLiteral("ファイルサイズエラー");
        QTest::newRow("missing") << -1 << QStringLiteral("ファイルを開けません。");
    }
    void machineCodeFileMustHave512Bytes() {
        QFETCH(int, size);
        QFETCH(QString, message);
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        window.PageValues().afterTransfer = AFTER_TRANSFER_KEEP;
        const QString path = host.folder.filePath(QStringLiteral("program.bin"));
        if (size >= 0)
            WriteFile(path, size);
        // Earlier reports are cleared so that ReportCount counts only what this command sent.
        host.robot.ClearReports();
        host.prompts.openChoices = {QFile::encodeName(path).toStdString()};

        PartOf<CMainMenu>(window).Action(ID_MACHINE_CODE)->trigger();
        // Exactly one open dialog is shown, and it is set up for .bin files: default extension,
        // initial name and filter are all checked.
        QCOMPARE(host.prompts.openDialogs.size(), std::size_t(1));
        QCOMPARE(host.prompts.openDialogs[0].defaultExtension, std::string("bin"));
        QCOMPARE(host.prompts.openDialogs[0].initialName, std::string("*.bin"));
        QCOMPARE(host.prompts.openDialogs[0].filter,
                 std::string("機械語データ ファイル (*.bin)|*.bin||"));
        // For a rejected file there is one message box, nothing loaded, an idle worker and nothing
        // sent to the robot, even after pending events have run.
        if (!message.isEmpty()) {
            QCOMPARE(host.prompts.messages.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(host.prompts.messages[0].text), message);
            QCOMPARE(host.context.MachineData().Loaded(), 0);
            QCOMPARE(PartOf<RobotLink>(window).Worker().State(), int(Idle));
            QCoreApplication::processEvents();
            QCOMPARE(host.robot.ReportCount(), std::size_t(0));
            return;
        }
        QVERIFY(host.prompts.messages.empty());
        // The bytes go to the robot unchanged.
        QVERIFY(QTest::qWaitFor([&] { return host.Logged("データ転送が完了しました。"); }, 10000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sent = file.readAll();
        const auto program = host.robot.Program();
        // Every byte of the robot's program must match the file's byte at the same position.
        QVERIFY(std::equal(program.begin(), program.end(),
                           reinterpret_cast<const std::uint8_t*>(sent.constData())));
        QCOMPARE(host.context.MachineData().Loaded(), 0); // emptied once sent
    }

    void machineCodeCommandCancelledDoesNothing() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        // No open choice is scripted, so the dialog comes back with nothing chosen. Exactly one
        // dialog was shown, no message followed and nothing was loaded.
        window.ExecuteCommand(ID_MACHINE_CODE);
        QCOMPARE(host.prompts.openDialogs.size(), std::size_t(1));
        QVERIFY(host.prompts.messages.empty());
        QCOMPARE(host.context.MachineData().Loaded(), 0);
    }

    void helpOpensTheFirstPageFoundOrSaysWhy_data() {
        // opens tells whether the browser succeeds; launcher tells whether any program for HTML
        // exists. In the "nowhere" row both are true, so the not-found message must come from the
        // search, not from the browser.
        QTest::addColumn<QString>("page"); // where the help page is, "" for nowhere
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("launcher");
        QTest::addColumn<QString>("message");
        QTest::newRow("beside the program") << "bin/HELP/index.html" << true << true << QString();
        QTest::newRow("installed") << "share/vok/help/index.html" << true << true << QString();
        QTest::newRow("nowhere") << QString() << true << true
                                 << QStringLiteral("ヘルプファイルが見つかりません");
        QTest::newRow("no browser")
            << "bin/HELP/index.html" << false << false
            << QStringLiteral("HTMLドキュメントに対応したアプリケーションがありません");
        QTest::newRow("browser fails") << "bin/HELP/index.html" << false << true
                                       << QStringLiteral("ヘルプファイルが開けませんでした");
    }
    void helpOpensTheFirstPageFoundOrSaysWhy() {
        QFETCH(QString, page);
        QFETCH(bool, opens);
        QFETCH(bool, launcher);
        QFETCH(QString, message);
        ShellHost host;
        if (!page.isEmpty()) {
            const QString path = host.folder.filePath(page);
            // An empty help page is created at the row's path, with its parent folders, under the
            // test folder.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        host.browser.opens = opens;
        host.browser.launcher = launcher;
        CVOKDlg& window = host.Open();
        PartOf<CMainMenu>(window).Action(ID_HELP)->trigger();
        if (message.isEmpty()) {
            QVERIFY(host.prompts.messages.empty());
            QCOMPARE(host.browser.opened.size(), std::size_t(1));
            // When help succeeds, the browser is asked exactly once, with a local-file URL of the
            // page that was found.
            QCOMPARE(host.browser.opened[0], QUrl::fromLocalFile(host.folder.filePath(page)));
            return;
        }
        QCOMPARE(host.prompts.messages.size(), std::size_t(1));
        // The message box caption is the same product-name prefix, with the ideographic spaces,
        // that starts the window title.
        QCOMPARE(host.prompts.messages[0].caption, std::string("テヌカ制御エディタ　　"));
        QCOMPARE(QString::fromStdString(host.prompts.messages[0].text), message);
    }

    void aboutBoxShowsNameBuildAndMaker() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QString caption, product, build, company;
        // The dialog is answered from the event loop that the about box starts. The fields are
        // read before accept closes it, so the checks after ExecuteCommand see the values.
        WhenModal([&](QWidget* modal) {
            auto* about = qobject_cast<CAboutDlg*>(modal);
            QVERIFY(about);
            caption = about->windowTitle();
            product = about->ProductLine();
            build = about->BuildLine();
            company = about->CompanyLine();
            about->accept();
        });
        window.ExecuteCommand(ID_APP_ABOUT);
        QCOMPARE(caption, QStringLiteral("テヌカエディタ バージョン情報"));
        QCOMPARE(product, QStringLiteral("テヌカ制御エディタ"));
        // The build line is "build " followed by the program version, and that version must not be
        // empty.
        QCOMPARE(build, QStringLiteral("build ") + QString::fromUtf8(ProgramVersion()));
        QVERIFY(!QString::fromUtf8(ProgramVersion()).isEmpty());
        QVERIFY(!company.isEmpty());
    }

    void chartNamedAtStartIsOpened() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        // VOK_SOURCE_DIR is pasted onto the literal, giving a path to an example chart inside the
        // source tree.
        const std::string path = VOK_SOURCE_DIR "/examples/square-drive.xml";
        window.OpenChartAtStart(path);
        // A chart named at start opens without any dialog. It sets the title to its path, logs the
        // read, fills the report title from the file and changes the symbol counter.
        QVERIFY(host.prompts.openDialogs.empty()); // no dialog for it
        QCOMPARE(window.windowTitle(), QString::fromStdString("テヌカ制御エディタ　　" + path));
        QCOMPARE(host.Lines().back(), "ファイル(" + path + ")から全ての作成領域を読み込みました");
        QCOMPARE(window.Report().GetRecord().title, std::string("四角く走る"));
        QVERIFY(StatusPaneText(window, 1) != QStringLiteral("図記号   0/100"));
    }

    void unreadableChartNamedAtStartIsRefusedAsTheOpenCommandDoes() {
        ShellHost host;
        CVOKDlg& window = host.Open();
        const QString path = host.folder.filePath(QStringLiteral("broken.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This cut-off XML cannot be parsed, so loading must stop with the same message the open
        // command gives. The title stays that of a new chart.
        file.write("<vkx><report");
        file.close();
        window.OpenChartAtStart(path.toStdString());
        QVERIFY(!host.prompts.messages.empty());
        QCOMPARE(host.prompts.messages.back().text,
                 std::string("ファイルの読み込みを中止しました"));
        QCOMPARE(window.windowTitle(), QStringLiteral("テヌカ制御エディタ　　新規フローチャート"));
    }
};

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because a
// Q_OBJECT class is declared inside this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
