/*
 * Tests a CONNECTORS set on its own, without a chart. Connectors are added by key at an origin and
 * moved together with SetOriginAll; each one's anchor, hit rectangle and drawn triangle follow
 * from that origin. Links, the joined state and the busy state then change whether a connector is
 * hit and how it draws. Drawing is read back as polygons recorded by RecordingCanvas.
 */
#include <gtest/gtest.h>

#include "model/Connectors.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::RecordingCanvas;

namespace {
// Runs HitAll into a fresh HIT_RESULT and returns only its flags, which are 0 when nothing is hit.
std::uint8_t HitFlags(const CONNECTORS& set, int x, int y) {
    HIT_RESULT r;
    set.HitAll(x, y, r);
    return r.flags;
}

// Builds the three-key set a sensor symbol has, with every connector at one origin.
CONNECTORS SensorAt(int x, int y) {
    CONNECTORS c;
    c.Add(CONNECTOR_IN, x, y);
    c.Add(CONNECTOR_NEXT, x, y);
    c.Add(CONNECTOR_BRANCH, x, y);
    return c;
}
} // namespace

TEST(Connectors, HitRectanglesIncludeLeftTopAndExcludeRightBottom) {
    const CONNECTORS c = SensorAt(0, 0);
    struct Case {
        int x, y;
        std::uint8_t flags;
    };
    // At origin 0,0, next is hit over x and y 42..53 around its anchor 48,48. Incoming is hit over
    // x 36..59 and y -12..11 around 48,0, and branch over x 90..101 and y 18..29 around 96,24. The
    // points just past each high edge miss.
    const Case cases[] = {
        {53, 48, HIT_NEXT}, {54, 48, 0},       {42, 42, HIT_NEXT},  {41, 48, 0}, {48, 53, HIT_NEXT},
        {48, 54, 0},        {36, -12, HIT_IN}, {59, 11, HIT_IN},    {60, 0, 0},  {48, 12, 0},
        {90, 18, HIT_BRANCH}, {101, 29, HIT_BRANCH}, {102, 24, 0}, {96, 30, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(HitFlags(c, k.x, k.y), k.flags) << "at " << k.x << "," << k.y;
}

TEST(Connectors, AnchorsSitOnEdgeMiddlesAndFollowTheOrigin) {
    CONNECTORS c = SensorAt(24, 48);
    // Anchors are fixed offsets from the origin 24,48. Incoming is +48,0 (top middle), next
    // +48,+48 (bottom middle) and branch +96,+24 (right middle) of a 96 by 48 body.
    EXPECT_EQ(c.Find(CONNECTOR_IN)->Anchor(), (Point{72, 48}));
    EXPECT_EQ(c.Find(CONNECTOR_NEXT)->Anchor(), (Point{72, 96}));
    EXPECT_EQ(c.Find(CONNECTOR_BRANCH)->Anchor(), (Point{120, 72}));
    c.SetOriginAll(0, 0);
    EXPECT_EQ(c.Find(CONNECTOR_NEXT)->Anchor(), (Point{48, 48}));
    // AnyAt matches an anchor point exactly: 96,24 is branch's anchor, while 96,25 lies inside
    // branch's hit box yet gives false.
    EXPECT_TRUE(c.AnyAt(96, 24));
    EXPECT_FALSE(c.AnyAt(96, 25));
}

// Every set of connectors a symbol may have (and the empty one) is walked in
// key order, each present connector once, and moves and hits as a whole.
TEST(Connectors, EverySetIsWalkedInKeyOrderOnce) {
    for (unsigned present = 0; present < 8; ++present) {
        CONNECTORS c;
        std::vector<int> added;
        for (int key : {CONNECTOR_IN, CONNECTOR_NEXT, CONNECTOR_BRANCH})
            if (present & (1u << key)) {
                c.Add(key, 0, 0);
                added.push_back(key);
            }
        c.SetOriginAll(24, 48);
        std::vector<int> walked;
        for (auto [key, connector] : c.All()) {
            walked.push_back(key);
            ASSERT_NE(connector, nullptr);
            EXPECT_EQ(connector->Key(), key);
            EXPECT_TRUE(c.AnyAt(connector->Anchor().x, connector->Anchor().y));
        }
        EXPECT_EQ(walked, added) << "connectors " << present;
        EXPECT_EQ(c.Size(), added.size());
        // In (36..60, -12..12 from the origin) is hit only when present.
        EXPECT_EQ(HitFlags(c, 24 + 48, 48), (present & 1u) ? HIT_IN : 0) << "connectors " << present;
    }
}

TEST(Connectors, LinkedOutgoingConnectorNeitherHitsNorDraws) {
    CONNECTORS c = SensorAt(0, 0);
    // A link on next stops it being hit at its anchor and drawn in either mode. FirstLink then
    // gives 9, and 0 for the unlinked incoming connector.
    c.AddLink(CONNECTOR_NEXT, 9);
    EXPECT_EQ(HitFlags(c, 48, 48), 0);
    for (bool lineMode : {false, true}) {
        RecordingCanvas canvas;
        c.Find(CONNECTOR_NEXT)->Draw(canvas, lineMode);
        EXPECT_TRUE(canvas.Of(CanvasCall::Op::Polygon).empty());
    }
    EXPECT_EQ(c.FirstLink(CONNECTOR_NEXT), 9);
    EXPECT_EQ(c.FirstLink(CONNECTOR_IN), 0);
}

TEST(Connectors, IncomingConnectorWithLinksStillHitsButIsMarkedOnlyInLineMode) {
    CONNECTORS c = SensorAt(0, 0);
    c.AddLink(CONNECTOR_IN, 3);
    c.AddLink(CONNECTOR_IN, 4);
    // Unlike a linked next, incoming with two links is still hit at 48,0; its mark is drawn only
    // in line mode.
    EXPECT_EQ(HitFlags(c, 48, 0), HIT_IN);
    RecordingCanvas normal;
    c.Find(CONNECTOR_IN)->Draw(normal, false);
    EXPECT_TRUE(normal.Of(CanvasCall::Op::Polygon).empty());
    RecordingCanvas lineMode;
    c.Find(CONNECTOR_IN)->Draw(lineMode, true);
    EXPECT_EQ(lineMode.Of(CanvasCall::Op::Polygon).size(), 1u);
}

TEST(Connectors, MarksAreBlueTrianglesFilledWhileFreeOutlinedWhenJoined) {
    CONNECTORS c = SensorAt(0, 0);
    RecordingCanvas canvas;
    c.DrawAll(canvas, false);
    auto polys = canvas.Of(CanvasCall::Op::Polygon);
    ASSERT_EQ(polys.size(), 3u);
    // Incoming and next share one downward triangle: tip 6 below the anchor, base 4 above it and 6
    // to each side. Branch's points right: tip 6 past the anchor, base 4 to its left.
    EXPECT_EQ(polys[0].points, (std::vector<Point>{{48, 6}, {54, -4}, {42, -4}}));
    EXPECT_EQ(polys[1].points, (std::vector<Point>{{48, 54}, {54, 44}, {42, 44}}));
    EXPECT_EQ(polys[2].points, (std::vector<Point>{{102, 24}, {92, 18}, {92, 30}}));
    for (const auto& p : polys) {
        EXPECT_EQ(p.pen, (Pen{1, colors::Blue, PenStyle::Solid}));
        EXPECT_TRUE(p.brush.solid);
        EXPECT_EQ(p.brush.color, colors::Blue);
    }
    // Joining next turns its mark into an outline and also takes it out of hit testing.
    c.SetJoined(CONNECTOR_NEXT, true);
    RecordingCanvas joined;
    c.Find(CONNECTOR_NEXT)->Draw(joined, false);
    ASSERT_EQ(joined.Of(CanvasCall::Op::Polygon).size(), 1u);
    EXPECT_FALSE(joined.Of(CanvasCall::Op::Polygon)[0].brush.solid);
    EXPECT_EQ(HitFlags(c, 48, 48), 0) << "a joined connector cannot be hit";
}

TEST(Connectors, BusyConnectorsDrawNoMark) {
    CONNECTORS c = SensorAt(0, 0);
    // BeginLine returns 1 for a key the set has and marks that connector busy; a busy connector
    // makes no canvas call at all.
    ASSERT_EQ(c.BeginLine(CONNECTOR_NEXT), 1);
    EXPECT_TRUE(c.Find(CONNECTOR_NEXT)->Busy());
    RecordingCanvas canvas;
    c.Find(CONNECTOR_NEXT)->Draw(canvas, false);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(c.EndLine(CONNECTOR_NEXT), 1);
    EXPECT_FALSE(c.Find(CONNECTOR_NEXT)->Busy());
    CONNECTORS start;
    start.Add(CONNECTOR_NEXT, 0, 0);
    // This set holds only next, so BeginLine on the absent branch key returns 0.
    EXPECT_EQ(start.BeginLine(CONNECTOR_BRANCH), 0);
}

TEST(Connectors, LinkListsKeepOneCopyAndRemoveByIdOrAll) {
    CONNECTORS c = SensorAt(0, 0);
    c.AddLink(CONNECTOR_IN, 5);
    // Adding 5 twice keeps one entry. Removing an absent id changes nothing, and removing id 0
    // clears every link.
    c.AddLink(CONNECTOR_IN, 5);
    c.AddLink(CONNECTOR_IN, 6);
    EXPECT_EQ(c.Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{5, 6}));
    c.RemoveLink(CONNECTOR_IN, 7);
    EXPECT_EQ(c.Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{5, 6}));
    c.RemoveLink(CONNECTOR_IN, 5);
    EXPECT_EQ(c.Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{6}));
    c.AddLink(CONNECTOR_IN, 8);
    c.RemoveLink(CONNECTOR_IN, 0);
    EXPECT_TRUE(c.Find(CONNECTOR_IN)->Links().empty());
}

