/*
 * Tests flow lines in two ways. First, a FLOW_LINE is built straight from a LINE_INFO and drawn on
 * a recording canvas to check its route, arrow head, colours, hit region, bounds and moves.
 * Second, lines are made through a chart in the test Engine, following BeginLine, then
 * AddLinePoint or StepBackLine, then FinishLine, while ValidateLines removes lines whose ends no
 * longer meet. Connector busy and link state, the pending LINE_INFO and the shared id pool are
 * checked as each step runs.
 */
#include <gtest/gtest.h>

#include "model/Lines.h"
#include "support/Engine.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::Engine;
using vok::testing::RecordingCanvas;

namespace {
// Builds a line from the CONNECTOR_NEXT point of object 1 to the CONNECTOR_IN point of object 2,
// with the given bend points between; both ends are marked valid.
LINE_INFO Info(Point start, std::vector<Point> bends, Point end) {
    LINE_INFO i;
    i.startValid = 1;
    i.startId = 1;
    i.startKey = CONNECTOR_NEXT;
    i.start = start;
    i.endValid = 1;
    i.endId = 2;
    i.endKey = CONNECTOR_IN;
    i.end = end;
    i.points = std::move(bends);
    return i;
}

struct Drawn {
    std::vector<Point> path;
    std::vector<Point> arrow;
    Pen linePen;
    Pen arrowPen;
    Brush arrowBrush;
};

// Draws one line alone with its own id pool. The first polyline is kept as the route, the first
// polygon with its pen and brush as the arrow head, and the pen of the first LineTo as the line
// pen; a field stays default when its call is absent.
Drawn DrawLine(const LINE_INFO& info, bool highlighted = false) {
    UidGenerator pool;
    FLOW_LINE line(pool, pool.NewId(), info);
    RecordingCanvas canvas;
    line.Draw(canvas, nullptr, highlighted, false, false);
    Drawn d;
    auto polylines = canvas.Polylines();
    if (!polylines.empty())
        d.path = polylines[0];
    auto polys = canvas.Of(CanvasCall::Op::Polygon);
    if (!polys.empty()) {
        d.arrow = polys[0].points;
        d.arrowPen = polys[0].pen;
        d.arrowBrush = polys[0].brush;
    }
    auto lines = canvas.Of(CanvasCall::Op::LineTo);
    if (!lines.empty())
        d.linePen = lines[0].pen;
    return d;
}
} // namespace

TEST(Lines, RouteGoesVerticalThenHorizontalAndEndsInAnArrow) {
    Drawn d = DrawLine(Info({48, 48}, {{120, 96}}, {168, 144}));
    // From (48,48) the route drops to the bend's y of 96, crosses to its x of 120, drops to the
    // end's y of 144, then runs right but stops at 158, ten short of the end, where the arrow head
    // takes over.
    EXPECT_EQ(d.path, (std::vector<Point>{{48, 48}, {48, 96}, {120, 96}, {120, 144}, {158, 144}}));
    // The arrow's tip is the end point (168,144), and its base lies 11 units back at x 157, four
    // units to either side of the line.
    EXPECT_EQ(d.arrow, (std::vector<Point>{{157, 148}, {168, 144}, {157, 140}}));
    EXPECT_EQ(d.linePen, (Pen{3, colors::Black, PenStyle::Solid}));
    EXPECT_EQ(d.arrowPen, (Pen{1, colors::Black, PenStyle::Solid}));
    EXPECT_TRUE(d.arrowBrush.solid);
    EXPECT_EQ(d.arrowBrush.color, colors::Black);
}

TEST(Lines, ArrowHeadsForEveryDirectionOfTheLastLeg) {
    struct Case {
        const char* name;
        Point last;
        Point end;
        std::vector<Point> tail; // the last leg after the last vertex
        std::vector<Point> arrow;
    };
    // For a horizontal last leg the route stops 10 short of the end and the base sits 11 back.
    // Going down to 120, the route stops at 110 with the base at 109. Coming up from 200, it stops
    // at 130, the base sits at 132 and the tip at 121. When the start shares the end's x, the
    // route is a single vertical leg.
    const Case cases[] = {
        {"right",
         {48, 48},
         {168, 144},
         {{48, 144}, {158, 144}},
         {{157, 148}, {168, 144}, {157, 140}}},
        {"left", {168, 48}, {48, 144}, {{168, 144}, {58, 144}}, {{59, 140}, {48, 144}, {59, 148}}},
        {"down", {48, 48}, {48, 120}, {{48, 110}}, {{44, 109}, {48, 120}, {52, 109}}},
        {"from below", {48, 200}, {48, 120}, {{48, 130}}, {{44, 132}, {48, 121}, {52, 132}}},
    };
    for (const auto& c : cases) {
        Drawn d = DrawLine(Info(c.last, {}, c.end));
        // The expected route is the start point followed by the case's tail.
        std::vector<Point> expected{c.last};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(d.path, expected) << c.name;
        EXPECT_EQ(d.arrow, c.arrow) << c.name;
    }
}

