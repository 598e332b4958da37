/*
 * Exercises copy and paste on the chart through the test Engine. CopySelection snapshots the
 * selected objects, and PasteClipboard makes copies with fresh ids, returning those ids with a
 * Notice. The tests check where the copies land, what their lines join and in which order the
 * rules refuse a paste. Every test builds its own Engine, creates symbols, selects them with
 * SelectOnly and copies before pasting. A refused paste returns its text in PasteResult.notice and
 * leaves the object count as it was.
 */
#include <gtest/gtest.h>

#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {
// Clears the selection first so exactly these ids are selected, in the given order; the tests read
// pasted ids back in the order they selected the originals.
void SelectOnly(Engine& e, std::vector<ObjectId> ids) {
    e.chart.ClearSelection();
    for (ObjectId id : ids)
        e.chart.Select(id, false, 0, 0);
}
} // namespace

TEST(Clipboard, PastingTwiceLandsBothCopiesOneCellFromTheOriginal) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 96, 96);
    SelectOnly(e, {a});
    e.chart.CopySelection();
    auto first = e.chart.PasteClipboard(false, 0, 0).ids;
    auto second = e.chart.PasteClipboard(false, 0, 0).ids;
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], a);
    EXPECT_NE(first[0], second[0]);
    // A FWD body is 96 by 48. A paste with no point shifts the copy by 24,24 from the copied
    // position, not from the previous paste, so both copies of the symbol at 96,96 sit at 120,120
    // to 216,168.
    EXPECT_EQ(e.Find(first[0])->Bounds(), (Rect{120, 120, 216, 168}));
    EXPECT_EQ(e.Find(second[0])->Bounds(), (Rect{120, 120, 216, 168}));
    // The selection holds the latest paste's ids, so each accepted paste replaces the selection.
    EXPECT_EQ(e.chart.Selection(), second);
    EXPECT_EQ(e.Find(first[0])->Settings(), e.Find(a)->Settings());
}

TEST(Clipboard, CopiesAreDeepAndOutliveTheOriginal) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 0);
    SelectOnly(e, {a});
    e.chart.CopySelection();
    // The code changes after the copy, then the original is deleted and purged. The pasted codeB
    // still equals the value from before the change, so the clipboard keeps its own copy.
    e.chart.SetObjectsCode({a}, {1, 0x0900FFD1u});
    e.chart.DeleteSelection();
    e.chart.PurgeObject(a);
    auto pasted = e.chart.PasteClipboard(false, 0, 0).ids;
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(e.Find(pasted[0])->Code().codeB, 0x0200FFD1u);
}

TEST(Clipboard, StartIsRefusedWhileTheChartHasOneAndAcceptedAfterItIsDeleted) {
    Engine e;
    ObjectId start = e.chart.CreateSymbol(KIND_START, 0, 0);
    SelectOnly(e, {start});
    e.chart.CopySelection();
    // The original start is still live, so pasting its copy is refused with the one-start text.
    const PasteResult refused = e.chart.PasteClipboard(false, 0, 0);
    EXPECT_TRUE(refused.ids.empty());
    EXPECT_EQ(refused.notice, (Notice{"貼り付けできません(開始は1つのフローチャートに1個です)",
                                      MessageIcon::None}));
    EXPECT_TRUE(e.chart.Selection().empty()) << "a refused paste leaves the selection empty";
    SelectOnly(e, {start});
    e.chart.DeleteSelection();
    auto pasted = e.chart.PasteClipboard(false, 0, 0).ids;
    ASSERT_EQ(pasted.size(), 1u);
    // With the original deleted the paste is accepted, and entry 0 of the address table now holds
    // the pasted start's id.
    EXPECT_EQ(e.addresses.Entry(0), static_cast<std::uint32_t>(pasted[0]));
}

