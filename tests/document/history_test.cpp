// The edit history on its own, and undo of every kind of step through the
// editor context.

#include <algorithm>

#include <gtest/gtest.h>

#include "EditorContextFixture.h"
#include "document/History.h"

namespace vok::testing::editing {
namespace {

// Wraps a list of records into one history step, so the History tests can push steps straight onto
// a bare CHistorys without going through the editor.
RECORDS Step(std::vector<RECORD> records) {
    RECORDS s;
    s.records = std::move(records);
    return s;
}

// The first step pushed is the one the eleventh push must evict, so its deleted ids are what the
// final purge list is checked against.
TEST(History, TenStepsAreKeptAndTheEleventhPushesOutTheOldestWithItsDeletions) {
    CHistorys h;
    // Oldest step: a deletion with an id repeated across records, plus a
    // creation whose ids must not be purged.
    EXPECT_TRUE(h.Push(Step({RECORD(RECORD::DELETED, {7, 3}), RECORD(RECORD::CREATED, {9}),
                             RECORD(RECORD::DELETED, {3, 5})}))
                    .empty());
    // Nine creation steps bring the count to ten. None of these pushes evicts anything, so each
    // returns an empty purge list.
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(h.Push(Step({RECORD(RECORD::CREATED, {100 + i})})).empty());
    EXPECT_EQ(h.Count(), 10u);

    // Pushing an eleventh step drops the oldest. The returned ids are that step's DELETED ids: 7,
    // 3 from the first record and 5 from the last, with the repeated 3 listed once and the created
    // 9 left out.
    const std::vector<ObjectId> purged = h.Push(Step({RECORD(RECORD::MOVED, {1})}));
    EXPECT_EQ(purged, (std::vector<ObjectId>{7, 3, 5}));
    // The count stays at ten after an eviction, so ten is the cap rather than a count that keeps
    // growing.
    EXPECT_EQ(h.Count(), 10u);
    ASSERT_NE(h.Newest(), nullptr);
    EXPECT_EQ(h.Newest()->records.front().type, RECORD::MOVED);
    // The next one out is a plain creation: nothing to purge.
    EXPECT_TRUE(h.Push(Step({})).empty());
}

// The two pops differ in what they return. PopNewest hands back the whole step for undo, while
// PopOldest hands back only the ids that step deleted. Both give no value on an empty history.
TEST(History, PopNewestAndPopOldestTakeFromTheirEnds) {
    CHistorys h;
    EXPECT_FALSE(h.PopNewest().has_value());
    EXPECT_FALSE(h.PopOldest().has_value());

    h.Push(Step({RECORD(RECORD::DELETED, {1, 1, 2})}));
    h.Push(Step({RECORD(RECORD::CREATED, {3})}));
    h.Push(Step({RECORD(RECORD::DELETED, {4})}));

    auto newest = h.PopNewest();
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->records.front().ids, (std::vector<ObjectId>{4}));
    auto oldest = h.PopOldest();
    ASSERT_TRUE(oldest.has_value());
    // The oldest step's ids {1, 1, 2} come back with the duplicate removed and in first-seen
    // order.
    EXPECT_EQ(*oldest, (std::vector<ObjectId>{1, 2}));
    oldest = h.PopOldest();
    ASSERT_TRUE(oldest.has_value());
    EXPECT_TRUE(oldest->empty()); // a creation step deletes nothing
    EXPECT_EQ(h.Count(), 0u);
}

// Pins the values a default-constructed record carries, so code that builds records field by field
// can rely on them.
TEST(History, RecordDefaultsMatchTheirMeaning) {
    RECORD r;
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, 0);
    EXPECT_EQ(r.codeA, 0u);
    EXPECT_EQ(r.codeB, 0xFFFFFFFFu);
    EXPECT_FALSE(r.settings.has_value());
}

using Undo = EditorContextTest;