TEST(Lines, HighlightedLineIsBlueEverywhere) {
    Drawn d = DrawLine(Info({48, 48}, {}, {48, 120}), true);
    EXPECT_EQ(d.linePen.color, colors::Blue);
    EXPECT_EQ(d.arrowPen.color, colors::Blue);
    EXPECT_EQ(d.arrowBrush.color, colors::Blue);
}

TEST(Lines, HitRegionIsThePathThickenedByThreeUnits) {
    UidGenerator pool;
    FLOW_LINE line(pool, 7, Info({48, 48}, {}, {48, 120}));
    struct Case {
        int x, y;
        bool hit;
    };
    // A vertical line at x 48 from y 48 to 120 is hit on x 45 to 50 and y 45 to 122. The region
    // reaches three units before each coordinate and two after, because its far edge is exclusive.
    const Case cases[] = {{45, 80, true}, {44, 80, false}, {50, 80, true},  {51, 80, false},
                          {48, 45, true}, {48, 44, false}, {48, 122, true}, {48, 123, false}};
    for (const auto& c : cases) {
        HIT_RESULT r = line.HitBody(c.x, c.y);
        if (c.hit)
            EXPECT_EQ(r, (HIT_RESULT{7, HIT_BODY | HIT_LINE})) << c.x << "," << c.y;
        else
            EXPECT_EQ(r, HIT_RESULT{}) << c.x << "," << c.y;
    }
    // Bounds stay the bare path, zero wide, with no hit margin added.
    EXPECT_EQ(line.Bounds(), (Rect{48, 48, 48, 120}));
}

TEST(Lines, BoundsHoldEveryVertexAndMovingShiftsEverything) {
    UidGenerator pool;
    FLOW_LINE line(pool, 7, Info({48, 48}, {{120, 96}, {24, 200}}, {168, 144}));
    // The second bend (24,200) sets left and bottom, the end sets the right edge at 168, and the
    // start sets the top at 48.
    EXPECT_EQ(line.Bounds(), (Rect{24, 48, 168, 200}));
    line.MoveBy(24, 24);
    EXPECT_EQ(line.LineInfo().start, (Point{72, 72}));
    EXPECT_EQ(line.LineInfo().points, (std::vector<Point>{{144, 120}, {48, 224}}));
    EXPECT_EQ(line.LineInfo().end, (Point{192, 168}));
    EXPECT_EQ(line.Bounds(), (Rect{48, 72, 192, 224}));
    // After the move the first leg lies at x 72, so x 75 is just outside the hit region and x 74
    // inside it.
    EXPECT_EQ(line.HitBody(72 + 3, 80).id, 0);
    EXPECT_EQ(line.HitBody(72 + 2, 80).id, 7);
    // The same margin decides Intersects: a rect starting at x 70 reaches the line's band, but one
    // starting at x 75 does not.
    EXPECT_TRUE(line.Intersects({70, 90, 80, 100}));
    EXPECT_FALSE(line.Intersects({75, 90, 80, 100}));
}

