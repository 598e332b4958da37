// Recovery copies: what a copy keeps and gives back, when it is written and
// when it goes, whose copies are offered, and copies that cannot be read.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "EditorContextFixture.h"
#include "document/ChartFile.h"
#include "document/ChartRecovery.h"
#include "document/RecoveryKeeper.h"
#include "document/RecoveryStore.h"

namespace vok::testing::editing {
namespace {

namespace fs = std::filesystem;

const REPORT_HEADER kReport{
    "東小学校", "5", "2", "17", "山田 花子", "迷路", "右に曲がる\nまっすぐ"};

// One editor: its context, the report page's texts, its store and keeper.
struct Editor : ContextSession {
    explicit Editor(const std::string& folder)
        : owned(std::make_unique<RecoveryStore>(folder)), store(*owned) {}
    void Start() {
        EXPECT_EQ(store.Open(), 0);
        keeper = std::make_unique<RecoveryKeeper>(context, store, [this] { return report; });
    }
    // A small chart: start, a forward and an end, linked.
    void Draw() {
        const ObjectId s = context.PlaceSymbol(KIND_START, 96, 0);
        const ObjectId f = context.PlaceSymbol(KIND_FWD, 96, 96);
        const ObjectId e = context.PlaceSymbol(KIND_END, 96, 192);
        Link(s, CONNECTOR_NEXT, f);
        Link(f, CONNECTOR_NEXT, e, {{48, 168}});
    }
    // Ends without removing its copy, as an editor that did not end
    // normally; its lock goes with it.
    void EndLeavingCopy() {
        keeper.reset();
        copyPath = store.OwnCopyPath();
        owned.reset();
    }
    bool CopyExists() const { return fs::exists(owned ? store.OwnCopyPath() : copyPath); }

    REPORT_HEADER report;
    std::unique_ptr<RecoveryStore> owned;
    RecoveryStore& store;
    std::unique_ptr<RecoveryKeeper> keeper;
    std::string copyPath;
};

class Recovery : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.Ok()); }
    std::string Folder(const std::string& user = "pupil") const {
        return dir.Path() + "/" + user + "/state/vok/recovery";
    }
    TempDir dir;
};