// Eleven forward symbols are placed 96 units apart, one step each. Only ten steps fit, so the
// first placement can no longer be undone.
TEST_F(Undo, ElevenPlacementsKeepTenStepsAndUndoingAllLeavesTheFirst) {
    std::vector<ObjectId> placed;
    for (int i = 0; i < 11; ++i)
        placed.push_back(context.PlaceSymbol(KIND_FWD, 0, i * 96));
    EXPECT_EQ(context.History().Count(), 10u);

    // Undo returns 1 for each step it reverses and 0 once the history is empty.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(context.Undo(), 1);
    EXPECT_EQ(context.Undo(), 0);
    EXPECT_EQ(LiveIds(), (std::vector<ObjectId>{placed[0]}));
    EXPECT_EQ(chart().SymbolCount(), 1);
    // Removed symbols are gone for good, their ids back in the pool.
    EXPECT_EQ(chart().ObjectCount(), 1u);
    // Undoing a placement removes the symbol outright, so all ten undone ids are handed back to
    // the id pool.
    EXPECT_EQ(ids.ReleasedCount(), 10u);
}

// Deleting a start clears the forward symbol's address entry but leaves entry 0 naming the start.
TEST_F(Undo, DeletionOfAStartIsUndoneWithoutTouchingEntryZero) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 0, 0);
    const ObjectId fwd = context.PlaceSymbol(KIND_FWD, 0, 96);
    const int fwdAddress = *addresses.find(fwd);
    context.Select(start, true, 0, 0);
    context.Select(fwd, false, 0, 0);
    context.DeleteSelected();
    EXPECT_FALSE(chart().HasStart());
    EXPECT_EQ(addresses.Entry(0), static_cast<std::uint32_t>(start)); // entry 0 is never cleared
    EXPECT_EQ(addresses.Entry(fwdAddress), 0u);

    // Entry 0 now names some other id: undo must not write it back.
    addresses.SetEntry(0, 999);
    // Undo restores the forward symbol's address entry and the chart's start, but leaves entry 0
    // as it now stands.
    ASSERT_EQ(context.Undo(), 1);
    EXPECT_TRUE(chart().HasStart());
    EXPECT_TRUE(IsLive(fwd));
    EXPECT_EQ(addresses.Entry(0), 999u);
    EXPECT_EQ(addresses.Entry(fwdAddress), static_cast<std::uint32_t>(fwd));
    // The restored objects come back selected, in the order they were selected before the
    // deletion.
    EXPECT_EQ(chart().Selection(), (std::vector<ObjectId>{start, fwd}));
}

// A start deleted while another start took entry 0, which undo removed
// again: entry 0 is free when the deletion is undone, and the start claims
// it back, or the symbol count would be one low and let a 101st symbol in.
TEST_F(Undo, DeletedStartTakesEntryZeroBackWhenItIsFree) {
    // The first start is deleted, which leaves entry 0 free. The second start then claims entry 0.
    const ObjectId a = context.PlaceSymbol(KIND_START, 0, 0);
    context.Select(a, true, 0, 0);
    context.DeleteSelected();
    const ObjectId b = context.PlaceSymbol(KIND_START, 0, 96);
    ASSERT_EQ(addresses.Entry(0), static_cast<std::uint32_t>(b));

    ASSERT_EQ(context.Undo(), 1); // the second start's placement
    EXPECT_EQ(addresses.Entry(0), 0u);
    ASSERT_EQ(context.Undo(), 1); // the first start's deletion
    EXPECT_TRUE(IsLive(a));
    EXPECT_EQ(addresses.Entry(0), static_cast<std::uint32_t>(a));
    EXPECT_EQ(chart().SymbolCount(), 1);

    // The loop starts at 1 because the restored start already counts as a symbol. Stops are laid
    // out 19 to a row, so i = 20 lands at x = 96, y = 144.
    for (int i = 1; i < MAX_SYMBOLS; ++i)
        ASSERT_NE(chart().CreateSymbol(KIND_STOP, (i % 19) * 96, (i / 19) * 48 + 96), 0);
    // With the chart filled to MAX_SYMBOLS, the test expects SelectPaletteItem(2) to return 1.
    EXPECT_EQ(context.SelectPaletteItem(2), 1) << "a 101st symbol";
}

