// The editor context: document state and title, the palette checks, the
// recorded edits with their undo, and the four file commands, driven through
// scripted prompts the way the work area drives them.

#include <algorithm>
#include <cerrno>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "EditorContextFixture.h"
#include "document/ChartFile.h"
#include "document/DisplayPath.h"
#include "editor/ViewState.h"
#include "model/StandaloneChart.h"

namespace vok::testing::editing {
namespace {

// NewChart and OpenChart ask this question before they discard a dirty chart. Tests compare
// prompts.questions against it to see that it was asked once, or not at all on a clean chart.
const std::string kQuestion = "未保存のデータは破棄します。よろしいですか。";
// Both the save dialog and the open dialog are given this filter.
const std::string kFilter = "フローチャート ファイル (*.xml)|*.xml||";

// --- document state and title ------------------------------------------------------

TEST(DocumentPath, SplitsIntoFolderWithSeparatorAndFileName) {
    // Each case gives a path and the folder and file name it must split into. The folder keeps its
    // trailing slash, so folder plus file gives the path back.
    struct Case {
        std::string path, folder, file;
    } cases[] = {
        {"/home/pupil/charts/a.xml", "/home/pupil/charts/", "a.xml"},
        {"/a.xml", "/", "a.xml"},
        {"a.xml", "", "a.xml"},
        {"dir/", "dir/", ""},
        {"/tmp/ファイル.xml", "/tmp/", "ファイル.xml"},
    };
    for (const auto& c : cases) {
        // Both start out non-empty, so a case that expects an empty folder or name proves
        // SplitDocumentPath overwrote the value rather than leaving it.
        std::string folder = "x", file = "y";
        SplitDocumentPath(c.path, folder, file);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(file, c.file) << c.path;
    }
}

// A path as one line, as the file tools show a name with control
// characters in it.
TEST(DisplayPath, ShowsControlCharactersAndBrokenUtf8AsEscapes) {
    // Named control characters become C escapes. Other control bytes, and bytes that do not form
    // valid UTF-8, become three octal digits each, so ESC (0x1B) becomes \033. Valid multibyte
    // characters pass through, except U+0085, which is escaped byte by byte.
    struct Case {
        std::string path, shown;
    } cases[] = {
        {"/home/pupil/a.xml", "/home/pupil/a.xml"},
        {"/tmp/ファイル 1.xml", "/tmp/ファイル 1.xml"},
        {"a\nb.xml", "a\\nb.xml"},
        {"a\r\n\t\a\b\f\v.xml", "a\\r\\n\\t\\a\\b\\f\\v.xml"},
        {std::string("a\x1B\x7F", 3) + ".xml", "a\\033\\177.xml"},
        {"C:\\pupil\\a.xml", "C:\\pupil\\a.xml"},    // a backslash stays as it is
        {"\xE3\x81.xml", "\\343\\201.xml"},          // a character cut short
        {"\xFF\xC0\xAF.xml", "\\377\\300\\257.xml"}, // never UTF-8; an overlong "/"
        {"\xC2\x85.xml", "\\302\\205.xml"},          // U+0085, a line break of its own
        {"\xF0\x9F\x98\x80.xml", "\xF0\x9F\x98\x80.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayPath(c.path), c.shown) << c.path;
}

using EditorContext = EditorContextTest;

// A new context is untitled and clean, with no folder or name. Its machine data is not loaded and
// its snapshot starts with 0xFF. The first placement makes it dirty, and the title gains a
// trailing star.
TEST_F(EditorContext, StartsUntitledAndCleanAndMarksThePlacementInTheTitle) {
    EXPECT_EQ(window.Current(), kUntitledTitle);
    EXPECT_EQ(context.Untitled(), 1);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(context.Folder(), "");
    EXPECT_EQ(context.FileName(), "");
    EXPECT_EQ(context.MachineData().Loaded(), 0);
    EXPECT_EQ(context.MachineData().Snapshot()[0], 0xFF);

    ASSERT_NE(context.PlaceSymbol(KIND_FWD, 96, 96), 0);
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(window.Current(), kUntitledTitle + "*");
}

// Both refusals return 0 and leave the history, the dirty flag and the title as they were.
TEST_F(EditorContext, PlacementThatFailsRecordsNothingAndStaysClean) {
    EXPECT_EQ(context.PlaceSymbol(14, 0, 0), 0); // a line is not a symbol
    EXPECT_EQ(context.PlaceSymbol(99, 0, 0), 0);
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(window.Current(), kUntitledTitle);
}

// IsSelected returns the selection's size for a selected object and 0 otherwise, so with a and b
// selected both answer 2. The second Select, passed false, adds b and keeps a.
TEST_F(EditorContext, IsSelectedAnswersTheSelectionSize) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 0, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 0, 96);
    const ObjectId c = context.PlaceSymbol(KIND_FWD, 0, 192);
    context.Select(a, true, 0, 0);
    context.Select(b, false, 0, 0);
    EXPECT_EQ(context.IsSelected(a), 2);
    EXPECT_EQ(context.IsSelected(b), 2);
    EXPECT_EQ(context.IsSelected(c), 0);
    context.ClearSelection();
    EXPECT_EQ(context.IsSelected(a), 0);
}

// --- palette checks --------------------------------------------------------------------

TEST_F(EditorContext, PaletteChoiceChecksTheLimitsOfEachKind) {
    // One start and one end, plus nine loop begins and nine loop ends, each kind one below the
    // limit of ten named in the messages below.
    context.PlaceSymbol(KIND_START, 0, 0);
    context.PlaceSymbol(KIND_END, 0, 96);
    for (int i = 0; i < 9; ++i) {
        context.PlaceSymbol(KIND_LOOPBEGIN, 200, i * 96);
        context.PlaceSymbol(KIND_LOOPEND, 400, i * 96);
    }
    // result is what SelectPaletteItem returns: 0 when allowed, 2 when refused by the one-start or
    // one-end rule, 3 by the loop limit, and 1 by the symbol limit in a later test. Each refusal
    // shows one message.
    struct Case {
        int index;
        int result;
        std::string message; // empty: none shown
    };
    // Index 0 is the start and 1 the end, both refused because one of each exists. Indexes 2 and
    // 11 are allowed. Loop begin (12) and loop end (13) are still allowed while nine of each
    // exist.
    const Case nineLoops[] = {
        {0, 2, "開始は1つのフローチャートに1個です"},
        {1, 2, "終了は1つのフローチャートに1個です"},
        {2, 0, ""},
        {11, 0, ""},
        {12, 0, ""},
        {13, 0, ""},
    };
    for (const auto& c : nineLoops) {
        // Cleared for each case, so the messages checked are that case's own.
        prompts.messages.clear();
        EXPECT_EQ(context.SelectPaletteItem(c.index), c.result) << c.index;
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.messages.empty()) << c.index;
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u) << c.index;
            EXPECT_EQ(prompts.messages[0].text, c.message);
        }
    }

    // A tenth loop begin and loop end reach the limit, so indexes 12 and 13 now return 3, each
    // with its message, in that order.
    context.PlaceSymbol(KIND_LOOPBEGIN, 600, 0);
    context.PlaceSymbol(KIND_LOOPEND, 600, 96);
    prompts.messages.clear();
    EXPECT_EQ(context.SelectPaletteItem(12), 3);
    EXPECT_EQ(context.SelectPaletteItem(13), 3);
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{"くり返しはフローチャートに10個以内です",
                                        "もどるはフローチャートに10個以内です"}));

    prompts.messages.clear();
    // An index of -1 returns 0 and shows nothing.
    EXPECT_EQ(context.SelectPaletteItem(-1), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorContext, PaletteChoiceAcceptsANewStartOnceTheOldOneIsDeleted) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 0, 0);
    // While the start is live, index 0 returns 2.
    EXPECT_EQ(context.SelectPaletteItem(0), 2);
    context.Select(start, true, 0, 0);
    context.DeleteSelected();
    // Entry 0 still holds the deleted start, but it is no live start.
    prompts.messages.clear();
    EXPECT_EQ(context.SelectPaletteItem(0), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(EditorContext, SymbolLimitIsCheckedBeforeTheKind) {
    // The start plus 98 stops, made on the chart directly and laid out 19 to a row. SymbolCount is
    // then 99, still under the limit, so index 2 returns 0.
    context.PlaceSymbol(KIND_START, 0, 0);
    for (int i = 1; i < 99; ++i)
        ASSERT_NE(chart().CreateSymbol(KIND_STOP, (i % 19) * 96, (i / 19) * 48 + 96), 0);
    ASSERT_EQ(chart().SymbolCount(), 99);
    EXPECT_EQ(context.SelectPaletteItem(2), 0);

    // The hundredth symbol reaches the limit. Every index now returns 1, even 0, which would
    // otherwise return 2 because a start exists, so the symbol limit is checked first. Each call
    // shows a message, and the first is the limit's.
    ASSERT_NE(chart().CreateSymbol(KIND_STOP, 0, 2000), 0);
    prompts.messages.clear();
    for (int index : {0, 1, 2, 12, 13}) {
        EXPECT_EQ(context.SelectPaletteItem(index), 1) << index;
    }
    ASSERT_EQ(prompts.messages.size(), 5u);
    EXPECT_EQ(prompts.messages[0].text, "使用可能な図記号は100個です");
}

// --- recorded edits and their undo -------------------------------------------------------

// One edit of a session: what is on the chart before, the edit itself, and
// what it must have changed.
struct EditCase {
    // setUp builds the chart before the document is saved, edit must make exactly one recorded
    // step, and checkEdited checks what that step did. EditSession is declared inside the function
    // types and defined below.
    const char* name;
    std::function<void(struct EditSession&)> setUp;
    std::function<void(struct EditSession&)> edit;
    std::function<void(struct EditSession&)> checkEdited;
};

// A ContextSession with room for the ids of a three-symbol chain, so a case's lambdas can share
// them across setUp, edit and the checks.
struct EditSession : ContextSession {
    ObjectId start = 0, fwd = 0, end = 0, line1 = 0, line2 = 0;

    // Start above fwd above end, 96 apart, joined by two next lines whose ids go into line1 and
    // line2.
    void ThreeLinked() {
        start = context.PlaceSymbol(KIND_START, 96, 0);
        fwd = context.PlaceSymbol(KIND_FWD, 96, 96);
        end = context.PlaceSymbol(KIND_END, 96, 192);
        line1 = Link(start, CONNECTOR_NEXT, fwd);
        line2 = Link(fwd, CONNECTOR_NEXT, end);
    }
};

TEST(EditorContextSession, EveryEditMarksTheDocumentAndUndoPutsTheChartBack) {
    const std::vector<EditCase> cases = {
        {"place", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) { t.context.PlaceSymbol(KIND_SENSOR, 480, 96); },
         [](EditSession& t) { EXPECT_EQ(t.chart().SymbolCount(), 4); }},
        {"link",
         [](EditSession& t) {
             t.start = t.context.PlaceSymbol(KIND_START, 96, 0);
             t.fwd = t.context.PlaceSymbol(KIND_FWD, 96, 96);
         },
         [](EditSession& t) {
             // One bend point at 144, 72 between start and fwd.
             t.line1 = t.Link(t.start, CONNECTOR_NEXT, t.fwd, {{144, 72}});
         },
         [](EditSession& t) {
             EXPECT_NE(t.line1, 0);
             EXPECT_EQ(t.Links(t.start, CONNECTOR_NEXT), (std::vector<ObjectId>{t.fwd}));
         }},
        {"move", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) { EXPECT_EQ(t.Drag(t.fwd, 480, 0), 1); },
         [](EditSession& t) {
             // Only fwd moves, 480 to the right, from left 96 to 576. Its lines no longer reach it
             // and stop being live.
             EXPECT_EQ(t.chart().FindObject(t.fwd)->Bounds().left, 576);
             EXPECT_FALSE(t.IsLive(t.line1));
             EXPECT_FALSE(t.IsLive(t.line2));
         }},
        {"move all", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) {
             // Everything is selected, and the press on fwd at 96, 96 keeps the whole selection.
             // Moving to 336, 120 shifts it by 240, 24, so end's top goes from 192 to 216. Since
             // both ends of each line moved, the lines stay live.
             t.chart().SelectAll();
             t.context.Select(t.fwd, false, 96, 96);
             t.context.StartMove();
             t.chart().MoveSelectionTo(96 + 240, 96 + 24);
             EXPECT_EQ(t.context.CompleteMove(), 1);
         },
         [](EditSession& t) {
             EXPECT_EQ(t.chart().FindObject(t.end)->Bounds().top, 216);
             EXPECT_TRUE(t.IsLive(t.line1));
             EXPECT_TRUE(t.IsLive(t.line2));
         }},
        {"delete", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) {
             t.context.Select(t.fwd, true, 96, 96);
             // Deleting fwd takes its two lines with it, so DeleteSelected returns three ids and
             // only start and end stay live.
             EXPECT_EQ(t.context.DeleteSelected().size(), 3u);
         },
         [](EditSession& t) {
             EXPECT_EQ(t.LiveIds(), (std::vector<ObjectId>{t.start, t.end}));
         }},
        {"cut", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) {
             // Copy then delete makes a cut. The copy records nothing, so the delete is the one
             // step, and the clipboard stays full afterwards.
             t.context.Select(t.fwd, true, 96, 96);
             t.context.Select(t.end, false, 96, 192);
             t.chart().CopySelection();
             t.context.DeleteSelected();
         },
         [](EditSession& t) {
             EXPECT_EQ(t.LiveIds(), (std::vector<ObjectId>{t.start}));
             EXPECT_FALSE(t.chart().IsClipboardEmpty());
         }},
        {"paste",
         [](EditSession& t) {
             t.ThreeLinked();
             t.context.Select(t.fwd, true, 96, 96);
             t.chart().CopySelection();
         },
         [](EditSession& t) { EXPECT_EQ(t.context.Paste().size(), 1u); },
         [](EditSession& t) {
             // Paste without a point puts the copy 24 to the right of the original, at left 96 +
             // 24 = 120, and leaves only the copy selected.
             EXPECT_EQ(t.chart().SymbolCount(), 4);
             const auto sel = t.chart().Selection();
             ASSERT_EQ(sel.size(), 1u);
             EXPECT_EQ(t.chart().FindObject(sel[0])->Bounds().left, 120);
         }},
        {"paste at point",
         [](EditSession& t) {
             // All five objects are copied and then deleted, and the history is cleared so the
             // paste below is the only step.
             t.ThreeLinked();
             t.chart().SelectAll();
             t.chart().CopySelection();
             t.chart().SelectAll();
             t.context.DeleteSelected();
             t.context.ClearHistory(); // the chart is empty now
         },
         [](EditSession& t) {
             // The five objects come back with the selection's top-left at 480, 480, the start
             // included, since the chart holds no start any more.
             EXPECT_EQ(t.context.Paste(Point{480, 480}).size(), 5u);
         },
         [](EditSession& t) {
             EXPECT_TRUE(t.chart().HasStart());
             EXPECT_EQ(t.chart().SelectionBounds().left, 480);
             EXPECT_EQ(t.chart().SelectionBounds().top, 480);
         }},
        {"change settings", [](EditSession& t) { t.ThreeLinked(); },
         [](EditSession& t) {
             // OperationChoice's first field picks the operation; 1 gives the typeName op_back.
             t.dialogs.operationAnswers.push_back(OperationChoice{1, 2, "2.5"});
             EXPECT_EQ(t.context.ChangeSettings(t.fwd), 1);
         },
         [](EditSession& t) {
             EXPECT_EQ(t.chart().FindObject(t.fwd)->Settings().typeName, "op_back");
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession t;
        TempDir dir;
        ASSERT_TRUE(dir.Ok());
        c.setUp(t);
        // Start from a saved, clean document with nothing to undo.
        t.prompts.saveChoices.push_back(dir.File("session.xml"));
        ASSERT_EQ(t.context.SaveChartAs(REPORT_HEADER{}), 1);
        // After the save the title is kBase followed by the full path.
        const std::string savedTitle = kBase + dir.File("session.xml");
        ASSERT_EQ(t.window.Current(), savedTitle);
        ASSERT_EQ(t.context.History().Count(), 0u);
        // The snapshot and log are taken after the save, so any change the edit makes, and the
        // absence of log lines, is measured from there.
        const auto before = t.Snap();
        const auto logBefore = t.LogLines();

        c.edit(t);
        c.checkEdited(t);
        EXPECT_NE(t.Snap(), before);
        EXPECT_EQ(t.context.History().Count(), 1u);
        EXPECT_EQ(t.context.Dirty(), 1);
        EXPECT_EQ(t.window.Current(), savedTitle + "*");
        EXPECT_EQ(t.LogLines(), logBefore); // edits write nothing to the log

        // Undo returns 1 for the step it takes back, and the snapshot must equal the one from
        // before the edit.
        EXPECT_EQ(t.context.Undo(), 1);
        EXPECT_EQ(t.Snap(), before);
        EXPECT_EQ(t.context.History().Count(), 0u);
        // Undo leaves the document as changed as it was.
        EXPECT_EQ(t.context.Dirty(), 1);
        EXPECT_EQ(t.window.Current(), savedTitle + "*");
        // With the history empty, a second Undo returns 0.
        EXPECT_EQ(t.context.Undo(), 0);
    }
}