TEST(Clipboard, RefusalsComeInTheirOrderWithTheirTexts) {
    struct Case {
        const char* name;
        int copyKind;
        int copies;
        std::function<void(Engine&)> prepare;
        std::string message;
    };
    // Cases follow the order the chart checks its rules, so a setup that breaks two rules shows
    // which check answers first.
    const std::vector<Case> cases = {
        {"nothing copied", -1, 0, [](Engine&) {}, "貼り付けるデータがありません"},
        {"symbol limit", KIND_START, 1,
         [](Engine& e) {
             // The 98 FWD symbols, the END and the copied START make 100 symbols. The start rule
             // is broken too, yet the symbol-limit text is expected, so the count is checked
             // before the start rule.
             for (int i = 0; i < 98; ++i)
                 e.chart.CreateSymbol(KIND_FWD, 0, 0);
             e.chart.CreateSymbol(KIND_END, 0, 0);
         },
         "貼り付けできません(使用可能な図記号は100個です)"},
        {"start before end", KIND_START, 1, [](Engine& e) { e.chart.CreateSymbol(KIND_END, 0, 0); },
         "貼り付けできません(開始は1つのフローチャートに1個です)"},
        {"end", KIND_END, 1, [](Engine&) {},
         "貼り付けできません(終了は1つのフローチャートに1個です)"},
        {"loop begins", KIND_LOOPBEGIN, 2,
         [](Engine& e) {
             // These 7 and the 2 copied make 9 loop begins, so pasting both copies would reach 11.
             for (int i = 0; i < 7; ++i)
                 e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 0);
         },
         "貼り付けできません(くり返しはフローチャートに10個以内です)"},
        {"loop ends", KIND_LOOPEND, 2,
         [](Engine& e) {
             // Same count for loop ends: 7 plus 2 copied is 9, and pasting two would make 11.
             for (int i = 0; i < 7; ++i)
                 e.chart.CreateSymbol(KIND_LOOPEND, 0, 0);
         },
         "貼り付けできません(もどるはフローチャートに10個以内です)"},
    };
    for (const auto& c : cases) {
        Engine e;
        std::vector<ObjectId> copied;
        for (int i = 0; i < c.copies; ++i)
            copied.push_back(e.chart.CreateSymbol(c.copyKind, 96 * i, 0));
        // Lines alone count as nothing to paste.
        if (c.copies == 0) {
            ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
            ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
            copied.push_back(e.Link(a, CONNECTOR_NEXT, b));
        }
        SelectOnly(e, copied);
        e.chart.CopySelection();
        c.prepare(e);
        // Counted after prepare so the check proves a refusal adds nothing, not even part of the
        // clipboard.
        const auto before = e.chart.ObjectCount();
        const PasteResult refused = e.chart.PasteClipboard(false, 0, 0);
        EXPECT_TRUE(refused.ids.empty()) << c.name;
        EXPECT_EQ(refused.notice, (Notice{c.message, MessageIcon::None})) << c.name;
        // The chart only hands the refusal back; showing it is the caller's.
        EXPECT_TRUE(e.prompts.messages.empty()) << c.name;
        EXPECT_EQ(e.chart.ObjectCount(), before) << c.name;
    }
}

TEST(Clipboard, NineLoopBeginsAcceptOneMoreAndRefuseTwo) {
    Engine e;
    std::vector<ObjectId> two{e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 0),
                              e.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 96)};
    for (int i = 0; i < 7; ++i)
        e.chart.CreateSymbol(KIND_LOOPBEGIN, 200, 96 * i);
    SelectOnly(e, two);
    e.chart.CopySelection();
    // Two copies on top of nine would make 11, so nothing is pasted. One copy makes exactly 10 and
    // is accepted, so 10 itself is allowed.
    EXPECT_TRUE(e.chart.PasteClipboard(false, 0, 0).ids.empty());
    SelectOnly(e, {two[0]});
    e.chart.CopySelection();
    EXPECT_EQ(e.chart.PasteClipboard(false, 0, 0).ids.size(), 1u);
    EXPECT_EQ(e.chart.CountLoopBegins(), 10);
}