// An incoming connector can gather more lines than it keeps in place: the
// order and the removals must hold across the move to the heap and back.
TEST(Connectors, LinkListsKeepTheirOrderBeyondTheLinksKeptInPlace) {
    struct Step {
        int add; // the id added, or 0 to remove `remove`
        int remove;
        std::vector<ObjectId> expected;
    };
    const Step steps[] = {
        {1, 0, {1}},
        {2, 0, {1, 2}},
        {3, 0, {1, 2, 3}},
        {4, 0, {1, 2, 3, 4}},
        {0, 2, {1, 3, 4}},
        {0, 1, {3, 4}},
        {5, 0, {3, 4, 5}},
        {0, 5, {3, 4}},
        {0, 3, {4}},
        {6, 0, {4, 6}},
        {7, 0, {4, 6, 7}},
        {0, 9, {4, 6, 7}},
        {0, 7, {4, 6}},
        {0, 4, {6}},
        {0, 6, {}},
    };
    // The list reaches four ids, and the removals take its middle, front and back in turn.
    // FirstLink on incoming stays 0 at every step, while next's returns its link.
    CONNECTORS c = SensorAt(0, 0);
    for (const Step& step : steps) {
        if (step.add)
            c.AddLink(CONNECTOR_IN, step.add);
        else
            c.RemoveLink(CONNECTOR_IN, step.remove);
        const ICONNECTOR* in = c.Find(CONNECTOR_IN);
        EXPECT_EQ(in->Links(), step.expected) << "after " << step.add << "/" << step.remove;
        EXPECT_EQ(in->FirstLink(), 0) << "an incoming connector names no first link";
    }
    c.AddLink(CONNECTOR_NEXT, 9);
    EXPECT_EQ(c.Find(CONNECTOR_NEXT)->FirstLink(), 9);
}