// a is placed and the history cleared, so any call below that recorded a step would show in the
// count.
TEST_F(EditorContext, EditsThatChangeNothingRecordNothing) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    context.ClearHistory();
    context.ClearSelection();
    EXPECT_TRUE(context.DeleteSelected().empty()); // nothing selected
    // Paste with an empty clipboard returns nothing and shows its message, the only message in
    // this test.
    EXPECT_TRUE(context.Paste().empty());          // nothing copied
    EXPECT_EQ(prompts.MessageTexts(), (std::vector<std::string>{"貼り付けるデータがありません"}));
    EXPECT_EQ(context.ChangeSettings(a), 0); // cancelled
    // An id that names no object also returns 0.
    EXPECT_EQ(context.ChangeSettings(999), 0);
    EXPECT_EQ(context.History().Count(), 0u);
}

// --- nothing shown while the chart's lock is held ----------------------------------------

// The doubles that every context test uses catch a prompt or a dialog shown
// by a thread that holds the chart's lock, and only then.
TEST_F(EditorContext, DoublesFailWhenCalledUnderTheChartLock) {
    // Runs a call with this thread's failures intercepted and returns how many it raised, so a
    // failure expected from a double does not fail the test itself.
    auto failuresOf = [](const std::function<void()>& call) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            call();
        }
        return failures.size();
    };
    const std::vector<std::function<void()>> calls = {
        [&] { prompts.MessageBox("x", MessageIcon::None); },
        [&] { prompts.AskYesNo("x"); },
        [&] { prompts.ChooseOpenFile({}); },
        [&] { prompts.ChooseSaveFile({}); },
        [&] { prompts.MessageBoxCaptioned("y", "x", MessageIcon::None); },
        [&] { dialogs.EditOperation({}); },
        [&] { dialogs.EditSensor(0); },
        [&] { dialogs.EditLoopBegin("2"); },
        [&] { dialogs.ShowNoSettings(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(failuresOf(calls[i]), 0) << i;
        {
            // The lock is taken twice on this thread, so it must let its holder lock it again.
            // Each call made under it must raise exactly one failure.
            std::lock_guard outer(context.Chart().Lock());
            std::lock_guard inner(context.Chart().Lock());
            EXPECT_EQ(failuresOf(calls[i]), 1) << i;
        }
        EXPECT_EQ(failuresOf(calls[i]), 0) << i << " once released";
    }
    // callsUnderLock counts prompt calls made under the lock: five prompts, each called under it
    // once in the loop.
    EXPECT_EQ(prompts.callsUnderLock, 5); // the five prompts, each once

    // Held by another thread, the lock does not count against this one.
    std::promise<void> held, done;
    // Another thread takes the lock and keeps it until done is set. held makes this thread wait
    // until that lock is taken.
    std::thread other([&] {
        std::lock_guard g(context.Chart().Lock());
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    // The lock is held, but not by this thread, so a prompt shown now raises no failure.
    EXPECT_FALSE(context.Chart().Lock().HeldByThisThread());
    EXPECT_EQ(failuresOf(calls[0]), 0);
    done.set_value();
    other.join();
}

TEST_F(EditorContext, TenthBendPointShowsItsMessageAndKeepsTheLineGoing) {
    // The line begins at 48, 48 on the start, and each bend point up to MAX_BEND_POINTS is
    // accepted without a message.
    const ObjectId start = context.PlaceSymbol(KIND_START, 0, 0);
    context.Chart().BeginLine(CONNECTOR_NEXT, start, 48, 48);
    for (int i = 0; i < MAX_BEND_POINTS; ++i)
        ASSERT_EQ(context.AddLinePoint(48 + 24 * i, 96), 1);
    EXPECT_TRUE(prompts.messages.empty());
    // One point past the limit returns 0 and shows its message with no icon, but the line stays in
    // progress.
    EXPECT_EQ(context.AddLinePoint(300, 300), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(
        prompts.messages[0],
        (ScriptedPrompts::Shown{"ラインの途中ポイントが最大数を超えました。", MessageIcon::None, {}}));
    EXPECT_TRUE(context.Chart().IsDrawingLine());
    // The next AddLinePoint returns 1, so the refusal did not end the line.
    EXPECT_EQ(context.AddLinePoint(300, 300), 1);
}

TEST_F(EditorContext, PasteRefusalsAreShownInTheirOrder) {
    const ObjectId start = context.PlaceSymbol(KIND_START, 0, 0);
    const ObjectId end = context.PlaceSymbol(KIND_END, 0, 96);
    // Start and end are copied while both are on the chart, so each paste is refused for a kind
    // that would be doubled.
    chart().SelectAll();
    chart().CopySelection();
    EXPECT_TRUE(context.Paste().empty());
    context.Select(start, true, 0, 0);
    context.DeleteSelected();
    // Once the start is deleted it no longer blocks the paste, and the end refuses it instead.
    EXPECT_TRUE(context.Paste().empty());
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{"貼り付けできません(開始は1つのフローチャートに1個です)",
                                        "貼り付けできません(終了は1つのフローチャートに1個です)"}));
    context.Select(end, true, 0, 96);
    context.DeleteSelected();
    // With neither on the chart, the paste brings both symbols back, returning two ids, and shows
    // no further message.
    EXPECT_EQ(context.Paste().size(), 2u);
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// --- new --------------------------------------------------------------------------------

TEST_F(EditorContext, NewOnACleanChartAsksNothing) {
    // A clean chart is replaced at once: NewChart returns 1 and no question is asked.
    EXPECT_EQ(context.NewChart(), 1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(window.Current(), kUntitledTitle);
}

TEST_F(EditorContext, NewOnADirtyChartAnsweredNoKeepsEverything) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    // The scripted false refuses the question. NewChart returns 0, and the chart, its history, the
    // dirty flag and the title are kept.
    prompts.answers.push_back(false);
    EXPECT_EQ(context.NewChart(), 0);
    EXPECT_EQ(prompts.questions, (std::vector<std::string>{kQuestion}));
    EXPECT_TRUE(IsLive(a));
    EXPECT_EQ(context.History().Count(), 1u);
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(window.Current(), kUntitledTitle + "*");
}

TEST_F(EditorContext, NewAnsweredYesEmptiesTheChartForGood) {
    const ObjectId a = context.PlaceSymbol(KIND_START, 96, 0);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 96);
    // Deleting b deletes the line too, and the deleted objects stay in the history.
    Link(a, CONNECTOR_NEXT, b);
    context.Select(b, true, 96, 96);
    context.DeleteSelected(); // waiting in the history
    prompts.answers.push_back(true);
    EXPECT_EQ(context.NewChart(), 1);
    // After yes, the objects are removed from the chart rather than left deleted: ObjectCount is 0
    // and three ids are released, for a, b and the line. The document is untitled and clean with
    // nothing to undo.
    EXPECT_EQ(chart().ObjectCount(), 0u);
    EXPECT_EQ(chart().SymbolCount(), 0); // a purged start leaves entry 0 too
    EXPECT_EQ(ids.ReleasedCount(), 3u);
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(context.Untitled(), 1);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(window.Current(), kUntitledTitle);
    EXPECT_EQ(context.Undo(), 0);
}

TEST_F(EditorContext, NewAfterOnlyADeletionAsksBeforeDiscardingIt) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    prompts.saveChoices.push_back(dir.File("a.xml"));
    // The save makes the document clean, and the deletion after it makes it dirty again, so
    // NewChart asks even though nothing was added.
    ASSERT_EQ(context.SaveChart(REPORT_HEADER{}), 1);
    context.Select(a, true, 96, 96);
    context.DeleteSelected();
    EXPECT_EQ(context.Dirty(), 1);
    prompts.answers.push_back(false);
    EXPECT_EQ(context.NewChart(), 0);
    EXPECT_EQ(prompts.questions.size(), 1u);
    // After the no, the deletion is still in the history and Undo brings a back.
    EXPECT_EQ(context.Undo(), 1);
    EXPECT_TRUE(IsLive(a));
}

// --- save ---------------------------------------------------------------------------------

TEST_F(EditorContext, SaveOfAnUntitledChartAsksForAFileAndCancelChangesNothing) {
    // No save path is queued, so the dialog comes back cancelled and SaveChart returns 0. The
    // dialog got the xml extension, no initial name and the filter. Nothing changes, and the log
    // holds only its start-up line.
    context.PlaceSymbol(KIND_FWD, 96, 96);
    EXPECT_EQ(context.SaveChart(REPORT_HEADER{}), 0);
    ASSERT_EQ(prompts.saveDialogs.size(), 1u);
    EXPECT_EQ(prompts.saveDialogs[0].defaultExtension, "xml");
    EXPECT_EQ(prompts.saveDialogs[0].initialName, "");
    EXPECT_EQ(prompts.saveDialogs[0].filter, kFilter);
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(context.Untitled(), 1);
    EXPECT_EQ(context.History().Count(), 1u);
    EXPECT_EQ(window.Current(), kUntitledTitle + "*");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"起動しました"}));
}