TEST(Lines, TenthBendPointIsRefusedWithAMessageAndDropsTheNinth) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.BeginLine(CONNECTOR_NEXT, a, 48, 48);
    // Nine bend points are accepted without a notice.
    for (int i = 0; i < 9; ++i) {
        const LinePointResult added = e.chart.AddLinePoint(48 + 24 * i, 96);
        ASSERT_EQ(added.added, 1);
        EXPECT_FALSE(added.notice.has_value());
    }
    // The tenth point is refused. The chart returns the notice for the caller to show, shows
    // nothing through prompts itself, and also drops the ninth bend, leaving eight.
    const LinePointResult refused = e.chart.AddLinePoint(300, 300);
    EXPECT_EQ(refused.added, 0);
    EXPECT_EQ(refused.notice,
              (Notice{"ラインの途中ポイントが最大数を超えました。", MessageIcon::None}));
    EXPECT_TRUE(e.prompts.messages.empty()) << "the chart shows nothing itself";
    EXPECT_EQ(e.chart.PendingLineInfo().points.size(), 8u);
    // Drawing goes on after the refusal, so the next point is accepted and the count is back at
    // nine.
    EXPECT_TRUE(e.chart.IsDrawingLine());
    EXPECT_EQ(e.chart.AddLinePoint(300, 300).added, 1);
    EXPECT_EQ(e.chart.PendingLineInfo().points.size(), 9u);
}

TEST(Lines, RightClickRemovesBendsAndWithOneLeftAbandonsTheLine) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.BeginLine(CONNECTOR_NEXT, a, 48, 48);
    // BeginLine marks the starting connector busy while the line is being drawn.
    EXPECT_TRUE(e.Find(a)->Connectors().Find(CONNECTOR_NEXT)->Busy());
    e.chart.AddLinePoint(48, 96);
    e.chart.AddLinePoint(96, 96);
    // With two bends StepBackLine removes the last and returns 1. With one bend left it returns 0
    // and abandons the line, which frees the connector and resets the pending info to its default.
    EXPECT_EQ(e.chart.StepBackLine(), 1);
    EXPECT_EQ(e.chart.PendingLineInfo().points.size(), 1u);
    EXPECT_EQ(e.chart.StepBackLine(), 0) << "one bend point left: the line is abandoned";
    EXPECT_FALSE(e.chart.IsDrawingLine());
    EXPECT_FALSE(e.Find(a)->Connectors().Find(CONNECTOR_NEXT)->Busy());
    EXPECT_EQ(e.chart.PendingLineInfo(), LINE_INFO{});
    // With no line in progress AddLinePoint adds nothing and gives no notice.
    const LinePointResult idle = e.chart.AddLinePoint(0, 0);
    EXPECT_EQ(idle.added, 0) << "no line in progress";
    EXPECT_FALSE(idle.notice.has_value());
}

TEST(Lines, FinishingRecordsTheLinkInBothConnectorsAndClearsTheSelection) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_SENSOR, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 240, 96);
    // The recorded start and end show that the sensor's CONNECTOR_BRANCH point is at (96,24) and
    // the end symbol's CONNECTOR_IN point at (288,96).
    ObjectId line = e.Link(a, CONNECTOR_BRANCH, b, {{96, 24 + 48}});
    ASSERT_NE(line, 0);
    EXPECT_TRUE(e.chart.Selection().empty());
    // Finishing records b as the link of a's branch and a as the only link of b's input, and it
    // clears the busy flag.
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_BRANCH), b);
    EXPECT_FALSE(e.Find(a)->Connectors().Find(CONNECTOR_BRANCH)->Busy());
    EXPECT_EQ(e.Find(b)->Connectors().Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{a}));
    const LINE_INFO& info = e.Find(line)->LineInfo();
    EXPECT_EQ(info.start, (Point{96, 24}));
    EXPECT_EQ(info.end, (Point{288, 96}));
    EXPECT_EQ(info.endKey, CONNECTOR_IN);
    EXPECT_EQ(info.startKey, CONNECTOR_BRANCH);
    EXPECT_FALSE(e.chart.IsDrawingLine());
    // The outgoing point is taken now; the incoming one still accepts lines.
    EXPECT_EQ(e.chart.HitConnectors(96, 24), HIT_RESULT{});
    EXPECT_EQ(e.chart.HitConnectors(288, 96), (HIT_RESULT{b, HIT_IN}));
}

