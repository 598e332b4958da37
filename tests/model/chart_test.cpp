/*
 * Tests the chart's object manager through an Engine fixture that ties the chart to an id pool
 * (e.ids) and an address table (e.addresses). Symbols and lines get ids from the pool and symbols
 * take address-table entries. Deletion marks objects as deleted, restore brings them back, and
 * purge removes them for good. The tests follow that life cycle, starting with defaults and
 * address allocation and ending with the order in which Draw hands symbols, lines and the band to
 * a canvas. Every test builds its own Engine, so no state carries between them.
 */
#include <gtest/gtest.h>

#include "codegen/TNKProgramManager.h"
#include "model/SymbolPainter.h"
#include "support/Engine.h"
#include "support/RecordingCanvas.h"

using namespace vok;
using vok::testing::CanvasCall;
using vok::testing::Engine;
using vok::testing::RecordingCanvas;

namespace {
// find yields an optional-like result; a missing address becomes -1 so the tests can compare plain
// ints, even for ids that were never created.
int AddressOf(const Engine& e, ObjectId id) {
    return e.addresses.find(id).value_or(-1);
}
} // namespace

TEST(Chart, DefaultSettingsComeFromTheKindsTableAndNameTables) {
    Engine e;
    FLOW_SETTINGS fwd = e.chart.DefaultSettings(KIND_FWD);
    EXPECT_EQ(fwd.typeName, "op_fwd");
    EXPECT_EQ(fwd.typeIndex, 2);
    EXPECT_EQ(fwd.symbolName, "処理");
    EXPECT_EQ(fwd.symbolIndex, 1);
    ASSERT_EQ(fwd.funcObjects.size(), 1u);
    EXPECT_EQ(fwd.funcObjects[0], (FUNC_OBJECT{"op_fwd", 3, {0x04, 0x01, 0xF4}}));
    EXPECT_EQ(fwd.codeA, 1u);
    EXPECT_EQ(fwd.codeB, 0xF401FF41u);

    FLOW_SETTINGS loop = e.chart.DefaultSettings(KIND_LOOPBEGIN);
    EXPECT_EQ(loop.funcObjects[0], (FUNC_OBJECT{"loop_begin", 20, {0x02}}));
    EXPECT_EQ(loop.codeB, 0x0200FFD1u);
    EXPECT_EQ(loop.symbolName, "ループ端");

    // Kind order and name-table order differ for twists and backward turns.
    FLOW_SETTINGS brturn = e.chart.DefaultSettings(KIND_BRTURN);
    EXPECT_EQ(brturn.typeName, "op_brturn");
    EXPECT_EQ(brturn.typeIndex, 8);
    EXPECT_EQ(brturn.codeB, 0xF401FF4Bu);
    FLOW_SETTINGS rtwist = e.chart.DefaultSettings(KIND_RTWIST);
    EXPECT_EQ(rtwist.typeIndex, 6);
    EXPECT_EQ(rtwist.codeB, 0xF401FF45u);

    // A line is not a symbol, so its defaults are the empty settings.
    EXPECT_EQ(e.chart.DefaultSettings(KIND_LINE), FLOW_SETTINGS{});
}

TEST(Chart, CreateSymbolSelectsTheNewSymbolOnly) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
    // Creating b replaces a in the selection rather than adding to it.
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{b}));
    EXPECT_NE(a, b);
}