TEST_F(EditorContext, SaveAsNamesTheDocumentAndTheNextSaveWritesThereWithoutAsking) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.File("a.xml");
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    // The report header is written into the file, and name is set so it can be found in the text.
    REPORT_HEADER report;
    report.name = "たろう";
    prompts.saveChoices.push_back(path);
    // SaveChartAs names the document: folder with a trailing slash, file name, and title kBase
    // plus the path. The history is cleared, so the save leaves nothing to undo.
    EXPECT_EQ(context.SaveChartAs(report), 1);
    EXPECT_EQ(context.Untitled(), 0);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(context.Folder(), dir.Path() + "/");
    EXPECT_EQ(context.FileName(), "a.xml");
    EXPECT_EQ(window.Current(), kBase + path);
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(context.Undo(), 0);
    EXPECT_EQ(LastLogLine(), "ファイル(" + path + ")に全ての作成領域を保存しました");
    const std::string first = ReadWholeFile(path);
    EXPECT_NE(first.find("たろう"), std::string::npos);
    EXPECT_NE(first.find("op_fwd"), std::string::npos);

    // Choice 8 gives op_stop and makes the document dirty again, so the second save writes
    // something new.
    dialogs.operationAnswers.push_back(OperationChoice{8, 0, "1"});
    ASSERT_EQ(context.ChangeSettings(a), 1);
    EXPECT_EQ(window.Current(), kBase + path + "*");
    // SaveChart on a titled document writes to its path without asking. The log then holds the
    // start-up line and two save lines.
    EXPECT_EQ(context.SaveChart(report), 1);
    EXPECT_EQ(prompts.saveDialogs.size(), 1u); // no second dialog
    EXPECT_EQ(window.Current(), kBase + path);
    const std::string second = ReadWholeFile(path);
    EXPECT_NE(second.find("op_stop"), std::string::npos);
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_EQ(LastLogLine(), "ファイル(" + path + ")に全ての作成領域を保存しました");
}