// Deleting the middle symbol of a three-symbol chain takes both lines touching it, which makes
// three deleted objects.
TEST_F(Undo, DeletedSymbolComesBackWithBothLinesRelinkedAndSelected) {
    const ObjectId a = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 96);
    const ObjectId c = context.PlaceSymbol(KIND_END, 96, 192);
    const ObjectId l1 = Link(a, CONNECTOR_NEXT, b);
    const ObjectId l2 = Link(b, CONNECTOR_NEXT, c);
    ASSERT_NE(l1, 0);
    ASSERT_NE(l2, 0);

    context.Select(b, true, 96, 96);
    const auto deleted = context.DeleteSelected();
    EXPECT_EQ(deleted.size(), 3u);
    EXPECT_FALSE(IsLive(l1));
    EXPECT_FALSE(IsLive(l2));
    EXPECT_TRUE(Links(a, CONNECTOR_NEXT).empty());
    EXPECT_TRUE(Links(c, CONNECTOR_IN).empty());

    // One undo restores the symbol and both lines, and reconnects each line at both ends.
    ASSERT_EQ(context.Undo(), 1);
    for (ObjectId id : {b, l1, l2})
        EXPECT_TRUE(IsLive(id)) << id;
    EXPECT_EQ(Links(a, CONNECTOR_NEXT), (std::vector<ObjectId>{b}));
    EXPECT_EQ(Links(b, CONNECTOR_IN), (std::vector<ObjectId>{a}));
    EXPECT_EQ(Links(b, CONNECTOR_NEXT), (std::vector<ObjectId>{c}));
    EXPECT_EQ(Links(c, CONNECTOR_IN), (std::vector<ObjectId>{b}));
    auto selection = chart().Selection();
    // Both lists are sorted because the test does not pin the order of the restored selection.
    std::sort(selection.begin(), selection.end());
    std::vector<ObjectId> expected{b, l1, l2};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selection, expected);
}

// Dragging b away breaks the line into it. The step records the move first and the line's deletion
// second, and undo must reverse both.
TEST_F(Undo, MoveThatBrokeLinesIsUndoneWithTheLines) {
    const ObjectId a = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 96);
    const ObjectId line = Link(a, CONNECTOR_NEXT, b);
    ASSERT_NE(line, 0);
    scroll.current = {3, 4};

    // The left edge goes from 96 to 96 + 240 = 336.
    ASSERT_EQ(Drag(b, 240, 48), 1);
    EXPECT_EQ(chart().FindObject(b)->Bounds().left, 336);
    EXPECT_FALSE(IsLive(line));
    EXPECT_TRUE(Links(a, CONNECTOR_NEXT).empty());
    ASSERT_NE(context.History().Newest(), nullptr);
    const RECORDS& step = *context.History().Newest();
    ASSERT_EQ(step.records.size(), 2u);
    EXPECT_EQ(step.records[0].type, RECORD::MOVED);
    EXPECT_EQ(step.records[0].dx, 240);
    EXPECT_EQ(step.records[0].dy, 48);
    EXPECT_EQ(step.records[1].type, RECORD::DELETED);
    EXPECT_EQ(step.records[1].ids, (std::vector<ObjectId>{line}));

    // The scroll position is changed before undo, so the test can tell the restored position {3,
    // 4} apart from the current one.
    scroll.current = {20, 30};
    ASSERT_EQ(context.Undo(), 1);
    // Bounds are back at the original 96..192 by 96..144, so undo applies the recorded dx and dy
    // in reverse.
    EXPECT_EQ(chart().FindObject(b)->Bounds(), (Rect{96, 96, 192, 144}));
    EXPECT_TRUE(IsLive(line));
    EXPECT_EQ(Links(a, CONNECTOR_NEXT), (std::vector<ObjectId>{b}));
    EXPECT_EQ(Links(b, CONNECTOR_IN), (std::vector<ObjectId>{a}));
    // The scroll position of the moment the move began comes back.
    EXPECT_EQ(scroll.restored, (std::vector<ScrollPosition>{{3, 4}}));
    EXPECT_EQ(chart().Selection(), (std::vector<ObjectId>{b}));
}