// Start takes entry 0 and end entry 1 whatever the creation order. The rest take the lowest free
// entry from 2 up, so m1, m2 and m3 get 2, 3 and 4 although end and start came in between.
TEST(Chart, AddressesGoStartZeroEndOneOthersLowestFreeFromTwo) {
    Engine e;
    ObjectId m1 = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId end = e.chart.CreateSymbol(KIND_END, 0, 96);
    ObjectId m2 = e.chart.CreateSymbol(KIND_STOP, 0, 192);
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 288);
    ObjectId m3 = e.chart.CreateSymbol(KIND_SENSOR, 0, 384);
    EXPECT_EQ(AddressOf(e, start), 0);
    EXPECT_EQ(AddressOf(e, end), 1);
    EXPECT_EQ(AddressOf(e, m1), 2);
    EXPECT_EQ(AddressOf(e, m2), 3);
    EXPECT_EQ(AddressOf(e, m3), 4);
    e.chart.Select(m2, true, 0, 0);
    e.chart.DeleteSelection();
    ObjectId m4 = e.chart.CreateSymbol(KIND_LOOPEND, 0, 480);
    EXPECT_EQ(AddressOf(e, m4), 3) << "the freed address is reused";
    // Five created, one deleted and one added leave five, so deleting an ordinary symbol lowers
    // the count, unlike the deleted start further on.
    EXPECT_EQ(e.chart.SymbolCount(), 5);
}

// Ordinary symbols use entries 2 to 250, which is 249 of them, so the 250th finds none. The call
// returns 0, adds no object, and the pool's next id stays 250.
TEST(Chart, TheTwoHundredFiftiethSymbolFindsNoAddress) {
    Engine e;
    for (int i = 0; i < 249; ++i)
        ASSERT_NE(e.chart.CreateSymbol(KIND_FWD, 0, 0), 0) << i;
    const auto before = e.chart.ObjectCount();
    const int nextId = 250;
    EXPECT_EQ(e.chart.CreateSymbol(KIND_FWD, 0, 0), 0);
    EXPECT_EQ(e.chart.ObjectCount(), before);
    EXPECT_EQ(e.chart.SymbolCount(), 249);
    EXPECT_EQ(e.ids.NewId(), nextId) << "the failed creation gave its id back";
    // Start and end still have their own entries.
    EXPECT_NE(e.chart.CreateSymbol(KIND_START, 0, 0), 0);
    EXPECT_NE(e.chart.CreateSymbol(KIND_END, 0, 0), 0);
    // 249 ordinary symbols plus a start and an end make 251.
    EXPECT_EQ(e.chart.SymbolCount(), 251);
}

// The lookups by id grow with the ids in use: the largest id, ids far apart
// and ids that come back after removal are all found, and nothing else is.
TEST(Chart, ObjectsAreFoundByAnyIdUpToTheLargest) {
    Engine e;
    const FLOW_SETTINGS fwd = e.chart.DefaultSettings(KIND_FWD);
    // CreateFromRecord keeps the record's id however large, while addresses still go by creation
    // order: ids 3, MAX_ID and 700 get entries 2, 3 and 4.
    ASSERT_EQ(e.chart.CreateFromRecord({3, KIND_FWD, 0, 0, fwd}), 3);
    ASSERT_EQ(e.chart.CreateFromRecord({UidGenerator::MAX_ID, KIND_FWD, 0, 96, fwd}),
              UidGenerator::MAX_ID);
    ASSERT_EQ(e.chart.CreateFromRecord({700, KIND_FWD, 0, 192, fwd}), 700);
    for (ObjectId id : {3, 700, int(UidGenerator::MAX_ID)}) {
        ASSERT_NE(e.Find(id), nullptr) << id;
        EXPECT_EQ(e.Find(id)->Id(), id);
    }
    EXPECT_EQ(AddressOf(e, 3), 2);
    EXPECT_EQ(AddressOf(e, UidGenerator::MAX_ID), 3);
    EXPECT_EQ(AddressOf(e, 700), 4);
    // Neighbours of the ids in use, 0, a negative id and ids far beyond them are all absent, both
    // as objects and in the address table.
    for (ObjectId id : {0, 4, 699, 701, 65534, 65536, 70000, -5}) {
        EXPECT_EQ(e.Find(id), nullptr) << id;
        EXPECT_EQ(AddressOf(e, id), -1) << id;
    }

    e.chart.RemoveObject(UidGenerator::MAX_ID);
    EXPECT_EQ(e.Find(UidGenerator::MAX_ID), nullptr);
    EXPECT_EQ(AddressOf(e, UidGenerator::MAX_ID), -1);
    // Removal freed entry 3, and the re-created object takes it back as the lowest free entry.
    EXPECT_EQ(e.chart.CreateFromRecord({UidGenerator::MAX_ID, KIND_FWD, 0, 96, fwd}),
              UidGenerator::MAX_ID);
    EXPECT_EQ(AddressOf(e, UidGenerator::MAX_ID), 3);

    // Clearing the address table drops every entry, so lookups through it fail even for live
    // objects.
    e.addresses.Clear();
    EXPECT_EQ(AddressOf(e, 700), -1);
    EXPECT_EQ(e.addresses.UsedCount(), 0);
}