TEST_F(EditorContext, SaveAsAlwaysAsksAndCancelKeepsTheOldName) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    prompts.saveChoices.push_back(dir.File("a.xml"));
    ASSERT_EQ(context.SaveChartAs(REPORT_HEADER{}), 1);
    context.PlaceSymbol(KIND_FWD, 96, 96);

    // SaveChartAs opens the dialog whether or not the document is titled. With no path queued it
    // is cancelled and returns 0, keeping the name, dirty flag and history.
    EXPECT_EQ(context.SaveChartAs(REPORT_HEADER{}), 0); // cancelled
    EXPECT_EQ(prompts.saveDialogs.size(), 2u);
    EXPECT_EQ(context.FileName(), "a.xml");
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(context.History().Count(), 1u);

    prompts.saveChoices.push_back(dir.File("b.xml"));
    // The new name replaces the old one in the file name and title, and the file is written.
    EXPECT_EQ(context.SaveChartAs(REPORT_HEADER{}), 1);
    EXPECT_EQ(context.FileName(), "b.xml");
    EXPECT_EQ(window.Current(), kBase + dir.File("b.xml"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("b.xml")));
}

// Fails as rename does on error, by setting errno to ENOSPC and returning -1. As the rename member
// of the file operations, it lets write and fsync run and fails only the rename.
int FailingRename(const char*, const char*) {
    errno = ENOSPC;
    return -1;
}

