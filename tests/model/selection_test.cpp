/*
 * Exercises selection and moving on a chart in the test Engine. It covers hit-testing order,
 * Select with its grab offset and selection bounds, rubber-band selection, SetSelection, and
 * EndMove's change report. It also checks how moves keep lines and joined connector flags in step
 * with where symbols stand. A move puts the selection bounds' top-left at the target point minus
 * the grab offset, clamped to the sheet.
 */
#include <gtest/gtest.h>

#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

TEST(Selection, OverlappingObjectsHitTheOneCreatedLater) {
    Engine e;
    // A KIND_FWD symbol is 96 by 48, so the second one at (48,24) covers the first on x 48 to 96
    // and y 24 to 48. A point in that overlap finds the later symbol.
    ObjectId first = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId second = e.chart.CreateSymbol(KIND_BACK, 48, 24);
    EXPECT_EQ(e.chart.HitBody(60, 30), (HIT_RESULT{second, HIT_BODY}));
    EXPECT_EQ(e.chart.HitBody(10, 10), (HIT_RESULT{first, HIT_BODY}));
    EXPECT_EQ(e.chart.HitBody(500, 500), HIT_RESULT{});
}

TEST(Selection, ALineDrawnAcrossASymbolIsHitBeforeIt) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId mid = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    ObjectId end = e.chart.CreateSymbol(KIND_END, 0, 240);
    // The line runs down x 48 from the start's next point to the bend at y 120, crossing the
    // middle symbol, which spans y 96 to 144.
    ObjectId line = e.Link(a, CONNECTOR_NEXT, end, {{48, 120}});
    (void)mid;
    EXPECT_EQ(e.chart.HitBody(48, 110), (HIT_RESULT{line, HIT_BODY | HIT_LINE}));
}

TEST(Selection, SelectKeepsOrderRecomputesBoundsAndGrabOffset) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 48);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 240, 192);
    // The grab offset is the click minus the selection bounds' top-left: (60,60) minus (48,48)
    // gives (12,12).
    e.chart.Select(a, true, 60, 60);
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{48, 48, 144, 96}));
    EXPECT_EQ(e.chart.GrabOffset(), (Point{12, 12}));
    e.chart.Select(b, false, 250, 200);
    // Selecting a again while adding keeps the order a, b without a duplicate, but the offset is
    // recomputed from the new click: (72,72) minus (48,48).
    e.chart.Select(a, false, 72, 72);
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{a, b}));
    // The bounds join a (48 to 144, 48 to 96) with b (240 to 336, 192 to 240).
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{48, 48, 336, 240}));
    EXPECT_EQ(e.chart.GrabOffset(), (Point{24, 24}));
    EXPECT_NE(e.chart.IsSelected(b), 0);
    // Id 0 with false empties both the selection and its bounds.
    e.chart.Select(0, false, 0, 0);
    EXPECT_TRUE(e.chart.Selection().empty());
    EXPECT_EQ(e.chart.SelectionBounds(), Rect{});
}

TEST(Selection, MovingStopsAtTheSheetEdge) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 1800, 100);
    e.chart.Select(a, true, 1800, 100);
    // With a zero grab offset the left edge would land at 2000. It stops at 1824, the sheet width
    // of 1920 less the symbol's 96.
    e.chart.MoveSelectionTo(2000, 100);
    EXPECT_EQ(e.Find(a)->Bounds().left, 1824);
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{1824, 100, 1920, 148}));
    e.chart.MoveSelectionTo(-500, -500);
    EXPECT_EQ(e.Find(a)->Bounds(), (Rect{0, 0, 96, 48}));
    // The bottom stops at 2688, the height of the sheet.
    e.chart.MoveSelectionTo(0, 5000);
    EXPECT_EQ(e.Find(a)->Bounds().bottom, 2688);
}

TEST(Selection, RubberBandSelectsTheSameObjectsWhicheverWayItIsDrawn) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 48);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 240, 240);
    e.chart.CreateSymbol(KIND_FWD, 960, 960);
    e.chart.StartBand(10, 10);
    // Objects that overlap the band are selected even when they stick out of it: b reaches x 336,
    // past the band's 300. The symbol at 960 stays out.
    e.chart.TrackBand(300, 300);
    EXPECT_EQ(e.chart.FinishBand(), 2);
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{a, b}));
    e.chart.StartBand(300, 300);
    e.chart.TrackBand(10, 10);
    EXPECT_EQ(e.chart.FinishBand(), 2);
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{a, b}));
    // Touching an edge is not enough.
    EXPECT_TRUE(e.chart.ObjectsInRect(144, 48, 200, 96).empty());
}

TEST(Selection, RubberBandLeavesBoundsAndGrabOffsetAsSelectingEachAtTheOrigin) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 72);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 240, 240);
    e.chart.StartBand(300, 300);
    e.chart.TrackBand(10, 10);
    ASSERT_EQ(e.chart.FinishBand(), 2);
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{48, 72, 336, 288}));
    // After a band the grab offset is the origin minus the bounds' top-left, (0,0) minus (48,72).
    // This is the offset a click at (0,0) would give.
    EXPECT_EQ(e.chart.GrabOffset(), (Point{-48, -72}));
    // The band's selection moves as a click's would.
    e.chart.MoveSelectionTo(24, 24);
    EXPECT_EQ(e.Find(a)->Bounds().left, 72);
    EXPECT_EQ(e.Find(b)->Bounds().top, 264);
    // An empty band leaves nothing selected and no bounds.
    e.chart.StartBand(1500, 1500);
    e.chart.TrackBand(1600, 1600);
    EXPECT_EQ(e.chart.FinishBand(), 0);
    EXPECT_TRUE(e.chart.Selection().empty());
    EXPECT_EQ(e.chart.SelectionBounds(), Rect{});
}