// A drag with zero offset and false as its last argument returns 0 and must push no step onto the
// history.
TEST_F(Undo, ClickWithoutMovingRecordsNothing) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    const std::size_t steps = context.History().Count();
    EXPECT_EQ(Drag(a, 0, 0, false), 0);
    EXPECT_EQ(context.History().Count(), steps);
}

TEST_F(Undo, DeletionPushedOutAsTheEleventhStepIsPurgedAndItsIdsReturnToThePool) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 0, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 0, 96);
    const ObjectId line = Link(a, CONNECTOR_NEXT, b);
    ASSERT_NE(line, 0);
    // Clearing the history here makes the deletion below the oldest step.
    context.ClearHistory(); // start counting from here
    ASSERT_EQ(context.History().Count(), 0u);

    context.Select(b, true, 0, 96); // deletes b and the line ending on it
    // The deletion takes b and the line ending on it, two objects.
    ASSERT_EQ(context.DeleteSelected().size(), 2u);
    for (int i = 0; i < 9; ++i)
        context.PlaceSymbol(KIND_STOP, 200, i * 96);
    // One deletion plus nine placements makes ten steps. The deleted b is kept in the chart so it
    // can still be undone.
    EXPECT_EQ(context.History().Count(), 10u);
    EXPECT_NE(chart().FindObject(b), nullptr); // still waiting for undo
    const std::size_t releasedBefore = ids.ReleasedCount();

    // This eleventh step evicts the deletion, so b and its line are purged from the chart and
    // their two ids are released.
    context.PlaceSymbol(KIND_STOP, 400, 0); // the eleventh step
    EXPECT_EQ(context.History().Count(), 10u);
    EXPECT_EQ(chart().FindObject(b), nullptr);
    EXPECT_EQ(chart().FindObject(line), nullptr);
    EXPECT_TRUE(IsLive(a));
    EXPECT_EQ(ids.ReleasedCount(), releasedBefore + 2);
    // Released ids are handed out again, oldest first.
    const ObjectId reused = context.PlaceSymbol(KIND_STOP, 400, 96);
    // Either id may come back, since the test does not pin the order in which the two were
    // released.
    EXPECT_TRUE(reused == b || reused == line) << reused;
}

// Each deleted object stays in the chart while its step can still be undone. That is why two
// objects remain counted until the history is cleared.
TEST_F(Undo, ClearingTheHistoryPurgesEveryDeletedObject) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 0, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 0, 96);
    context.Select(a, true, 0, 0);
    context.DeleteSelected();
    context.Select(b, true, 0, 96);
    context.DeleteSelected();
    EXPECT_EQ(chart().ObjectCount(), 2u);
    context.ClearHistory();
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(chart().ObjectCount(), 0u);
    EXPECT_EQ(ids.ReleasedCount(), 2u);
    // After clearing, nothing is left to undo.
    EXPECT_EQ(context.Undo(), 0);
}

// Copying two linked symbols and pasting them yields three new objects, two of them symbols, for
// four symbols in all.
TEST_F(Undo, UndoOfPasteRemovesThePastedObjects) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 192);
    const ObjectId line = Link(a, CONNECTOR_NEXT, b);
    chart().SelectAll();
    chart().CopySelection();
    const auto pasted = context.Paste();
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(chart().SymbolCount(), 4);

    // The scroll position is moved away before undo, so the reset to where the paste was made can
    // be seen.
    scroll.current = {5, 9};
    ASSERT_EQ(context.Undo(), 1);
    // Only the originals survive the undo, and each pasted id is gone from the chart.
    EXPECT_EQ(LiveIds(), (std::vector<ObjectId>{a, b, line}));
    EXPECT_EQ(chart().SymbolCount(), 2);
    for (ObjectId id : pasted)
        EXPECT_EQ(chart().FindObject(id), nullptr);
    EXPECT_EQ(scroll.current, (ScrollPosition{0, 0})) << "where the paste was made";
}

} // namespace
} // namespace vok::testing::editing