TEST_F(EditorContext, FailedSaveKeepsTheDocumentDirtyAndTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string path = dir.File("a.xml");
    context.PlaceSymbol(KIND_FWD, 96, 96);
    prompts.saveChoices.push_back(path);
    ASSERT_EQ(context.SaveChart(REPORT_HEADER{}), 1);
    const std::string saved = ReadWholeFile(path);
    const auto logAfterSave = LogLines();

    context.PlaceSymbol(KIND_STOP, 96, 192);
    // The system's operations with only rename swapped. They are set on the context, so later
    // saves use them until they are set back.
    AtomicFileOps failing = SystemFileOps();
    failing.rename = &FailingRename;
    context.SetFileOps(failing);
    prompts.messages.clear();

    // The failed save returns 0 and shows the writer's error, with text starting "Error: " and the
    // Error icon. The document stays dirty with its history and starred title, no log line is
    // added, and the old file is unchanged.
    EXPECT_EQ(context.SaveChart(REPORT_HEADER{}), 0);
    ASSERT_EQ(prompts.messages.size(), 1u); // the writer's error
    EXPECT_EQ(prompts.messages[0].text.rfind("Error: ", 0), 0u) << prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(context.History().Count(), 1u);
    EXPECT_EQ(window.Current(), kBase + path + "*");
    EXPECT_EQ(LogLines(), logAfterSave);
    EXPECT_EQ(ReadWholeFile(path), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left beside it

    // Save as to a new name fails the same way and keeps the old name.
    prompts.saveChoices.push_back(dir.File("b.xml"));
    // Save as to b.xml hits the same rename failure: the name stays a.xml and b.xml is not
    // created.
    EXPECT_EQ(context.SaveChartAs(REPORT_HEADER{}), 0);
    EXPECT_EQ(context.FileName(), "a.xml");
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.xml")));

    // Once writing works again the work is saved.
    context.SetFileOps(SystemFileOps());
    // With the system's operations back, SaveChart writes the file and the document becomes clean.
    EXPECT_EQ(context.SaveChart(REPORT_HEADER{}), 1);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_NE(ReadWholeFile(path), saved);
}

TEST_F(EditorContext, FailedSaveOfAnUntitledChartLeavesItUntitled) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    context.PlaceSymbol(KIND_FWD, 96, 96);
    // The chosen path lies in a folder that does not exist, so the write fails. The document stays
    // untitled, unnamed and dirty, and nothing is logged.
    prompts.saveChoices.push_back(dir.File("missing-folder/a.xml"));
    EXPECT_EQ(context.SaveChart(REPORT_HEADER{}), 0);
    EXPECT_EQ(context.Untitled(), 1);
    EXPECT_EQ(context.FileName(), "");
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(window.Current(), kUntitledTitle + "*");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"起動しました"}));
}

// --- open ----------------------------------------------------------------------------------

