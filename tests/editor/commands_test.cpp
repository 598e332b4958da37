// The commands the main window forwards to the work area: undo, cut, copy,
// paste, delete and select all, the file commands with the report page,
// printing and the views, each recorded as the core records it.

#include "EditorRig.h"

#include <QScrollBar>
#include <cstdio>
#include <filesystem>

#include "editor/CommandIds.h"
#include "editor/EditorTexts.h"
#include "model/DeveloperTrace.h"

using namespace vok;
using namespace vok::editortest;

namespace {
// Traces caught while KeepTrace is the sink, in order of arrival; the transfer test clears it
// first so that only the trace of its own command is compared.
std::vector<std::string> g_traces;
// Sink handed to SetTraceSink: each trace text becomes its own string at the end of g_traces.
void KeepTrace(std::string_view text) {
    g_traces.emplace_back(text);
}
} // namespace

// Each slot builds its own EditorRig, so no chart, history, prompt answer or report record carries
// over from one case to the next.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    // An undo with an empty history shows the no-history message and nothing else; an undo sent
    // while a drag is under way must leave the placed symbol alive.
    void undoWithoutHistorySaysSoAndUndoWhileDraggingWaits() {
        EditorRig rig;
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QCOMPARE(rig.prompts.MessageTexts(), std::vector<std::string>{texts::kNoHistory});

        const ObjectId id = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.context.ClearSelection();
        // The press falls inside the symbol placed at (48, 48), so the move that follows drags it.
        rig.Press(rig.Client(60, 60));
        rig.Move(rig.Client(160, 60));
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO); // during the move: ignored
        QVERIFY(rig.chart().FindObject(id) && !rig.chart().FindObject(id)->Deleted());
        rig.Release(rig.Client(160, 60));
        // Two steps: the placing and the move that the release finished.
        QCOMPARE(rig.context.History().Count(), std::size_t(2));
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QVERIFY(rig.LiveIds().empty());
        // After both steps are undone the log's last line is kUndone formatted with 0.
        QCOMPARE(rig.LastLogLine(), FormatInt(texts::kUndone, 0));
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        // The third undo again finds no history, so a second message joins the first.
        QCOMPARE(rig.prompts.messages.size(), std::size_t(2));
    }

    // The bars stand at (4, 7) when the symbol is placed and at (20, 30) afterwards; undo must
    // bring back the first position in the view state and on both bars.
    void undoShowsTheScrollPositionOfItsStep() {
        EditorRig rig;
        rig.workArea->HorizontalBar()->setValue(4);
        rig.workArea->VerticalBar()->setValue(7);
        rig.context.PlaceSymbol(KIND_FWD, 200, 300);
        rig.workArea->HorizontalBar()->setValue(20);
        rig.workArea->VerticalBar()->setValue(30);
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QCOMPARE(rig.view.scrollX, 4);
        QCOMPARE(rig.view.scrollY, 7);
        QCOMPARE(rig.workArea->HorizontalBar()->value(), 4);
        QCOMPARE(rig.workArea->VerticalBar()->value(), 7);
    }

    // Runs the edit commands in turn on two symbols, then checks what the history and the
    // observers were told.
    void cutCopyPasteDeleteAndSelectAll() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        const int chartChanges = rig.heard.chart;

        rig.workArea->ExecuteCommand(ID_EDIT_SELECT_ALL);
        QCOMPARE(rig.chart().Selection(), (std::vector<ObjectId>{a, b}));
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        QCOMPARE(rig.chart().Clipboard().Symbols().size(), std::size_t(2));
        rig.workArea->ExecuteCommand(ID_EDIT_CUT);
        QVERIFY(rig.LiveIds().empty());
        rig.workArea->ExecuteCommand(ID_EDIT_PASTE);
        QCOMPARE(rig.LiveIds().size(), std::size_t(2));
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        QVERIFY(rig.LiveIds().empty());
        // Delete with nothing selected records nothing.
        const std::size_t steps = rig.context.History().Count();
        // Delete with nothing selected adds no step to the history.
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        QCOMPARE(rig.context.History().Count(), steps);
        // Cut, paste and the delete changed the chart, and the observers
        // heard each; copying filled the clipboard, which they heard once.
        QCOMPARE(rig.heard.chart, chartChanges + 3);
        QCOMPARE(rig.heard.clipboard, 1);
    }

    // A drop from the palette is an edit made through the mouse, and it alone is enough for the
    // title to gain a trailing "*".
    void theTitleMarksUnsavedWork() {
        EditorRig rig;
        const std::string clean = rig.context.Title();
        QVERIFY(!clean.ends_with("*"));
        rig.DragFromPalette(0, rig.Client(48, 48));
        QCOMPARE(rig.context.Title(), clean + "*");
    }

    // The report page is cleared only when New goes ahead: once without a question, then not at
    // all when the answer keeps the chart.
    void newClearsTheReportPageAndSaysSo() {
        EditorRig rig;
        rig.report.record.school = "A";
        rig.workArea->ExecuteCommand(ID_FILE_NEW); // nothing unsaved: no question
        QVERIFY(rig.prompts.questions.empty());
        QCOMPARE(rig.report.clears, 1);
        QCOMPARE(rig.LastLogLine(), std::string(texts::kNewFileCreated));

        rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        // The prompts give out queued answers in order, one per question.
        rig.prompts.answers.push_back(false); // keep the chart
        rig.workArea->ExecuteCommand(ID_FILE_NEW);
        QCOMPARE(rig.prompts.questions.size(), std::size_t(1));
        QCOMPARE(rig.report.clears, 1);
        QCOMPARE(rig.LiveIds().size(), std::size_t(1));
    }

    // The folder name carries the process id so that runs at the same time do not share it; it is
    // removed at the end.
    void saveTakesTheReportAndOpenGivesItBack() {
        EditorRig rig;
        const QString dir = QDir::temp().filePath(
            QStringLiteral("vok-editor-commands-%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(dir);
        const std::string path = (dir + QStringLiteral("/a.xml")).toStdString();
        rig.context.PlaceSymbol(KIND_START, 48, 48);
        rig.report.record.school = "学校";
        rig.report.record.title = "題";
        rig.prompts.saveChoices.push_back(path);
        rig.workArea->ExecuteCommand(ID_FILE_SAVE);
        // Save reads the record from the report page exactly once.
        QCOMPARE(rig.report.reads, 1);
        QVERIFY(std::filesystem::exists(path));
        QVERIFY(!rig.context.Title().ends_with("*"));

        // The record is emptied first, so the fields compared below can only have come from the
        // opened file.
        rig.report.record = REPORT_HEADER{};
        rig.prompts.openChoices.push_back(path);
        rig.workArea->ExecuteCommand(ID_FILE_OPEN);
        QCOMPARE(rig.report.record.school, std::string("学校"));
        QCOMPARE(rig.report.record.title, std::string("題"));
        QCOMPARE(rig.LiveIds().size(), std::size_t(1));
        QDir(dir).removeRecursively();
    }

    void fileCommandsAndPrintingWorkOnEveryPage() {
        EditorRig rig;
        // A y of 12 lies above the 24 pixels that Client adds to sheet points, so this click falls
        // in the strip above the sheet.
        rig.Click(QPoint(256 + 10, 12)); // the report page
        rig.workArea->ExecuteCommand(ID_FILE_PRINT);
        QCOMPARE(rig.report.prints, 1);
        // The chart is unchanged, so New asks nothing and needs no queued answer.
        rig.workArea->ExecuteCommand(ID_FILE_NEW);
        QCOMPARE(rig.report.clears, 1);
        rig.prompts.saveChoices.push_back(std::nullopt); // cancelled
        rig.workArea->ExecuteCommand(ID_FILE_SAVE_AS);
        // The record is read even though the Save As dialog is cancelled.
        QCOMPARE(rig.report.reads, 1);
    }

    // The sink is reset right after the command, so that later traces do not land in g_traces.
    void transferOnlyLeavesATraceForTheDeveloper() {
        EditorRig rig;
        SetTraceSink(&KeepTrace);
        g_traces.clear();
        rig.workArea->ExecuteCommand(ID_TRANSFER);
        SetTraceSink(nullptr);
        QCOMPARE(g_traces, std::vector<std::string>{texts::kTransferTrace});
    }
};

// Builds the application object and runs each private slot as a test case.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