TEST(Clipboard, PastedLinesJoinThePastedSymbolsNotTheOriginals) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b, {{48, 72}});
    SelectOnly(e, {a, b, line});
    e.chart.CopySelection();
    // Ids come back in selection order: the two symbols, then the line.
    auto pasted = e.chart.PasteClipboard(false, 0, 0).ids;
    ASSERT_EQ(pasted.size(), 3u);
    auto pa = e.Find(pasted[0]);
    auto pb = e.Find(pasted[1]);
    auto pl = e.Find(pasted[2]);
    ASSERT_TRUE(pl->IsLine());
    EXPECT_FALSE(pl->Deleted());
    EXPECT_EQ(pl->LineInfo().startId, pa->Id());
    EXPECT_EQ(pl->LineInfo().endId, pb->Id());
    // The bend point 48,72 moves by the same 24,24 offset as the symbols, to 72,96.
    EXPECT_EQ(pl->LineInfo().points, (std::vector<Point>{{72, 96}}));
    EXPECT_EQ(pa->Connectors().FirstLink(CONNECTOR_NEXT), pb->Id());
    // The originals keep only their own link: a's next still names b, and b's incoming list holds
    // just a.
    EXPECT_EQ(e.Find(a)->Connectors().FirstLink(CONNECTOR_NEXT), b);
    EXPECT_EQ(e.Find(b)->Connectors().Find(CONNECTOR_IN)->Links(), (std::vector<ObjectId>{a}));
}

TEST(Clipboard, ALineCopiedWithOnlyOneOfItsSymbolsIsDropped) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    SelectOnly(e, {a, line});
    e.chart.CopySelection();
    const auto before = e.chart.ObjectCount();
    auto pasted = e.chart.PasteClipboard(false, 0, 0).ids;
    // The line's other end, b, was not copied, so only a's copy is pasted and the count rises by
    // one.
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(e.chart.ObjectCount(), before + 1);
    // The dropped line's fresh id went back to the pool and is handed out next.
    EXPECT_EQ(e.ids.NewId(), pasted[0] + 1);
}

TEST(Clipboard, PastingNearTheRightEdgeIsPushedBackIntoTheSheet) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 1824, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 1704, 96);
    SelectOnly(e, {a, b});
    e.chart.CopySelection();
    // a's right edge is at the sheet's 1920, so the usual +24 would put it at 1944. The whole
    // block is pulled back by that 24, so a ends at 1920 and b keeps its left of 1704, while the
    // vertical +24 still applies.
    auto pasted = e.chart.PasteClipboard(false, 0, 0).ids;
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(e.Find(pasted[0])->Bounds().right, 1920);
    EXPECT_EQ(e.Find(pasted[1])->Bounds().left, 1704);
    EXPECT_EQ(e.Find(pasted[0])->Bounds().top, 24);
}

TEST(Clipboard, PasteAtAPointPutsTheBlocksTopLeftThere) {
    Engine e;
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 240, 240);
    ObjectId b = e.chart.CreateSymbol(KIND_FWD, 480, 336);
    SelectOnly(e, {a, b});
    e.chart.CopySelection();
    // The block's top-left is a's corner at 240,240. Pasting at 48,72 shifts everything by
    // -192,-168, so b moves from 480,336 to 288,168, and the selection spans 48,72 to 384,216.
    auto pasted = e.chart.PasteClipboard(true, 48, 72).ids;
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(e.Find(pasted[0])->Bounds().left, 48);
    EXPECT_EQ(e.Find(pasted[0])->Bounds().top, 72);
    EXPECT_EQ(e.Find(pasted[1])->Bounds().left, 288);
    EXPECT_EQ(e.chart.SelectionBounds(), (Rect{48, 72, 384, 216}));
}

TEST(Clipboard, OnlyLinesCountAsAnEmptyClipboard) {
    Engine e;
    EXPECT_TRUE(e.chart.IsClipboardEmpty());
    ObjectId a = e.chart.CreateSymbol(KIND_FWD, 0, 0);
    ObjectId b = e.chart.CreateSymbol(KIND_BACK, 0, 96);
    ObjectId line = e.Link(a, CONNECTOR_NEXT, b);
    SelectOnly(e, {line});
    e.chart.CopySelection();
    // A clipboard holding only a line reports empty, matching the nothing-to-paste refusal.
    EXPECT_TRUE(e.chart.IsClipboardEmpty());
    SelectOnly(e, {a});
    e.chart.CopySelection();
    EXPECT_FALSE(e.chart.IsClipboardEmpty());
}