class OpenChartTest : public EditorContextTest {
protected:
    // A separate writer session builds start, fwd and end, draws one line from the start's next
    // anchor to fwd's in anchor, and saves with a title and school in the report header. Each test
    // opens this file.
    void SetUp() override {
        ASSERT_TRUE(dir.Ok());
        path = dir.File("chart.xml");
        // Written by a session of its own, so the context under test starts fresh.
        ContextSession writer;
        const ObjectId s = writer.context.PlaceSymbol(KIND_START, 96, 0);
        const ObjectId f = writer.context.PlaceSymbol(KIND_FWD, 96, 96);
        writer.context.PlaceSymbol(KIND_END, 96, 192);
        // BeginLine at the start's next anchor and CompleteLine at fwd's in anchor draw the line.
        // CompleteLine returns the line's id, or 0 on failure.
        auto a = writer.context.Chart().FindObject(s)->Connectors().Find(CONNECTOR_NEXT)->Anchor();
        auto b = writer.context.Chart().FindObject(f)->Connectors().Find(CONNECTOR_IN)->Anchor();
        writer.context.Chart().BeginLine(CONNECTOR_NEXT, s, a.x, a.y);
        ASSERT_NE(writer.context.CompleteLine(f, b.x, b.y), 0);
        stored.title = "はじめてのフローチャート";
        stored.school = "第一小学校";
        writer.prompts.saveChoices.push_back(path);
        ASSERT_EQ(writer.context.SaveChart(stored), 1);
    }

    TempDir dir;
    std::string path;
    REPORT_HEADER stored;
};

TEST_F(OpenChartTest, OpensTheChosenFileAsACleanTitledDocument) {
    // The sensor makes the chart dirty, so opening asks the question first, and the yes answer is
    // queued ahead of it.
    context.PlaceSymbol(KIND_SENSOR, 480, 480); // to be discarded
    prompts.answers.push_back(true);
    prompts.openChoices.push_back(path);
    REPORT_HEADER report;
    EXPECT_EQ(context.OpenChart(report), 1);
    EXPECT_EQ(prompts.questions, (std::vector<std::string>{kQuestion}));
    // The open dialog gets the same extension and filter as save, but *.xml as its initial name.
    ASSERT_EQ(prompts.openDialogs.size(), 1u);
    EXPECT_EQ(prompts.openDialogs[0].defaultExtension, "xml");
    EXPECT_EQ(prompts.openDialogs[0].initialName, "*.xml");
    EXPECT_EQ(prompts.openDialogs[0].filter, kFilter);

    // The report read from the file equals the saved header. Three symbols and the line are live
    // with no loop begins, the document is clean and titled with nothing to undo, and one log line
    // names the file.
    EXPECT_EQ(report, stored);
    EXPECT_EQ(chart().SymbolCount(), 3);
    EXPECT_EQ(LiveIds().size(), 4u); // three symbols and the line
    EXPECT_EQ(chart().CountLoopBegins(), 0);
    EXPECT_EQ(context.Untitled(), 0);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(context.Folder(), dir.Path() + "/");
    EXPECT_EQ(context.FileName(), "chart.xml");
    EXPECT_EQ(window.Current(), kBase + path);
    EXPECT_EQ(LastLogLine(), "ファイル(" + path + ")から全ての作成領域を読み込みました");
    EXPECT_EQ(context.Undo(), 0);
}

TEST_F(OpenChartTest, AFileNameWithALineBreakIsShownOnOneLine) {
    // A copy of the saved file under a name containing a newline and a tab.
    const std::string odd = dir.File("a\nb\tc.xml");
    std::filesystem::copy_file(path, odd);
    prompts.openChoices.push_back(odd);
    REPORT_HEADER report;
    ASSERT_EQ(context.OpenChart(report), 1);
    // The title and the log show the name escaped as DisplayPath gives it, with \n and \t written
    // as two characters each.
    const std::string shown = dir.Path() + "/a\\nb\\tc.xml";
    EXPECT_EQ(window.Current(), kBase + shown);
    EXPECT_EQ(LastLogLine(), "ファイル(" + shown + ")から全ての作成領域を読み込みました");
    // The document keeps the file's real name: saving writes to that file.
    EXPECT_EQ(context.FileName(), "a\nb\tc.xml");
    context.PlaceSymbol(KIND_FWD, 480, 480);
    // Saving after the edit writes to the real name and logs the escaped name, and reading that
    // file back finds four symbols.
    ASSERT_EQ(context.SaveChart(report), 1);
    EXPECT_EQ(LastLogLine(), "ファイル(" + shown + ")に全ての作成領域を保存しました");
    EXPECT_EQ(window.Current(), kBase + shown);
    REPORT_HEADER again;
    StandaloneChart reread;
    ASSERT_TRUE(ReadChartFile(reread.chart, odd, again));
    EXPECT_EQ(reread.chart.SymbolCount(), 4);
}

TEST_F(OpenChartTest, DirtyChartAnsweredNoOrCancelledDialogKeepsEverything) {
    const ObjectId a = context.PlaceSymbol(KIND_SENSOR, 480, 480);
    const auto before = Snap();
    REPORT_HEADER report;

    // After the no, OpenChart returns 0 before any dialog opens.
    prompts.answers.push_back(false);
    EXPECT_EQ(context.OpenChart(report), 0);
    EXPECT_TRUE(prompts.openDialogs.empty());

    prompts.answers.push_back(true); // then the dialog is cancelled
    // After the yes, no path is queued, so the open dialog is cancelled and OpenChart returns 0.
    EXPECT_EQ(context.OpenChart(report), 0);
    EXPECT_EQ(prompts.openDialogs.size(), 1u);

    // Neither attempt touched the chart, the history, the dirty flag, the title, the report or the
    // log.
    EXPECT_EQ(Snap(), before);
    EXPECT_TRUE(IsLive(a));
    EXPECT_EQ(context.History().Count(), 1u);
    EXPECT_EQ(context.Dirty(), 1);
    EXPECT_EQ(window.Current(), kUntitledTitle + "*");
    EXPECT_EQ(report, REPORT_HEADER{});
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"起動しました"}));
}

