// The chart checks in the window: the tools menu's check lists the findings
// in the message area and marks their symbols, the marks go with the next
// edit, a flowchart transfer lists them first and sends as ever, and a double
// click on a finding's line selects and shows its symbol. None of it changes
// the chart or its history.

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <algorithm>

#include "ShellTestHost.h"
#include "app/ChartCheckCommand.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "codegen/TNKProgramManager.h"
#include "editor/CommandIds.h"
#include "editor/FindingMarks.h"
#include "model/FlowObjects.h"

using namespace vok;
using namespace vok::testing;

namespace {

// The log lines of a flowchart transfer, in the order the transfer test expects them right after
// any findings: sending, finished, link closed.
const char* const kSendingFlow =
    "フローチャートデータを転送中です。終了するまでハードを取り外さないで下さい。";
const char* const kFinished = "データ転送が完了しました。";
const char* const kClosed = "テヌカとの通信を終了しました。";

// The colours of a warning's and an error's sign disc; SignColour is compared with them exactly,
// so they must match what the work area paints.
const QColor kWarningSign(232, 140, 0);
const QColor kErrorSign(214, 32, 32);

// A copy of the log lines written since index first; first is a line count taken before the
// action, so it must not exceed the current count.
std::vector<std::string> LinesSince(const ShellHost& host, std::size_t first) {
    const auto& lines = host.Lines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

// The id must name a symbol still on the chart, since the lookup's result is dereferenced without
// a check.
Rect BoundsOf(const CEditorContext& context, ObjectId id) {
    return context.Chart().FindObject(id)->Bounds();
}

// Where the work area shows a symbol's sign in the normal view.
QRect SignRect(CVOKDlg& window, const CEditorContext& context, ObjectId id) {
    // The chart's origin on screen is the drawing area's corner moved back by the scroll in
    // pixels: scrolled three cells down, it lies three GRID_CELLs above the area's top. The scale
    // 1.0 is the normal view's.
    const Rect area = PartOf<CDlgWorkArea>(window).DrawingArea();
    const QPointF origin(area.left - window.View().scrollX * GRID_CELL,
                         area.top - window.View().scrollY * GRID_CELL);
    return FindingMarkRect(BoundsOf(context, id), origin, 1.0);
}

// A point of the sign's disc clear of its "!".
QColor SignColour(CVOKDlg& window, const QRect& sign) {
    // grab() paints the work area afresh, so the colour is what is drawn now; four pixels left of
    // the centre keeps off the mark in the middle.
    const QImage shown = PartOf<CDlgWorkArea>(window).grab().toImage();
    return shown.pixelColor(sign.center() + QPoint(-4, 0));
}

// Double-clicks the message area's line with this text, as the pupil does.
bool DoubleClickLine(CVOKDlg& window, const std::string& text) {
    CMessageAreaView& view = PartOf<CMessageAreaView>(window);
    // Blocks are the message area's lines; the match is on the whole text, so a prefix does not
    // match.
    for (QTextBlock block = view.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.text() != QString::fromStdString(text))
            continue;
        QTextCursor cursor(block);
        // Putting the cursor on the line and scrolling it into view makes the point below fall
        // inside the viewport, where the click can reach it.
        view.setTextCursor(cursor);
        view.ensureCursorVisible();
        // Eight pixels right of the cursor's start lands on the line's own text.
        const QPoint at = view.cursorRect(cursor).center() + QPoint(8, 0);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    // False when no line has this text, so a test can tell a missing line from a click that did
    // nothing.
    return false;
}

// rfind from position 0 matches only at the start; the first such line in the log wins, and an
// empty string means none, which the tests check before using it.
std::string LineStartingWith(const ShellHost& host, const std::string& prefix) {
    for (const std::string& line : host.Lines())
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

// What the chart, its history and the document look like, to see that
// nothing changed them.
struct ChartState {
    // Revision moves with every change to the chart, history counts the undo steps and dirty is
    // the document's modified state; the defaulted == compares all three.
    std::uint64_t revision = 0;
    std::size_t history = 0;
    int dirty = 0;
    bool operator==(const ChartState&) const = default;
};
ChartState StateOf(const CEditorContext& context) {
    return {context.Chart().Revision(), context.History().Count(), context.Dirty()};
}

} // namespace

class ChartCheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The robot is unplugged so the check is seen to need no robot.
    void theToolsMenuListsTheFindingsAndMarksTheirSymbols() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CMainMenu& mainMenu = PartOf<CMainMenu>(window);
        // A start and an end with no line between them give three findings.
        const ObjectId start = host.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId end = host.context.PlaceSymbol(KIND_END, 48, 192);
        host.context.ClearSelection();
        const ChartState before = StateOf(host.context);
        const QRect startSign = SignRect(window, host.context, start);
        const QRect endSign = SignRect(window, host.context, end);
        // Before the check the start shows no warning sign, so the later comparison proves the
        // check drew it.
        QVERIFY(SignColour(window, startSign) != kWarningSign);

        QAction* item = mainMenu.Action(ID_CHART_CHECK);
        QVERIFY(item);
        // The check sits on the fifth menu of the bar, the tools menu.
        QVERIFY(mainMenu.Menu(4)->actions().contains(item));
        const std::size_t first = host.Lines().size();
        // The menu's enabling rules run as it opens: no robot needed.
        emit mainMenu.Menu(4)->aboutToShow();
        QVERIFY(item->isEnabled());
        item->trigger();

        // Each finding names its symbol's index and kind, and the summary counts errors and
        // warnings.
        QCOMPARE(LinesSince(host, first),
                 (std::vector<std::string>{
                     "[0] 開始: 下に線がないので、ロボットはここで止まります。",
                     "[0] 開始: 終了まで行く道がないので、ロボットはとちゅうで止まります。",
                     "[1] 終了: 開始から線でつながっていないので、ここは動きません。",
                     "エラー 0、注意 3"}));
        QVERIFY(PartOf<CMessageAreaView>(window).ShownLines().contains(
            QStringLiteral("[1] 終了: 開始から線でつながっていないので、ここは動きません。")));
        const std::vector<FindingMark> marks = PartOf<CDlgWorkArea>(window).FindingMarks();
        // One mark per finding, so the start is marked twice; false marks a warning.
        QCOMPARE(marks, (std::vector<FindingMark>{{start, false}, {start, false}, {end, false}}));
        // QTRY waits for the repaint the marks ask for, which does not happen at once.
        QTRY_COMPARE(SignColour(window, startSign), kWarningSign);
        QCOMPARE(SignColour(window, endSign), kWarningSign);
        // The check reads the chart only: no revision, history step or modified flag.
        QCOMPARE(StateOf(host.context), before);

        // A chart without trouble says so, and nothing is marked.
        Link(host.context, start, CONNECTOR_NEXT, end);
        host.context.ClearSelection();
        const std::size_t again = host.Lines().size();
        // ExecuteCommand runs the same command as the menu item.
        window.ExecuteCommand(ID_CHART_CHECK);
        // A chart without findings gives a single line and no summary.
        QCOMPARE(LinesSince(host, again), std::vector<std::string>{"問題はありません"});
        QVERIFY(PartOf<CDlgWorkArea>(window).FindingMarks().empty());
        // The sign disappears after a repaint, so this waits as well.
        QTRY_VERIFY(SignColour(window, startSign) != kWarningSign);
    }