TEST(Chart, KindsOutsideTheSymbolsCreateNothing) {
    Engine e;
    for (int kind : {-1, int(KIND_LINE), 15, 99}) {
        // Neither path accepts a kind outside the symbols: a negative kind, the line kind, 15 and
        // 99 all return 0 and leave no object and no address.
        EXPECT_EQ(e.chart.CreateSymbol(kind, 0, 0), 0);
        EXPECT_EQ(e.chart.CreateFromRecord({e.ids.NewId(), kind, 0, 0, {}}), 0);
    }
    EXPECT_EQ(e.chart.ObjectCount(), 0u);
    EXPECT_EQ(e.addresses.UsedCount(), 0);
}

TEST(Chart, DeletedStartKeepsEntryZeroUntilANewStartOverwritesIt) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.Select(start, true, 0, 0);
    DeleteResult r = e.chart.DeleteSelection();
    EXPECT_EQ(r.addresses, (std::vector<AddressPair>{{start, 0}}));
    EXPECT_EQ(e.addresses.Entry(0), static_cast<std::uint32_t>(start));
    EXPECT_EQ(e.chart.SymbolCount(), 1) << "the count does not drop";
    EXPECT_EQ(e.chart.HasStart(), 0) << "a deleted start does not count";
    ObjectId second = e.chart.CreateSymbol(KIND_START, 0, 96);
    EXPECT_EQ(e.addresses.Entry(0), static_cast<std::uint32_t>(second));
}

TEST(Chart, PurgingADeletedStartClearsEntryZeroSoItsIdCannotLandThere) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.Select(start, true, 0, 0);
    e.chart.DeleteSelection();
    // Purging removes the object for good and clears entry 0 as well.
    e.chart.PurgeObject(start);
    EXPECT_EQ(e.addresses.Entry(0), 0u);
    EXPECT_EQ(e.chart.SymbolCount(), 0);
    // The id comes back from the pool; the new symbol must get a real address.
    ObjectId reused = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    EXPECT_EQ(reused, start);
    // Had entry 0 kept the old id, the reused id would look like the start; instead it gets the
    // lowest free ordinary address, 2.
    EXPECT_EQ(AddressOf(e, reused), 2);
    ProgramImage image = BuildProgramImage(e.chart);
    EXPECT_EQ(image[0], 0x00);
    EXPECT_EQ(image[4], 0xFF) << "nothing at address 0";
    EXPECT_EQ(image[12], 0x41) << "the operation sits at address 2";
}

TEST(Chart, RemovingAStartClearsEntryZeroOnlyWhenItStillHoldsIt) {
    Engine e;
    ObjectId first = e.chart.CreateSymbol(KIND_START, 0, 0);
    e.chart.Select(first, true, 0, 0);
    e.chart.DeleteSelection();
    ObjectId second = e.chart.CreateSymbol(KIND_START, 0, 96);
    // Entry 0 now holds the second start, so purging the first must leave it alone. Only removing
    // the start that entry 0 names clears it.
    e.chart.PurgeObject(first);
    EXPECT_EQ(e.addresses.Entry(0), static_cast<std::uint32_t>(second));
    e.chart.RemoveObject(second);
    EXPECT_EQ(e.addresses.Entry(0), 0u);
}