TEST(Selection, SetSelectionKeepsTheFirstPlaceOfEachId) {
    struct Case {
        std::vector<ObjectId> ids;
        std::vector<ObjectId> expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{5, 3, 9}, {5, 3, 9}},
        {{5, 3, 5, 9, 3}, {5, 3, 9}},
        {{7, 7, 7}, {7}},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        Engine e;
        // SetSelection drops repeated ids and keeps each id at its first place.
        e.chart.SetSelection(c.ids);
        EXPECT_EQ(e.chart.Selection(), c.expected);
    }
}

TEST(Selection, BandAcrossALineCornerSelectsOnlyTheLine) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 480, 480);
    // The bends (48,240) and (528,240) make a corner at (48,240), below a and left of b. The band
    // around that corner touches neither symbol.
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b, {{48, 240}, {528, 240}});
    e.chart.StartBand(40, 230);
    e.chart.TrackBand(60, 250);
    EXPECT_EQ(e.chart.FinishBand(), 1);
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{line}));
}

TEST(Selection, EndMoveWithoutMovementReportsNoChange) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 48);
    e.chart.Select(a, true, 48, 48);
    // BeginMove stores the scroll position (3,4), which EndMove hands back.
    e.chart.BeginMove(3, 4);
    // Reselecting a with the click at (60,60) gives the offset (12,12). Moving to (60,60) then
    // leaves it at (48,48), so EndMove reports unchanged as 1.
    e.chart.Select(a, false, 60, 60);
    e.chart.MoveSelectionTo(60, 60);
    MoveSnapshotResult r = e.chart.EndMove();
    EXPECT_EQ(r.unchanged, 1);
    EXPECT_EQ(r.scrollX, 3);
    EXPECT_EQ(r.scrollY, 4);
    EXPECT_EQ(r.savedSelection, (std::vector<ObjectId>{a}));
}

TEST(Selection, EndMoveReportsAChangedSelectionEvenWithoutMovement) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 48);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 48, 240);
    e.chart.Select(a, true, 48, 48);
    e.chart.BeginMove(0, 0);
    // Adding b changes the selection, so unchanged is 0 even though nothing moved.
    e.chart.Select(b, false, 48, 48);
    EXPECT_EQ(e.chart.EndMove().unchanged, 0);
}

TEST(Selection, SelectAllThenDragMovesEverythingAndKeepsLines) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    ObjectId c = e.chart.CreateSymbol(KIND_END, 96, 240);
    ObjectId ab = e.Link(a, CONNECTOR_NEXT, b);
    ObjectId bc = e.Link(b, CONNECTOR_NEXT, c, {{48, 192}});
    e.chart.SelectAll();
    // SelectAll lists the objects in creation order, symbols and lines alike.
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{a, b, c, ab, bc}));
    // With the bounds' top-left at the origin, the click (10,100) is the offset itself. The move
    // to (82,148) therefore shifts everything by (72,48).
    e.chart.Select(b, false, 10, 100);
    e.chart.BeginMove(0, 0);
    e.chart.MoveSelectionTo(10 + 72, 100 + 48);
    EXPECT_EQ(e.chart.EndMove().dx, 72);
    // Both ends of each line moved with their symbols, so no line is broken.
    EXPECT_TRUE(e.chart.ValidateLines().empty());
    EXPECT_EQ(e.Find(a)->Bounds().left, 72);
    // a's next point moves from (48,48) to (120,96), and the bend moves from (48,192) to
    // (120,240).
    EXPECT_EQ(e.Find(ab)->LineInfo().start, (Point{120, 96}));
    EXPECT_EQ(e.Find(bc)->LineInfo().points, (std::vector<Point>{{120, 240}}));
    EXPECT_EQ(e.Find(b)->Connectors().FirstLink(CONNECTOR_NEXT), c);
}

TEST(Selection, LinesWithoutWidthAddNothingToTheSelectionBounds) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 0, 240);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    // The straight line's bounds, (48,48) to (48,240), have zero width and leave the selection
    // bounds empty. Adding a then gives a's bounds alone.
    e.chart.Select(line, true, 48, 100);
    EXPECT_EQ(e.chart.SelectionBounds(), Rect{});
    e.chart.Select(a, false, 48, 100);
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{0, 0, 96, 48}));
}

TEST(Selection, MovingKeepsJoinedFlagsTrueToWhereSymbolsStand) {
    Engine e;
    // At y 48 the lower symbol sits right under the 48-high upper one, so the upper's next point
    // starts out joined.
    ObjectId upper = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId lower = e.chart.CreateSymbol(KIND_FWD, 0, 48);
    const ICONNECTOR* upperNext = e.Find(upper)->Connectors().Find(CONNECTOR_NEXT);
    const ICONNECTOR* lowerIn = e.Find(lower)->Connectors().Find(CONNECTOR_IN);
    ASSERT_TRUE(upperNext->Joined());
    // Everything together: the pair stays joined.
    e.chart.SelectAll();
    // Reselecting upper while adding keeps the whole selection, so both symbols move by 240
    // together.
    e.chart.Select(upper, false, 0, 0);
    e.chart.MoveSelectionTo(240, 240);
    EXPECT_TRUE(upperNext->Joined());
    EXPECT_TRUE(lowerIn->Joined());
    // The lower one alone: both come free.
    e.chart.Select(lower, true, 240, 288);
    e.chart.MoveSelectionTo(480, 288);
    EXPECT_FALSE(upperNext->Joined());
    EXPECT_FALSE(lowerIn->Joined());
    // And back under the upper one: joined again.
    e.chart.MoveSelectionTo(240, 288);
    EXPECT_TRUE(upperNext->Joined());
    EXPECT_TRUE(lowerIn->Joined());
}