    void anErrorIsMarkedRedAndTheMarksGoWithTheNextEditOnly() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CDlgWorkArea& workArea = PartOf<CDlgWorkArea>(window);
        ChartCheckCommand& checks = PartOf<ChartCheckCommand>(window);
        // Two starts: the program cannot hold them, an error on the chart.
        const ObjectId start = host.context.PlaceSymbol(KIND_START, 48, 48);
        // Creating on the chart directly puts a second start beside the first; an id of 0 would
        // mean nothing was created.
        const ObjectId second = host.context.Chart().CreateSymbol(KIND_START, 240, 48);
        QVERIFY(second != 0);
        checks.Run();
        const auto& marks = workArea.FindingMarks();
        QVERIFY(
            std::any_of(marks.begin(), marks.end(), [](const FindingMark& m) { return m.error; }));
        // Dereferencing the find_if result is sound because any_of has just found an error mark.
        const ObjectId red = std::find_if(marks.begin(), marks.end(), [](const FindingMark& m) {
                                 return m.error;
                             })->symbol;
        QTRY_COMPARE(SignColour(window, SignRect(window, host.context, red)), kErrorSign);

        // Selecting, a rubber band, a line begun and taken back, and the
        // views keep them: the gestures go through the context as the work
        // area's mouse does.
        host.context.Select(start, true, 48, 48);
        host.context.StartBand(400, 400);
        host.context.TrackBand(500, 500);
        host.context.FinishBand();
        QVERIFY(!workArea.FindingMarks().empty());
        // The line is begun from the start's next connector, as a drag from it would.
        const Point from =
            host.context.Chart().FindObject(start)->Connectors().Find(CONNECTOR_NEXT)->Anchor();
        host.context.BeginLine(CONNECTOR_NEXT, start, from.x, from.y);
        host.context.TrackLine(from.x, from.y + 96);
        // StepBackLine undoes one step of the line being drawn and is false once none is left;
        // four tries are enough to take the whole line back.
        for (int i = 0; i < 4 && host.context.StepBackLine(); ++i) {
        }
        QVERIFY(!host.context.Chart().IsDrawingLine());
        QVERIFY(!workArea.FindingMarks().empty());
        // Switching to the whole view and back changes no chart, so the marks stay.
        window.ExecuteCommand(ID_VIEW_WHOLE);
        window.ExecuteCommand(ID_VIEW_NORMAL);
        QVERIFY(!workArea.FindingMarks().empty());