TEST(Chart, LimitQueriesCountOnlyLiveObjects) {
    Engine e;
    for (int i = 0; i < 3; ++i)
        e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 96 * i);
    ObjectId end = e.chart.CreateSymbol(KIND_LOOPEND, 200, 0);
    ObjectId stop = e.chart.CreateSymbol(KIND_END, 300, 0);
    EXPECT_EQ(e.chart.CountLoopBegins(), 3);
    EXPECT_EQ(e.chart.CountLoopEnds(), 1);
    EXPECT_EQ(e.chart.HasEnd(), 1);
    e.chart.Select(end, true, 0, 0);
    e.chart.Select(stop, false, 0, 0);
    e.chart.DeleteSelection();
    EXPECT_EQ(e.chart.CountLoopEnds(), 0);
    EXPECT_EQ(e.chart.HasEnd(), 0);
    // HasStart is 0 because no start was ever created here.
    EXPECT_EQ(e.chart.HasStart(), 0);
}

TEST(Chart, DeletingASymbolDeletesItsLinesAndRestoreRelinksThem) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    ObjectId c = e.chart.CreateSymbol(KIND_END, 0, 192);
    ObjectId ab = e.Link(a, CONNECTOR_NEXT, b);
    ObjectId bc = e.Link(b, CONNECTOR_NEXT, c);
    ASSERT_NE(ab, 0);
    ASSERT_NE(bc, 0);
    e.chart.Select(b, true, 0, 0);
    DeleteResult r = e.chart.DeleteSelection();
    // The symbol comes first and then its lines, and only the symbol gives up an address.
    EXPECT_EQ(r.ids, (std::vector<ObjectId>{b, ab, bc}));
    EXPECT_EQ(r.addresses, (std::vector<AddressPair>{{b, 2}}));
    EXPECT_TRUE(e.Find(ab)->Deleted());
    EXPECT_TRUE(e.Find(bc)->Deleted());
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), 0);
    EXPECT_TRUE(e.Find(c)->Connectors().Find(CONNECTOR_IN)->Links().empty());
    EXPECT_TRUE(e.chart.Selection().empty());

    e.addresses.SetEntry(2, b); // what undo re-claims
    // Restoring relinks both neighbours and selects every restored id, the lines included.
    e.chart.RestoreObjects(r.ids);
    EXPECT_FALSE(e.Find(b)->Deleted());
    EXPECT_FALSE(e.Find(ab)->Deleted());
    EXPECT_FALSE(e.Find(bc)->Deleted());
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), b);
    EXPECT_EQ(e.Find(c)->Connectors().Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{b}));
    EXPECT_EQ(e.chart.Selection(), r.ids);
}

TEST(Chart, ValidateLinesDeletesLinesWhoseEndsNoLongerMeetTheirConnectors) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 0, 96);
    // The line runs from a's next connector over a bend at (48, 72) to b's in connector.
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b, {{48, 72}});
    EXPECT_TRUE(e.chart.ValidateLines().empty());
    e.Find(b)->MoveBy(24, 0);
    // Moving b 24 pixels to the right takes its connector off the line's end. Validation then
    // deletes the line, unlinks it from a and returns its id.
    EXPECT_EQ(e.chart.ValidateLines(), (std::vector<ObjectId>{line}));
    EXPECT_TRUE(e.Find(line)->Deleted());
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), 0);
    EXPECT_TRUE(e.chart.ValidateLines().empty()) << "a deleted line is not validated again";
}

