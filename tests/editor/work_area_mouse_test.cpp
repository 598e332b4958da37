// The work area's mouse: selecting and moving, rubber bands, drawing lines
// with bend points, stepping back, autoscroll and the pointer kept inside
// the drawing area.

#include "EditorRig.h"

#include <QScrollBar>

#include "editor/CommandIds.h"
#include "editor/EditorTexts.h"
#include "model/ChartTexts.h"

using namespace vok;
using namespace vok::editortest;

class WorkAreaMouseTest : public QObject {
    Q_OBJECT

private slots:
    // A press on a symbol selects it and starts Moving. Each move shifts the symbol by the
    // pointer's offset from the press, snapped to 24 units. An offset of 5 and 30 gives 0 and 24,
    // and 50 and 30 gives 48 and 24.
    void aPressSelectsAndEveryMoveDragsUndoPutsItBack() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId other = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        rig.context.ClearSelection();
        const std::size_t steps = rig.context.History().Count();

        rig.Press(rig.Client(60, 60));
        QCOMPARE(rig.view.mouseMode, MouseMode::Moving);
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{id});
        // The move starts with the press: the first move carries it along.
        rig.Move(rig.Client(60 + 5, 60 + 30));
        QCOMPARE(rig.BoundsOf(id), (Rect{48, 72, 144, 120}));
        rig.Move(rig.Client(60 + 50, 60 + 30));
        QCOMPARE(rig.BoundsOf(id), (Rect{96, 72, 192, 120}));
        // CursorConfined is 1 while the drag lasts and drops to 0 on release.
        QCOMPARE(rig.workArea->CursorConfined(), 1);
        rig.Release(rig.Client(60 + 50, 60 + 30));
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        QCOMPARE(rig.workArea->CursorConfined(), 0);
        // The whole drag is one history step, not one per move.
        QCOMPARE(rig.context.History().Count(), steps + 1);
        QVERIFY(rig.context.Title().ends_with("*"));
        QVERIFY(rig.heard.chart > 0);

        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QCOMPARE(rig.BoundsOf(id), (Rect{48, 48, 144, 96}));
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{id});
        // The undo log line is formatted with steps, the history count from before the move.
        QCOMPARE(rig.LastLogLine(), FormatInt(texts::kUndone, static_cast<int>(steps)));
        QCOMPARE(rig.BoundsOf(other), (Rect{240, 48, 336, 96}));
    }

    // A click with no movement keeps the symbol where it was and adds no history step.
    void aClickWithoutMovingRecordsNothing() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const std::size_t steps = rig.context.History().Count();
        rig.Click(rig.Client(100, 70));
        QCOMPARE(rig.context.History().Count(), steps);
        QCOMPARE(rig.BoundsOf(id), (Rect{48, 48, 144, 96}));
        // Clicking a second, unselected symbol selects it alone.
        const ObjectId other = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        rig.context.Select(id, true, 48, 48);
        // 250,50 lies inside the stop symbol (240..336, 48..96). Clicking it replaces the earlier
        // selection of id.
        rig.Click(rig.Client(250, 50));
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{other});
    }

    // The pointer at x = -300 is taken at the drawing area's edge, so the symbol's left stops at 0
    // and its top stays at 240.
    void aMoveBeyondTheDrawingAreaStopsAtItsEdge() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 240, 240);
        rig.context.ClearSelection();
        rig.Press(rig.Client(250, 250));
        // Far to the left of the work area: the pointer is taken at x = 0.
        rig.Move(QPoint(-300, rig.Client(250, 250).y()));
        QCOMPARE(rig.BoundsOf(id).left, 0);
        QCOMPARE(rig.BoundsOf(id).top, 240);
        rig.Release(QPoint(-300, rig.Client(250, 250).y()));
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
    }

    // The bands are drawn in three different directions. All of them must give the same selection.
    void rubberBandsSelectTheSameWhicheverWayTheyAreDrawn_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("down and right") << QPoint(30, 30) << QPoint(160, 110);
        QTest::newRow("up and left") << QPoint(160, 110) << QPoint(30, 30);
        QTest::newRow("up and right") << QPoint(30, 110) << QPoint(160, 30);
    }
    void rubberBandsSelectTheSameWhicheverWayTheyAreDrawn() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        EditorRig rig;
        const ObjectId inside = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId outside = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        // Placing a symbol selects it, so touched is selected before the press. A press on empty
        // sheet then clears the selection.
        const ObjectId touched = rig.context.PlaceSymbol(KIND_BACK, 48, 110); // top edge at 110
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{touched});

        rig.Press(rig.Client(from.x(), from.y()));
        QCOMPARE(rig.view.mouseMode, MouseMode::Framing);
        QVERIFY(rig.chart().Selection().empty());
        QCOMPARE(rig.workArea->CursorConfined(), 1);
        rig.Move(rig.Client(to.x(), to.y()));
        rig.Release(rig.Client(to.x(), to.y()));
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        QCOMPARE(rig.workArea->CursorConfined(), 0);
        // The band's edge only touches the third symbol.
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{inside});
        // outside is not used further; it is there only as a symbol the band must leave out.
        Q_UNUSED(outside);
    }

    void aLineIsDrawnThroughBendPointsOnTheNearestGridPoints() {
        EditorRig rig;
        const ObjectId start = rig.context.PlaceSymbol(KIND_START, 48, 48); // next at (96, 96)
        const ObjectId end = rig.context.PlaceSymbol(KIND_END, 240, 240);   // in at (288, 240)
        rig.context.ClearSelection();
        const std::size_t steps = rig.context.History().Count();

        // A click at 97,95, next to start's outgoing connector at 96,96, starts Linking.
        rig.Click(rig.Client(97, 95));
        QCOMPARE(rig.view.mouseMode, MouseMode::Linking);
        QCOMPARE(rig.LastLogLine(), std::string(texts::kLineModeStarted));
        QCOMPARE(rig.workArea->CursorConfined(), 1);
        // The free end follows the pointer on the nearest grid point.
        rig.Move(rig.Client(150, 180));
        // The line's start stays fixed on the connector while the free end moves.
        QCOMPARE(rig.chart().PendingLineInfo().start, (Point{96, 96}));

        rig.Click(rig.Client(107, 203)); // remainders 11 and 11: down to (96, 192)
        rig.Click(rig.Client(276, 204)); // remainders 12 and 12: up to (288, 216)
        QCOMPARE(rig.chart().PendingLineInfo().points, (std::vector<Point>{{96, 192}, {288, 216}}));
        QCOMPARE(rig.view.mouseMode, MouseMode::Linking);

        // The end point is taken from the connector itself, 288,240, not from the nearest grid
        // point.
        rig.Click(rig.Client(291, 236)); // the end symbol's incoming connector
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        QCOMPARE(rig.workArea->CursorConfined(), 0);
        QCOMPARE(rig.LastLogLine(), std::string(texts::kLineModeEnded));
        // The whole line, bend points included, adds one history step.
        QCOMPARE(rig.context.History().Count(), steps + 1);
        // The new line is the last live id.
        const auto line = rig.chart().FindObject(rig.LiveIds().back());
        QVERIFY(line && line->IsLine());
        const LINE_INFO& info = line->LineInfo();
        QCOMPARE(info.startId, start);
        QCOMPARE(info.endId, end);
        QCOMPARE(info.start, (Point{96, 96}));
        QCOMPARE(info.end, (Point{288, 240}));
        QCOMPARE(info.points, (std::vector<Point>{{96, 192}, {288, 216}}));
    }

    // A line holds at most nine bend points. A tenth click shows a message, drops the ninth point
    // (leaving 8) and keeps Linking. The message is shown without the chart lock held.
    void theTenthBendPointIsRefusedAndTheNinthDropped() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.context.ClearSelection();
        rig.Click(rig.Client(96, 96));
        // Nine clicks along y = 240, at x = 48, 72 and so on up to 240, give nine bend points.
        for (int i = 0; i < 9; ++i)
            rig.Click(rig.Client(48 + 24 * i, 240));
        QCOMPARE(rig.chart().PendingLineInfo().points.size(), std::size_t(9));
        QVERIFY(rig.prompts.messages.empty());
        rig.Click(rig.Client(48, 480));
        QCOMPARE(rig.prompts.MessageTexts(), std::vector<std::string>{texts::kTooManyBendPoints});
        QCOMPARE(rig.prompts.callsUnderLock, 0);
        QCOMPARE(rig.chart().PendingLineInfo().points.size(), std::size_t(8));
        QCOMPARE(rig.view.mouseMode, MouseMode::Linking);
        // The line goes on: the next click is a ninth bend point again.
        rig.Click(rig.Client(96, 480));
        QCOMPARE(rig.chart().PendingLineInfo().points.size(), std::size_t(9));
        QCOMPARE(rig.chart().PendingLineInfo().points.back(), (Point{96, 480}));
    }

    void aRightClickStepsBackABendPointOrEndsTheLine() {
        EditorRig rig;
        const ObjectId start = rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.context.ClearSelection();
        // This click at 96,96 starts the line, and the next two clicks add bend points.
        rig.Click(rig.Client(96, 96));
        rig.Click(rig.Client(96, 192));
        rig.Click(rig.Client(192, 240));
        rig.Click(rig.Client(400, 400), Qt::RightButton);
        QCOMPARE(rig.view.mouseMode, MouseMode::Linking);
        QCOMPARE(rig.chart().PendingLineInfo().points, (std::vector<Point>{{96, 192}}));
        // With one bend point left the line is abandoned.
        rig.Click(rig.Client(400, 400), Qt::RightButton);
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        QVERIFY(!rig.chart().IsDrawingLine());
        QCOMPARE(rig.LastLogLine(), std::string(texts::kLineModeEnded));
        QCOMPARE(rig.workArea->CursorConfined(), 0);
        // The start connector is free again.
        QVERIFY(rig.chart().HitConnectors(96, 96).flags & HIT_NEXT);
        QCOMPARE(rig.chart().HitConnectors(96, 96).id, start);
    }

    void whileALineIsDrawnThePointerStaysInTheDrawingArea() {
        EditorRig rig;
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.context.ClearSelection();
        rig.Click(rig.Client(96, 96));
        QCOMPARE(rig.view.mouseMode, MouseMode::Linking);
        // A click on the palette comes to the work area, at the drawing
        // area's nearest point.
        QTest::mouseClick(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(3));
        // While a line is being drawn, the palette starts no drag. The click becomes a bend point,
        // with x clamped to 0.
        QCOMPARE(rig.view.paletteDragging, 0);
        QCOMPARE(rig.chart().PendingLineInfo().points, (std::vector<Point>{{0, 96}}));
        rig.Click(rig.Client(400, 400), Qt::RightButton); // abandons the line
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
        // Free again: the palette has its own clicks.
        QTest::mousePress(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(3));
        QCOMPARE(rig.view.paletteDragging, 1);
        QTest::mouseRelease(rig.palette, Qt::LeftButton, {}, rig.PaletteItem(3));
        QCOMPARE(rig.view.paletteDragging, 0);
    }

    // The pointer is held 10 pixels above the drawing area's bottom edge during a drag. The second
    // and third AutoScroll values are per-axis directions, as the rows show: near the bottom they
    // are 0 and 1, near the left and top they are -1 and -1.
    void draggingNearAnEdgeScrollsOneCellPerTick() {
        EditorRig rig;
        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 240, 240);
        rig.context.ClearSelection();
        const Rect area = rig.workArea->DrawingArea();
        rig.Press(rig.Client(250, 250));
        const QPoint nearBottom(rig.Client(250, 250).x(), area.bottom - 10);
        rig.Move(nearBottom);
        QCOMPARE(rig.workArea->AutoScroll(), (AutoScrollState{1, 0, 1}));
        QTRY_VERIFY(rig.view.scrollY >= 3);
        // The selection follows the view: it stays under the pointer.
        QTRY_COMPARE(rig.BoundsOf(id).top, rig.workArea->ToSheet(nearBottom).grid.y - 0);
        rig.Release(nearBottom);
        // Release returns AutoScroll to its default state, and the scroll bar keeps the view's
        // scroll position.
        QCOMPARE(rig.workArea->AutoScroll(), AutoScrollState{});
        QCOMPARE(rig.workArea->VerticalBar()->value(), rig.view.scrollY);
    }

    void aRubberBandNearTheLeftAndTopEdgesScrollsBack() {
        EditorRig rig;
        // Both bars start at 5, so there is room to scroll back. The QTRY checks show scrolling
        // stops at 0.
        rig.workArea->HorizontalBar()->setValue(5);
        rig.workArea->VerticalBar()->setValue(5);
        rig.Press(QPoint(300, 300));
        rig.Move(QPoint(10, 24 + 10));
        QCOMPARE(rig.workArea->AutoScroll(), (AutoScrollState{1, -1, -1}));
        QTRY_COMPARE(rig.view.scrollX, 0);
        QTRY_COMPARE(rig.view.scrollY, 0);
        rig.Release(QPoint(10, 24 + 10));
        QCOMPARE(rig.view.mouseMode, MouseMode::Idle);
    }

    // 59 is 11 past 48 and is rounded down. 84 is 12 past 72 and is rounded up to 96.
    void theCursorCellFollowsTheNearestGridPoint() {
        EditorRig rig;
        rig.Move(rig.Client(59, 84));
        QVERIFY(!rig.host.cursorCells.empty());
        QCOMPARE(rig.host.cursorCells.back(), (Point{48, 96}));
    }
};

QTEST_MAIN(WorkAreaMouseTest)
#include "work_area_mouse_test.moc"