TEST_F(Recovery, ACopyGivesBackTheChartAndReportUnsavedUnderTheirFileName) {
    const std::vector<std::string> names = {"", "/home/pupil/課題/迷路.xml",
                                            "/tmp/100%\nline\r.xml"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string original;
        {
            Editor before(Folder());
            before.Start();
            before.Draw();
            if (!name.empty()) {
                // Saved once under the name, then changed again.
                before.prompts.saveChoices.push_back(dir.File("saved.xml"));
                ASSERT_EQ(before.context.SaveChartAs(REPORT_HEADER{}), 1);
                before.context.PlaceSymbol(KIND_BACK, 288, 96);
            }
            before.report = kReport;
            before.context.ReportEdited();
            ASSERT_TRUE(before.keeper->Tick(1'765'000'000));
            before.keeper->Writer().Wait();
            ASSERT_EQ(before.keeper->Writer().LastError(), 0);
            ASSERT_TRUE(before.CopyExists());
            original = ChartDocumentText(before.context.Chart(), kReport);
            if (!name.empty()) {
                // The name the copy carries is the document's path.
                RecoveredText text;
                ASSERT_TRUE(before.store.Read({before.store.OwnCopyPath(), {}, 0}, text));
                EXPECT_EQ(text.copy.chartPath, dir.File("saved.xml"));
                EXPECT_EQ(text.chartText, original);
                // Any name, written by hand, comes back byte for byte.
                ASSERT_EQ(before.store.Write(original, name, 1'765'000'000), 0);
            }
            before.EndLeavingCopy();
        }
        Editor after(Folder());
        ASSERT_EQ(after.store.Open(), 0);
        std::vector<std::string> aside;
        const std::vector<RecoveryCopy> copies = after.store.ListOrphans(&aside);
        EXPECT_TRUE(aside.empty());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].chartPath, name);
        EXPECT_EQ(copies[0].savedAt, 1'765'000'000);

        REPORT_HEADER report;
        const RecoveryOutcome outcome =
            RestoreRecoveryCopy(after.store, copies[0], after.context, report);
        ASSERT_TRUE(outcome.restored);
        EXPECT_EQ(report, kReport);
        EXPECT_EQ(ChartDocumentText(after.context.Chart(), report), original);
        EXPECT_EQ(after.context.Dirty(), 1);
        EXPECT_EQ(after.context.Untitled(), name.empty() ? 1 : 0);
        EXPECT_EQ(after.context.DocumentPath(), name);
        EXPECT_EQ(after.window.Current().back(), '*');
        // The copy is the running editor's own now: kept, and not offered.
        EXPECT_TRUE(after.CopyExists());
        EXPECT_FALSE(fs::exists(copies[0].path));
        Editor third(Folder());
        ASSERT_EQ(third.store.Open(), 0);
        EXPECT_TRUE(third.store.ListOrphans().empty());
        after.store.RemoveOwn();
    }
}

TEST_F(Recovery, ARestoredCopyThatCannotBeTakenOverIsLeftRatherThanLost) {
    std::string copyPath;
    {
        Editor before(Folder());
        before.Start();
        before.Draw();
        before.keeper->Tick(1);
        before.keeper->Writer().Wait();
        before.EndLeavingCopy();
        copyPath = before.copyPath;
    }
    Editor after(Folder());
    ASSERT_EQ(after.store.Open(), 0);
    // A folder where the running editor's copy goes: neither a rename nor a
    // write can put the copy there.
    ASSERT_TRUE(fs::create_directory(after.store.OwnCopyPath()));
    const std::vector<RecoveryCopy> copies = after.store.ListOrphans();
    ASSERT_EQ(copies.size(), 1u);
    REPORT_HEADER report;
    EXPECT_TRUE(RestoreRecoveryCopy(after.store, copies[0], after.context, report).restored);
    EXPECT_TRUE(fs::is_regular_file(copyPath));
    fs::remove(after.store.OwnCopyPath());
}

TEST_F(Recovery, ACopyIsWrittenOnlyWhenSomethingUnsavedChangedSinceTheLast) {
    Editor editor(Folder());
    editor.Start();
    // Each tick waits for its copy, so that none replaces another unwritten.
    auto tick = [&](std::int64_t now) {
        const bool wrote = editor.keeper->Tick(now);
        editor.keeper->Writer().Wait();
        return wrote;
    };
    EXPECT_FALSE(tick(1)); // nothing unsaved
    const ObjectId a = editor.context.PlaceSymbol(KIND_FWD, 96, 96);
    EXPECT_TRUE(tick(2));
    EXPECT_FALSE(tick(3));         // nothing new
    editor.context.ReportEdited(); // typed into an already unsaved report
    EXPECT_TRUE(tick(4));
    editor.Drag(a, 24, 0);
    EXPECT_TRUE(tick(5));
    editor.context.Undo(); // still unsaved, the chart changed back
    EXPECT_TRUE(tick(6));
    EXPECT_FALSE(tick(7));
    EXPECT_EQ(editor.keeper->Writer().Written(), 4u);
    RecoveredText text;
    ASSERT_TRUE(editor.store.Read({editor.store.OwnCopyPath(), {}, 0}, text));
    EXPECT_EQ(text.copy.savedAt, 6);
    EXPECT_EQ(text.chartText, ChartDocumentText(editor.context.Chart(), REPORT_HEADER{}));
}

// Each way the unsaved work stops being wanted takes the copy with it; a
// question answered No keeps both.
TEST_F(Recovery, TheCopyGoesOnSaveAndOnEveryDiscardButNotWhenTheWorkIsKept) {
    struct Case {
        const char* what;
        std::function<void(Editor&, const std::string& other)> act;
        bool copyKept;
    };
    const std::vector<Case> cases = {
        {"save as",
         [](Editor& e, const std::string&) {
             e.prompts.saveChoices.push_back(e.store.Folder() + "/../../../saved.xml");
             EXPECT_EQ(e.context.SaveChartAs(REPORT_HEADER{}), 1);
         },
         false},
        {"new answered yes",
         [](Editor& e, const std::string&) {
             e.prompts.answers.push_back(true);
             EXPECT_EQ(e.context.NewChart(), 1);
         },
         false},
        {"new answered no",
         [](Editor& e, const std::string&) {
             e.prompts.answers.push_back(false);
             EXPECT_EQ(e.context.NewChart(), 0);
         },
         true},
        {"open answered yes",
         [](Editor& e, const std::string& other) {
             e.prompts.answers.push_back(true);
             e.prompts.openChoices.push_back(other);
             REPORT_HEADER report;
             EXPECT_EQ(e.context.OpenChart(report), 1);
         },
         false},
        {"open answered yes, file dialog cancelled",
         [](Editor& e, const std::string&) {
             e.prompts.answers.push_back(true);
             e.prompts.openChoices.push_back(std::nullopt);
             REPORT_HEADER report;
             EXPECT_EQ(e.context.OpenChart(report), 0);
         },
         true},
        {"quit", [](Editor& e, const std::string&) { e.keeper->Finish(); }, false},
    };
    const std::string other = dir.File("other.xml");
    {
        Editor source(Folder("source"));
        source.Draw();
        WriteWholeFile(other, ChartDocumentText(source.context.Chart(), kReport));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor editor(Folder(c.what));
        editor.Start();
        editor.Draw();
        ASSERT_TRUE(editor.keeper->Tick(10));
        editor.keeper->Writer().Wait();
        ASSERT_TRUE(editor.CopyExists());
        c.act(editor, other);
        editor.keeper->Writer().Wait();
        EXPECT_EQ(editor.CopyExists(), c.copyKept);
        // A later tick writes again only if there is unsaved work.
        editor.keeper->Tick(11);
        editor.keeper->Writer().Wait();
        EXPECT_EQ(editor.CopyExists(), c.copyKept);
    }
}

TEST_F(Recovery, ACopyOfARunningEditorIsNeverOfferedAndAKilledOnesIs) {
    Editor running(Folder());
    running.Start();
    running.Draw();
    running.keeper->Tick(1);
    running.keeper->Writer().Wait();

    // An editor killed outright: its process ends with its lock file still
    // there, and only the kernel lets go of the lock.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecoveryStore* killed = new RecoveryStore(Folder());
        const bool ok =
            killed->Open() == 0 && killed->Write("<vkx/>", "/home/pupil/killed.xml", 2) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    RecoveryStore starting(Folder());
    ASSERT_EQ(starting.Open(), 0);
    const std::vector<RecoveryCopy> copies = starting.ListOrphans();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].chartPath, "/home/pupil/killed.xml");

    // Once the running editor is gone too, both are offered, newest first.
    running.EndLeavingCopy();
    const std::vector<RecoveryCopy> later = starting.ListOrphans();
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].chartPath, "/home/pupil/killed.xml");
    EXPECT_EQ(later[1].chartPath, "");
    for (const RecoveryCopy& copy : later)
        EXPECT_EQ(starting.Delete(copy), 0);
    EXPECT_TRUE(starting.ListOrphans().empty());
    // Only the starting editor's lock is left in the folder.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Folder()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(Recovery, TwoUsersDoNotSeeEachOthersCopies) {
    Editor first(Folder("first"));
    first.Start();
    first.Draw();
    first.keeper->Tick(1);
    first.keeper->Writer().Wait();
    first.EndLeavingCopy();

    RecoveryStore second(Folder("second"));
    ASSERT_EQ(second.Open(), 0);
    EXPECT_TRUE(second.ListOrphans().empty());
    RecoveryStore firstAgain(Folder("first"));
    ASSERT_EQ(firstAgain.Open(), 0);
    EXPECT_EQ(firstAgain.ListOrphans().size(), 1u);

    // The folders made for the copies are each user's alone.
    for (const std::string& folder : {Folder("first"), Folder("first") + "/..", Folder("second")}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

TEST(RecoveryFolder, FollowsTheStateHomeAndFallsBackToTheHomeFolder) {
    struct Case {
        const char* stateHome; // null: unset
        const char* home;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"/srv/state/anna", "/home/anna", "/srv/state/anna/vok/recovery"},
        {nullptr, "/home/ben", "/home/ben/.local/state/vok/recovery"},
        {"", "/home/ben", "/home/ben/.local/state/vok/recovery"},
        {"relative/state", "/home/ben", "/home/ben/.local/state/vok/recovery"},
    };
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const std::string oldState = savedState ? savedState : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.stateHome)
            ::setenv("XDG_STATE_HOME", c.stateHome, 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(DefaultRecoveryFolder(), c.folder);
    }
    if (savedState)
        ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