        // The next edit takes them away, and the view shows none.
        const QRect sign = SignRect(window, host.context, start);
        // Placing a symbol is an edit and clears every mark at once.
        host.context.PlaceSymbol(KIND_FWD, 480, 480);
        QVERIFY(workArea.FindingMarks().empty());
        QTRY_VERIFY(SignColour(window, sign) != kWarningSign);

        // So does undo, and opening another chart.
        checks.Run();
        QVERIFY(!workArea.FindingMarks().empty());
        // Undo clears them too, although it takes the chart back to the state that was checked.
        window.ExecuteCommand(ID_EDIT_UNDO);
        QVERIFY(workArea.FindingMarks().empty());
        checks.Run();
        QVERIFY(!workArea.FindingMarks().empty());
        host.context.ResetChart();
        QVERIFY(workArea.FindingMarks().empty());
    }

    // chart 0 is empty, 1 a lone start, 2 a start linked to an end; marks is how many marks remain
    // after the transfer.
    void aFlowchartTransferListsTheFindingsFirstAndSendsAsEver_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<int>("marks");
        QTest::newRow("no start: an error, sent all the same")
            << 0
            << QStringList{QStringLiteral("開始がないので、ロボットは何もしません。"),
                           QStringLiteral("エラー 1、注意 0")}
            << 0; // about the chart, no symbol
        QTest::newRow("an open exit: warnings")
            << 1
            << QStringList{QStringLiteral(
                               "[0] 開始: 下に線がないので、ロボットはここで止まります。"),
                           QStringLiteral(
                               "[0] 開始: "
                               "終了まで行く道がないので、ロボットはとちゅうで止まります。"),
                           QStringLiteral("エラー 0、注意 2")}
            << 2;
        QTest::newRow("nothing to say: the transfer alone") << 2 << QStringList{} << 0;
    }

    // Here the robot stays plugged in: the test waits for the worker to read the robot's
    // information and go idle so that F8 starts a transfer.
    void aFlowchartTransferListsTheFindingsFirstAndSendsAsEver() {
        QFETCH(int, chart);
        QFETCH(QStringList, findings);
        QFETCH(int, marks);
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        QVERIFY(host.WaitConnected());
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        if (chart >= 1) {
            const ObjectId start = host.context.PlaceSymbol(KIND_START, 48, 48);
            if (chart == 2) {
                Link(host.context, start, CONNECTOR_NEXT,
                     host.context.PlaceSymbol(KIND_END, 48, 192));
                host.context.ClearSelection();
            }
        }
        const ChartState before = StateOf(host.context);
        // The expected program is built before the transfer so what the robot receives can be
        // compared with it byte for byte.
        const ProgramImage image = BuildProgramImage(host.context.Chart());
        const std::size_t first = host.Lines().size();

        // F8 pressed in the message area reaches the window's transfer command.
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        QVERIFY(QTest::qWaitFor([&] { return host.Logged(kClosed); }, 10000));

        std::vector<std::string> expected;
        for (const QString& line : findings)
            expected.push_back(line.toStdString());
        // Findings come before the transfer's own lines, and an error does not stop the send.
        expected.insert(expected.end(), {kSendingFlow, kFinished, kClosed});
        QCOMPARE(LinesSince(host, first), expected);
        // One commit shows the program was written once, findings or not.
        QCOMPARE(host.robot.ProgramCommits(), 1);
        const auto sent = host.robot.Program();
        QVERIFY(std::equal(image.begin(), image.end(), sent.begin(), sent.end()));
        // Marks made by the transfer's check stay after it.
        QCOMPARE(PartOf<CDlgWorkArea>(window).FindingMarks().size(), std::size_t(marks));
        QCOMPARE(StateOf(host.context), before);
    }

    void noTransferNoCheck() {
        // Without the robot nothing is sent, so nothing is checked either:
        // F8 says only what it always said.
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        const std::size_t first = host.Lines().size();
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F8);
        QCOMPARE(LinesSince(host, first),
                 std::vector<std::string>{"デバイスの準備が完了していません。"});
        QVERIFY(PartOf<CDlgWorkArea>(window).FindingMarks().empty());
    }

    // from picks where the double click is made: 0 the normal view, 1 the whole view, 2 the robot
    // settings page.
    void aDoubleClickOnAFindingSelectsAndShowsItsSymbol_data() {
        QTest::addColumn<int>("from");
        QTest::newRow("normal view") << 0;
        QTest::newRow("whole view") << 1;
        QTest::newRow("robot settings page") << 2;
    }

    void aDoubleClickOnAFindingSelectsAndShowsItsSymbol() {
        QFETCH(int, from);
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CDlgWorkArea& workArea = PartOf<CDlgWorkArea>(window);
        host.context.PlaceSymbol(KIND_START, 48, 48);
        host.context.PlaceSymbol(KIND_END, 48, 192);
        // Far below what the work area shows at first.
        const ObjectId far = host.context.PlaceSymbol(KIND_FWD, 720, 1920);
        host.context.ClearSelection();
        PartOf<ChartCheckCommand>(window).Run();
        // The far symbol is the chart's third, so its findings begin with "[2] ".
        const std::string line = LineStartingWith(host, "[2] ");
        QVERIFY(!line.empty());
        // The mark count before the double click, to see that showing a symbol keeps the marks.
        const std::size_t marks = workArea.FindingMarks().size();
        if (from == 1)
            window.ExecuteCommand(ID_VIEW_WHOLE);
        if (from == 2)
            SelectPage(window, 1);
        const ChartState before = StateOf(host.context);

        QVERIFY(DoubleClickLine(window, line));

        // A double click from anywhere brings back the flowchart page in the normal view, with the
        // menu's normal-view item checked to match.
        QCOMPARE(window.View().selectedPage, Page::Flowchart);
        QCOMPARE(window.View().wholeView, 0);
        QVERIFY(PartOf<CMainMenu>(window).Action(ID_VIEW_NORMAL)->isChecked());
        // Only the found symbol is selected.
        QCOMPARE(host.context.Chart().Selection(), std::vector<ObjectId>{far});
        const Rect bounds = BoundsOf(host.context, far);
        const Rect area = workArea.DrawingArea();
        // The symbol must lie fully inside the rows and columns the scroll shows, each cell
        // GRID_CELL pixels wide.
        const int top = window.View().scrollY * GRID_CELL;
        const int left = window.View().scrollX * GRID_CELL;
        QVERIFY2(bounds.top >= top && bounds.bottom < top + area.Height(),
                 qPrintable(QStringLiteral("rows from %1").arg(window.View().scrollY)));
        QVERIFY(bounds.left >= left && bounds.right < left + area.Width());
        // The vertical bar follows the scroll the double click made.
        QCOMPARE(workArea.VerticalBar()->value(), window.View().scrollY);
        QCOMPARE(workArea.FindingMarks().size(), marks);
        QCOMPARE(StateOf(host.context), before);
    }

    void aDoubleClickOnAnyOtherLineChangesNothing() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        host.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId far = host.context.PlaceSymbol(KIND_FWD, 720, 1920);
        host.context.ClearSelection();
        PartOf<ChartCheckCommand>(window).Run();
        const std::string stale = LineStartingWith(host, "[2] ");
        QVERIFY(!stale.empty());

        // A line that is no finding, and the summary.
        QVERIFY(DoubleClickLine(window, "起動しました"));
        QVERIFY(DoubleClickLine(window, "エラー 0、注意 3"));
        QVERIFY(host.context.Chart().Selection().empty());
        QCOMPARE(window.View().scrollY, 0);

        // The finding of a symbol since deleted.
        host.context.Select(far, true, 720, 1920);
        host.context.DeleteSelected();
        const ChartState before = StateOf(host.context);
        QVERIFY(DoubleClickLine(window, stale));
        QVERIFY(host.context.Chart().Selection().empty());
        QCOMPARE(window.View().scrollY, 0);
        QCOMPARE(StateOf(host.context), before);
    }
};

QTEST_MAIN(ChartCheckWindowTest)
#include "chart_check_window_test.moc"