TEST_F(OpenChartTest, RejectedFileLeavesAnEmptyUntitledCleanChartAndAnEmptyReport) {
    // First a good file, so the rejected one has something to throw away.
    prompts.openChoices.push_back(path);
    REPORT_HEADER report;
    ASSERT_EQ(context.OpenChart(report), 1);
    ASSERT_EQ(context.Untitled(), 0);

    const std::string bad = dir.File("bad.xml");
    // A well-formed file whose only symbol is an op_fwd under fobj id 3; the reader refuses it, as
    // the messages below show.
    WriteWholeFile(bad, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vkx>"
                        "<report title=\"t\"><user school=\"s\" grade=\"1\" class=\"2\" "
                        "number=\"3\" name=\"n\"/><comment>c</comment></report>"
                        "<chart chartId=\"0\" chartArea=\"80,112\">"
                        "<fobj id=\"3\" symbol=\"端子\"><name>op_fwd</name>"
                        "<qevaobj name=\"op_fwd\" argo=\"4\">0x04,0x01,0xF4</qevaobj>"
                        "<position>4,4</position></fobj></chart></vkx>\n");
    prompts.messages.clear();
    prompts.openChoices.push_back(bad);
    // A rejected file still makes OpenChart return 1. The earlier chart is thrown away, and the
    // context is left empty, untitled and clean with a reset report.
    EXPECT_EQ(context.OpenChart(report), 1);
    EXPECT_EQ(report, REPORT_HEADER{});
    EXPECT_EQ(chart().ObjectCount(), 0u);
    EXPECT_EQ(context.Untitled(), 1);
    EXPECT_EQ(context.Dirty(), 0);
    EXPECT_EQ(context.FileName(), "");
    EXPECT_EQ(context.History().Count(), 0u);
    EXPECT_EQ(window.Current(), kUntitledTitle);
    // Two messages appear: the chart problem with no icon, then the abort. The log holds the same
    // problem line just before the abort line that names the file.
    EXPECT_EQ(
        prompts.MessageTexts(),
        (std::vector<std::string>{FormatChartProblem(0, 3), "ファイルの読み込みを中止しました"}));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
    const std::vector<std::string> log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], FormatChartProblem(0, 3));
    EXPECT_EQ(LastLogLine(), "ファイル(" + bad + ")の読み込みを中止しました");

    // A file that is not there at all goes the same way.
    prompts.messages.clear();
    // The report is set to stale to show that a missing file resets it too.
    report.title = "stale";
    prompts.openChoices.push_back(dir.File("missing.xml"));
    EXPECT_EQ(context.OpenChart(report), 1);
    EXPECT_EQ(report, REPORT_HEADER{});
    // A missing file is reported as a syntax error with the Error icon, followed by the same abort
    // message and log line.
    EXPECT_EQ(prompts.MessageTexts(),
              (std::vector<std::string>{"正常に読み込めません(構文エラー)",
                                        "ファイルの読み込みを中止しました"}));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(LastLogLine(), "ファイル(" + dir.File("missing.xml") + ")の読み込みを中止しました");
}

TEST_F(OpenChartTest, SaveAndReopenKeepTheSameChart) {
    prompts.openChoices.push_back(path);
    REPORT_HEADER report;
    ASSERT_EQ(context.OpenChart(report), 1);
    const auto opened = Snap();
    const std::string text = ReadWholeFile(path);
    // Saving the opened chart unchanged writes the same bytes as the file it came from.
    ASSERT_EQ(context.SaveChart(report), 1);
    EXPECT_EQ(ReadWholeFile(path), text);

    prompts.openChoices.push_back(path);
    ASSERT_EQ(context.OpenChart(report), 1);
    // Reopening gives the same entries and the same counts of symbols and lines.
    EXPECT_EQ(Snap().entries, opened.entries);
    EXPECT_EQ(Snap().symbols.size(), opened.symbols.size());
    EXPECT_EQ(Snap().lines.size(), opened.lines.size());
}

// --- change notifications --------------------------------------------------------------------

class ContextNotifications : public EditorContextTest {
protected:
    ContextNotifications() {
        observer.watched = &context.Chart().Lock();
        context.AddObserver(&observer);
        // A new observer hears the document's state at once.
        EXPECT_EQ(observer.events, (Events{"document"}));
        EXPECT_EQ(observer.states.back().title, kUntitledTitle);
        // Cleared so each test sees only the events of its own calls.
        observer.Clear();
    }
    using Events = std::vector<std::string>;
    RecordingObserver observer;
};

// The work area's gestures, copying and selecting all go through the context
// as well, so whoever follows the chart hears of them.
TEST_F(ContextNotifications, GesturesCopyingAndSelectingAllAreTold) {
    // Two symbols, a above b, both inside the band drawn later from 0, 0 to 480, 480.
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 192);
    // Tests whether an event was told at all, for calls whose full list of events is not fixed
    // here.
    auto heard = [&](const char* what) {
        return std::find(observer.events.begin(), observer.events.end(), what) !=
               observer.events.end();
    };

    observer.Clear();
    // SelectAll tells only of the selection, and the first copy only of the clipboard.
    context.SelectAll();
    EXPECT_EQ(observer.events, (Events{"selection"}));
    observer.Clear();
    context.CopySelection();
    EXPECT_EQ(observer.events, (Events{"clipboard"}));
    observer.Clear();
    context.CopySelection(); // the clipboard was full already
    EXPECT_TRUE(observer.events.empty());

    // The press is 10 right of and below a's placement point. Moving to 154, 106 shifts the
    // selection 48 right and tells of a chart change, and CompleteMove records the step and tells
    // of the history.
    context.Select(a, true, 96 + 10, 96 + 10);
    context.StartMove();
    observer.Clear();
    context.MoveSelectionTo(96 + 58, 96 + 10);
    EXPECT_TRUE(heard("chart"));
    observer.Clear();
    EXPECT_EQ(context.CompleteMove(), 1);
    EXPECT_TRUE(heard("history"));

    observer.Clear();
    // The band takes in both symbols, and only the selection is told.
    context.StartBand(0, 0);
    context.TrackBand(24 * 20, 24 * 20);
    context.FinishBand();
    EXPECT_TRUE(heard("selection"));
    EXPECT_FALSE(heard("chart")); // the band is the gesture's
    EXPECT_EQ(chart().Selection().size(), 2u);

    const Point from = chart().FindObject(b)->Connectors().Find(CONNECTOR_NEXT)->Anchor();
    observer.Clear();
    // The line starts at b's next anchor.
    context.BeginLine(CONNECTOR_NEXT, b, from.x, from.y);
    EXPECT_TRUE(heard("selection")); // a line begun clears the selection
    // The line in progress is the gesture's, not yet the chart's: nobody is
    // told of a change of the chart while it is drawn or taken back.
    observer.Clear();
    context.TrackLine(from.x + 48, from.y + 48);
    ASSERT_EQ(context.AddLinePoint(from.x + 48, from.y + 48), 1);
    EXPECT_FALSE(heard("chart"));
    observer.Clear();
    context.StepBackLine();
    EXPECT_FALSE(heard("chart"));
}