// A copy that cannot be read is moved aside and said, and nothing of it is
// opened: a damaged header when the copies are listed, a damaged chart when
// it is restored.
TEST_F(Recovery, ABrokenCopyIsRefusedAndMovedAside) {
    std::string good;
    {
        Editor source(Folder("source"));
        source.Draw();
        good = ChartDocumentText(source.context.Chart(), kReport);
    }
    const std::string header = RecoveryCopyText("", "/home/pupil/a.xml", 5);
    std::string badEscape = RecoveryCopyText(good, "/home/pupil/a.xml", 5);
    badEscape.insert(badEscape.find("file ") + 5, "%G1");
    struct Case {
        const char* what;
        std::string text;
        bool listed; // the header reads, so the chart is found bad on restore
    };
    const std::vector<Case> cases = {
        {"not a copy at all", good, false},
        {"empty", "", false},
        {"header cut short", header.substr(0, header.size() - 3), false},
        {"bad escape in the name", badEscape, false},
        {"chart cut in half", header + good.substr(0, good.size() / 2), true},
        {"chart not a chart", header + "<vkx><chart chartId=\"0\"><fobj id=\"x\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Folder(c.what);
        std::string copyPath;
        {
            RecoveryStore dead(folder);
            ASSERT_EQ(dead.Open(), 0);
            copyPath = dead.OwnCopyPath();
            WriteWholeFile(copyPath, c.text);
        }
        Editor editor(folder);
        ASSERT_EQ(editor.store.Open(), 0);
        std::vector<std::string> aside;
        const std::vector<RecoveryCopy> copies = editor.store.ListOrphans(&aside);
        if (c.listed) {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(aside.empty());
            REPORT_HEADER report = kReport;
            const RecoveryOutcome outcome =
                RestoreRecoveryCopy(editor.store, copies[0], editor.context, report);
            EXPECT_FALSE(outcome.restored);
            EXPECT_FALSE(outcome.read.notice.text.empty());
            aside.push_back(outcome.movedAside);
            EXPECT_EQ(report, REPORT_HEADER{});
            EXPECT_EQ(editor.context.Chart().SymbolCount(), 0);
            EXPECT_EQ(editor.context.Dirty(), 0);
            EXPECT_EQ(editor.context.Untitled(), 1);
        } else {
            EXPECT_TRUE(copies.empty());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], folder + "/broken/" + fs::path(copyPath).filename().string());
        EXPECT_EQ(ReadWholeFile(aside[0]), c.text);
        EXPECT_FALSE(fs::exists(copyPath));
        EXPECT_TRUE(editor.store.ListOrphans().empty()); // not offered again
    }
}

} // namespace
} // namespace vok::testing::editing