TEST(Chart, ALineRecordWithoutBothEndsCreatesNothing) {
    Engine e;
    LINE_RECORD r;
    r.id = e.ids.NewId();
    r.info.startValid = 1;
    r.info.endValid = 0;
    // startValid alone is not enough: both ends must be valid. When creation fails, the id taken
    // for the record goes back to the pool.
    EXPECT_EQ(e.chart.CreateLineFromRecord(r), 0);
    EXPECT_EQ(e.chart.ObjectCount(), 0u);
    EXPECT_EQ(e.ids.NewId(), r.id) << "the id went back to the pool";
}

TEST(Chart, ExtentCoversLiveObjectsOnly) {
    Engine e;
    EXPECT_EQ(e.chart.GetExtent(), (Rect{0, 0, 0, 0}));
    e.chart.CreateSymbol(KIND_FWD, 240, 480);
    ObjectId far = e.chart.CreateSymbol(KIND_FWD, 960, 960);
    // The extent starts at (0, 0), not at the leftmost symbol. The symbol at (960, 960), 96 wide
    // and 48 high, gives a right edge of 1056 and a bottom of 1008.
    EXPECT_EQ(e.chart.GetExtent(), (Rect{0, 0, 1056, 1008}));
    e.chart.Select(far, true, 0, 0);
    e.chart.DeleteSelection();
    // With that symbol deleted, the first one sets the extent: 240 + 96 = 336 and 480 + 48 = 528.
    EXPECT_EQ(e.chart.GetExtent(), (Rect{0, 0, 336, 528}));
}

TEST(Chart, StackedSymbolsJoinTheirSharedConnectors) {
    Engine e;
    ObjectId upper = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    // The lower symbol's top at y = 48 meets the upper one's bottom, so the upper symbol's next
    // connector and the lower one's in connector share a point and are joined.
    ObjectId lower = e.chart.CreateSymbol(KIND_FWD, 0, 48);
    auto& up = e.Find(upper)->Connectors();
    auto& low = e.Find(lower)->Connectors();
    EXPECT_TRUE(up.Find(CONNECTOR_NEXT)->Joined());
    EXPECT_TRUE(low.Find(CONNECTOR_IN)->Joined());
    EXPECT_FALSE(up.Find(CONNECTOR_IN)->Joined());
    EXPECT_FALSE(low.Find(CONNECTOR_NEXT)->Joined());
    // Joined connectors are not hit: (48, 48) is that shared point, the middle of the upper
    // symbol's bottom edge.
    EXPECT_EQ(e.chart.HitConnectors(48, 48), HIT_RESULT{});
    // Deleting one frees the other again.
    e.chart.Select(lower, true, 0, 0);
    e.chart.DeleteSelection();
    EXPECT_FALSE(up.Find(CONNECTOR_NEXT)->Joined());
    EXPECT_EQ(e.chart.HitConnectors(48, 48), (HIT_RESULT{upper, HIT_NEXT}));
}

TEST(Chart, DeleteAllReportsEverythingIncludingAlreadyDeletedObjects) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    e.chart.Select(b, true, 0, 0);
    e.chart.DeleteSelection();
    DeleteResult r = e.chart.DeleteAll();
    // b and its line were deleted earlier but are still listed. b appears with address 0, its
    // entry having been freed by the first deletion, and only a gives up a real address.
    EXPECT_EQ(r.ids, (std::vector<ObjectId>{a, b, line}));
    EXPECT_EQ(r.addresses, (std::vector<AddressPair>{{a, 2}, {b, 0}}));
    EXPECT_EQ(e.addresses.UsedCount(), 0);
    // Purging each reported id empties the chart completely.
    for (ObjectId id : r.ids)
        e.chart.PurgeObject(id);
    EXPECT_EQ(e.chart.ObjectCount(), 0u);
}

TEST(Chart, MoveObjectsByReversesARecordedMoveAndSelectsThem) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 48, 48);
    // The offsets are undone, not applied: 48 - 24 = 24 on the left and 48 + 24 = 72 on top.
    e.chart.MoveObjectsBy({a}, 24, -24);
    EXPECT_EQ(e.Find(a)->Bounds().left, 24);
    EXPECT_EQ(e.Find(a)->Bounds().top, 72);
    EXPECT_EQ(e.chart.Selection(), (std::vector<ObjectId>{a}));
}