TEST_F(ContextNotifications, EachEditTellsWhatItChanged) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    // The first placement makes the document dirty, so the document state is told once, with the
    // starred title, and the history depth is 1.
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "document", "history"}));
    ASSERT_EQ(observer.states.size(), 1u);
    EXPECT_EQ(observer.states[0].title, kUntitledTitle + "*");
    EXPECT_EQ(observer.states[0].dirty, 1);
    EXPECT_EQ(observer.states[0].untitled, 1);
    EXPECT_EQ(observer.depths, (std::vector<std::size_t>{1}));

    observer.Clear();
    const ObjectId b = context.PlaceSymbol(KIND_FWD, 96, 192); // already dirty
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "history"}));

    observer.Clear();
    ASSERT_NE(Link(a, CONNECTOR_NEXT, b), 0);
    // The line begun (the selection cleared), then the completed line, the
    // chart's change, with its step.
    EXPECT_EQ(observer.events, (Events{"selection", "chart", "history"}));

    observer.Clear();
    dialogs.operationAnswers.push_back(OperationChoice{1, 2, "2"});
    ASSERT_EQ(context.ChangeSettings(a), 1);
    EXPECT_EQ(observer.events, (Events{"chart", "history"}));

    observer.Clear();
    context.Select(a, true, 96, 96);
    EXPECT_EQ(observer.events, (Events{"selection"}));
    observer.Clear();
    context.DeleteSelected();
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "history"}));

    observer.Clear();
    // Five steps were recorded: two placements, the line, the settings change and the delete.
    // Undoing one leaves depth 4.
    ASSERT_EQ(context.Undo(), 1);
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "history"}));
    EXPECT_EQ(observer.depths, (std::vector<std::size_t>{4}));
}

TEST_F(ContextNotifications, EditsThatChangeNothingTellNothing) {
    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    context.Select(a, true, 96, 96);
    observer.Clear();

    // Press and release on the selected symbol: no move, nothing recorded.
    EXPECT_EQ(Drag(a, 0, 0, false), 0);
    EXPECT_TRUE(observer.events.empty()) << observer.events.front();

    // Each of these returns 0 or changes nothing, and none tells anything.
    EXPECT_EQ(context.ChangeSettings(a), 0);  // cancelled
    EXPECT_EQ(context.AddLinePoint(0, 0), 0); // no line in progress
    EXPECT_EQ(context.SelectPaletteItem(2), 0);
    context.Select(a, false, 100, 100); // already selected
    EXPECT_TRUE(observer.events.empty()) << observer.events.front();

    // History and selection are emptied first, so Undo, DeleteSelected and ClearSelection below
    // find nothing to change.
    context.ClearHistory();
    context.ClearSelection();
    observer.Clear();
    EXPECT_EQ(context.Undo(), 0);
    EXPECT_TRUE(context.DeleteSelected().empty());
    context.ClearSelection();
    EXPECT_EQ(context.PlaceSymbol(99, 0, 0), 0); // no such kind
    EXPECT_TRUE(observer.events.empty()) << observer.events.front();
}

TEST_F(ContextNotifications, FileCommandsTellTheDocumentStateAndTheirLogLine) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    context.PlaceSymbol(KIND_START, 0, 0);
    observer.Clear();

    prompts.saveChoices.push_back(dir.File("a.xml"));
    // Save as tells of the document, of the history (cleared to depth 0), and of one log line
    // naming the file.
    ASSERT_EQ(context.SaveChartAs(REPORT_HEADER{}), 1);
    EXPECT_EQ(observer.events, (Events{"document", "history", "log"}));
    ASSERT_EQ(observer.states.size(), 1u);
    EXPECT_EQ(observer.states[0].title, kBase + dir.File("a.xml"));
    EXPECT_EQ(observer.states[0].dirty, 0);
    EXPECT_EQ(observer.states[0].untitled, 0);
    EXPECT_EQ(observer.depths, (std::vector<std::size_t>{0}));
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"ファイル(" + dir.File("a.xml") +
                                                        ")に全ての作成領域を保存しました"}));

    observer.Clear();
    // NewChart tells of the chart, the selection and the document, with the title back to
    // untitled.
    ASSERT_EQ(context.NewChart(), 1);
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "document"}));
    EXPECT_EQ(observer.states.back().title, kUntitledTitle);

    observer.Clear();
    prompts.openChoices.push_back(dir.File("a.xml"));
    REPORT_HEADER report;
    // Opening tells of the same three, plus one log line.
    ASSERT_EQ(context.OpenChart(report), 1);
    EXPECT_EQ(observer.events, (Events{"chart", "selection", "document", "log"}));
    EXPECT_EQ(observer.lines.size(), 1u);

    // A line written outside an operation is told at once.
    observer.Clear();
    // Outside an operation, a log line is told as soon as it is added.
    context.Log().AddLine("線引きモードを開始");
    EXPECT_EQ(observer.events, (Events{"log"}));
    EXPECT_EQ(observer.lines, (std::vector<std::string>{"線引きモードを開始"}));
}

// Observers hear every change after the operation, with the chart's lock
// free, so they may call back into the context and even stop listening.
TEST_F(ContextNotifications, ObserversMayCallBackAndLeave) {
    // Removes itself on its first chart change and records the selection's size as seen from
    // inside the call.
    struct CallingBack : IContextObserver {
        CEditorContext* context = nullptr;
        int selectionSize = -1;
        int told = 0;
        void OnChartChanged() override {
            ++told;
            selectionSize = static_cast<int>(context->Chart().Selection().size());
            context->RemoveObserver(this);
        }
    } callingBack;
    callingBack.context = &context;
    context.AddObserver(&callingBack);
    // Added twice, it is still told once per change.
    context.AddObserver(&callingBack); // once is enough

    const ObjectId a = context.PlaceSymbol(KIND_FWD, 96, 96);
    // The first placement told it once, with the new symbol already selected. Having removed
    // itself, it hears nothing of the second placement.
    EXPECT_EQ(callingBack.told, 1);
    EXPECT_EQ(callingBack.selectionSize, 1);
    context.PlaceSymbol(KIND_FWD, 96, 192);
    EXPECT_EQ(callingBack.told, 1);

    // Once removed, the recording observer hears nothing of the selection change.
    context.RemoveObserver(&observer);
    observer.Clear();
    context.Select(a, true, 0, 0);
    EXPECT_TRUE(observer.events.empty());
}

// The view state the window keeps starts as the editor always has.
TEST(ViewStateDefaults, StartAsTheEditorDoes) {
    // The defaults: whole view off, mouse idle, no scroll, the flowchart page, a 1024 by 768
    // window whose size is not yet set, and no palette item chosen or dragged.
    const ViewState v;
    EXPECT_EQ(v.wholeView, 0);
    EXPECT_EQ(v.mouseMode, MouseMode::Idle);
    EXPECT_EQ(v.scrollX, 0);
    EXPECT_EQ(v.scrollY, 0);
    EXPECT_EQ(v.selectedPage, Page::Flowchart);
    EXPECT_EQ(v.windowSizeSet, 0);
    EXPECT_EQ(v.windowWidth, 1024);
    EXPECT_EQ(v.windowHeight, 768);
    EXPECT_EQ(v.paletteCurrentItem, -1);
    EXPECT_EQ(v.paletteDragging, 0);
}

} // namespace
} // namespace vok::testing::editing