TEST(Lines, MovingTheStartSymbolAloneBreaksItsLines) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 0, 96);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    // The click at (10,10) on a symbol at the origin makes the grab offset (10,10).
    // MoveSelectionTo(34,10) therefore puts its left edge at 24, the dx that EndMove reports.
    e.chart.Select(a, true, 10, 10);
    e.chart.BeginMove(0, 0);
    e.chart.MoveSelectionTo(34, 10);
    EXPECT_FALSE(e.Find(line)->Deleted()) << "lines stay until the move ends";
    MoveSnapshotResult m = e.chart.EndMove();
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_EQ(m.dx, 24);
    // Once the move has ended, ValidateLines returns the line whose start no longer meets its
    // connector.
    EXPECT_EQ(e.chart.ValidateLines(), (std::vector<ObjectId>{line}));
    // Undo of the move brings the symbol back and the line with it.
    e.chart.MoveObjectsBy(m.savedSelection, m.dx, m.dy);
    // RestoreObjects undeletes the line, and a's link to b comes back with it.
    e.chart.RestoreObjects({line});
    EXPECT_FALSE(e.Find(line)->Deleted());
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), b);
}

TEST(Lines, LineInProgressDrawsBlackBendsAndABlueFreeEnd) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.BeginLine(CONNECTOR_NEXT, a, 48, 48);
    e.chart.AddLinePoint(120, 96);
    // TrackLine places the free end of the line in progress at the cursor.
    e.chart.TrackLine(200, 150);
    RecordingCanvas canvas;
    e.chart.Draw(canvas, true, true, false);
    std::vector<CanvasCall> lineTos;
    // Here only the line being drawn uses width-3 LineTo calls. Its route goes to (48,96) and
    // (120,96) in black to reach the bend, then to (120,150) and (200,150) toward the cursor, the
    // last in blue.
    for (const auto& c : canvas.Of(CanvasCall::Op::LineTo))
        if (c.pen.width == 3)
            lineTos.push_back(c);
    ASSERT_EQ(lineTos.size(), 4u);
    EXPECT_EQ(lineTos[0].points[0], (Point{48, 96}));
    EXPECT_EQ(lineTos[1].points[0], (Point{120, 96}));
    EXPECT_EQ(lineTos[0].pen.color, colors::Black);
    EXPECT_EQ(lineTos[2].points[0], (Point{120, 150}));
    EXPECT_EQ(lineTos[3].points[0], (Point{200, 150}));
    EXPECT_EQ(lineTos[3].pen.color, colors::Blue);
}

TEST(Lines, LinesFinishedOnAVanishedSymbolAreDroppedByValidation) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.BeginLine(CONNECTOR_NEXT, a, 48, 48);
    // FinishLine accepts 999, the id of an object that does not exist, and still makes a line.
    // ValidateLines then removes that line and clears a's link.
    ObjectId line = e.chart.FinishLine(999, 48, 200);
    ASSERT_NE(line, 0);
    EXPECT_EQ(e.chart.ValidateLines(), (std::vector<ObjectId>{line}));
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), 0);
}

TEST(Lines, FinishingWithTheIdPoolExhaustedChangesNothing) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 0, 96);
    e.chart.BeginLine(CONNECTOR_NEXT, a, 48, 48);
    e.chart.AddLinePoint(48, 72);
    std::vector<ObjectId> taken;
    // NewId answers 0 once every id is out, which ends this loop with the pool drained.
    while (ObjectId id = e.ids.NewId())
        taken.push_back(id);
    const std::size_t objects = e.chart.ObjectCount();
    const LINE_INFO pending = e.chart.PendingLineInfo();

    // With no id left for the line, FinishLine returns 0 and leaves the objects, the links and the
    // pending line as they were.
    EXPECT_EQ(e.chart.FinishLine(b, 48, 96), 0);
    EXPECT_EQ(e.chart.ObjectCount(), objects);
    EXPECT_TRUE(e.Find(a)->Connectors().Find(CONNECTOR_NEXT)->Links().empty());
    EXPECT_TRUE(e.Find(b)->Connectors().Find(CONNECTOR_IN)->Links().empty());
    // The line is still being drawn, so the pupil can finish it once an id is
    // free again or abandon it.
    EXPECT_TRUE(e.chart.IsDrawingLine());
    EXPECT_EQ(e.chart.PendingLineInfo(), pending);
    EXPECT_TRUE(e.Find(a)->Connectors().Find(CONNECTOR_NEXT)->Busy());

    // Releasing one id lets the same FinishLine call succeed, and the new line takes that released
    // id.
    e.ids.ReleaseId(taken.back());
    const ObjectId line = e.chart.FinishLine(b, 48, 96);
    EXPECT_EQ(line, taken.back());
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), b);
    EXPECT_EQ(e.Find(b)->Connectors().Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{a}));
}