namespace {
// Leaves a text "S<id>" (or "H<id>" when highlighted) in the canvas so the
// order of symbols and lines shows in one call list.
struct OrderPainter : ISymbolPainter {
    void PaintSymbol(ICanvas& canvas, const IFLOWOBJECT& s, bool highlighted) override {
        canvas.DrawText(s.Bounds(), (highlighted ? "H" : "S") + std::to_string(s.Id()),
                        FontKind::Label, HAlign::Center, VAlign::Center, colors::Black);
    }
};

// Reduces the recorded calls to tokens: each text is kept, setting a 3-pixel pen marks where a
// line is drawn, and a rectangle stands for the selection band.
std::vector<std::string> Sequence(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const auto& c : canvas.calls) {
        if (c.op == CanvasCall::Op::Text)
            out.push_back(c.text);
        else if (c.op == CanvasCall::Op::SetPen && c.pen.width == 3)
            out.push_back("line");
        else if (c.op == CanvasCall::Op::Rectangle)
            out.push_back("band");
    }
    return out;
}
} // namespace

TEST(Chart, DrawsUnselectedSymbolsThenLinesThenTheSelectionThenTheBand) {
    Engine e;
    OrderPainter painter;
    e.chart.SetSymbolPainter(&painter);
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 0, 96);
    ObjectId c = e.chart.CreateSymbol(KIND_END, 0, 192);
    e.Link(a, CONNECTOR_NEXT, b);
    e.chart.Select(a, true, 0, 0);
    e.chart.StartBand(300, 300);
    e.chart.TrackBand(400, 350);
    auto S = [](ObjectId id) { return "S" + std::to_string(id); };
    auto H = [](ObjectId id) { return "H" + std::to_string(id); };

    RecordingCanvas canvas;
    // With the first argument on, a, which is selected, is painted last and highlighted, after the
    // unselected symbols and the line, and the band follows on top.
    e.chart.Draw(canvas, true, false, true);
    EXPECT_EQ(Sequence(canvas), (std::vector<std::string>{S(b), S(c), "line", H(a), "band"}));
    auto rects = canvas.Of(CanvasCall::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (Rect{300, 300, 400, 350}));
    // The band is an unfilled rectangle from the StartBand point to the TrackBand point, drawn
    // with a one-pixel dotted black pen.
    EXPECT_EQ(rects[0].pen, (Pen{1, colors::Black, PenStyle::Dotted}));
    EXPECT_FALSE(rects[0].brush.solid);
    // While editing, connector marks add polygons beside the line's arrow head.
    EXPECT_FALSE(canvas.Of(CanvasCall::Op::Polygon).size() == 1u)
        << "connector marks while editing";

    // Printing: nothing highlighted, no band, no connector marks.
    RecordingCanvas print;
    e.chart.Draw(print, false, false, true);
    EXPECT_EQ(Sequence(print), (std::vector<std::string>{S(b), S(c), "line", S(a)}));
    EXPECT_EQ(print.Of(CanvasCall::Op::Polygon).size(), 1u) << "only the arrow head";
}

TEST(Chart, DeletedObjectsAreNotDrawn) {
    Engine e;
    OrderPainter painter;
    e.chart.SetSymbolPainter(&painter);
    ObjectId a = e.chart.CreateSymbol(KIND_START, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_END, 0, 96);
    e.Link(a, CONNECTOR_NEXT, b);
    e.chart.Select(b, true, 0, 0);
    e.chart.DeleteSelection();
    RecordingCanvas canvas;
    // Deleting b also deleted the line, so only a is drawn.
    e.chart.Draw(canvas, false, false, false);
    EXPECT_EQ(Sequence(canvas), (std::vector<std::string>{"S" + std::to_string(a)}));
}
