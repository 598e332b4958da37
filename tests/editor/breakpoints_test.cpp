// The symbols marked for a simulated run to stop at: which are listed, when
// the window hears of a change, the dot drawn in both views, and how marks
// live with the chart's edits, undo and a new chart.

#include "EditorRig.h"

#include <QSignalSpy>
#include <fstream>
#include <sstream>

#include "editor/BreakpointMarks.h"
#include "editor/CommandIds.h"
#include "render/ChartView.h"
#include "support/TempDir.h"

using namespace vok;
using namespace vok::editortest;

namespace {

bool DotAt(EditorRig& rig, QPoint client) {
    const QImage screen = rig.Screen().convertToFormat(QImage::Format_RGB32);
    return (screen.pixel(client) & 0xFFFFFFu) == (BreakpointMarkColour().rgb() & 0xFFFFFFu);
}

// Every pixel of the dot's colour in the drawing area.
int DotPixels(EditorRig& rig) {
    const QImage screen = rig.Screen().convertToFormat(QImage::Format_RGB32);
    const QRgb colour = BreakpointMarkColour().rgb() & 0xFFFFFFu;
    const Rect area = rig.workArea->DrawingArea();
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += (screen.pixel(x, y) & 0xFFFFFFu) == colour;
    return count;
}

// Draws a line by hand from the bottom connector of the symbol at (48, 48)
// to the top of the one at (48, 240); its id.
ObjectId DrawLine(EditorRig& rig) {
    const std::vector<ObjectId> before = rig.LiveIds();
    rig.Click(rig.Client(96, 96));
    rig.Click(rig.Client(96, 240));
    for (ObjectId id : rig.LiveIds())
        if (std::find(before.begin(), before.end(), id) == before.end())
            return id;
    return 0;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class BreakpointsTest : public QObject {
    Q_OBJECT

private slots:
    void toggleMarksAndUnmarksAndTellsTheWindow() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_END, 48, 240);
        const ObjectId line = DrawLine(rig);
        QVERIFY(line != 0);
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);

        QVERIFY(rig.workArea->Breakpoints().empty());
        QVERIFY(rig.workArea->ToggleBreakpoint(b));
        QVERIFY(rig.workArea->ToggleBreakpoint(a));
        QCOMPARE(rig.workArea->Breakpoints(), (std::vector<ObjectId>{a, b}));
        QVERIFY(rig.workArea->IsBreakpoint(a));
        QCOMPARE(changed.count(), 2);

        QVERIFY(rig.workArea->ToggleBreakpoint(b));
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{a});
        QVERIFY(!rig.workArea->IsBreakpoint(b));
        QCOMPARE(changed.count(), 3);

        // A line, an unknown id and no id cannot be marked, and say so.
        QVERIFY(!rig.workArea->ToggleBreakpoint(line));
        QVERIFY(!rig.workArea->ToggleBreakpoint(9999));
        QVERIFY(!rig.workArea->ToggleBreakpoint(0));
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{a});
        QCOMPARE(changed.count(), 3);
    }

    void setBreakpointsKeepsTheSymbolsOnTheChart() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_START, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_END, 48, 240);
        const ObjectId line = DrawLine(rig);
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);

        rig.workArea->SetBreakpoints({b, line, 9999, 0, b});
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{b});
        QCOMPARE(changed.count(), 1);
        // The same marks again are no change.
        rig.workArea->SetBreakpoints({b});
        QCOMPARE(changed.count(), 1);
        rig.workArea->SetBreakpoints({a});
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{a});
        QCOMPARE(changed.count(), 2);
        rig.workArea->SetBreakpoints({});
        QVERIFY(rig.workArea->Breakpoints().empty());
        QCOMPARE(changed.count(), 3);
    }

    void theDotShowsAtTheSymbolInBothViews() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId far = rig.context.PlaceSymbol(KIND_STOP, 1440, 2400);
        rig.context.ClearSelection();
        QCOMPARE(DotPixels(rig), 0);

        rig.workArea->ToggleBreakpoint(a);
        // Centred on the symbol's top left corner.
        QVERIFY(DotAt(rig, rig.Client(48, 48)));
        QVERIFY(DotAt(rig, rig.Client(46, 46)));
        QVERIFY(!DotAt(rig, rig.Client(96, 72)));
        const int oneDot = DotPixels(rig);
        QVERIFY(oneDot > 0);

        rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        rig.workArea->ToggleBreakpoint(far);
        const Rect area = rig.workArea->DrawingArea();
        const QRect drawing(area.left, area.top, area.Width(), area.Height());
        const double divisor = render::WholeViewDivisor(drawing, rig.chart());
        QVERIFY(divisor > 1.0);
        for (const ObjectId id : {a, far}) {
            const QRect dot = BreakpointMarkRect(rig.BoundsOf(id), drawing.topLeft(), divisor);
            QVERIFY(DotAt(rig, dot.center()));
        }

        rig.workArea->SetBreakpoints({});
        QCOMPARE(DotPixels(rig), 0);
        rig.workArea->ExecuteCommand(ID_VIEW_NORMAL);
        QCOMPARE(DotPixels(rig), 0);
    }

    void marksAreNoPartOfTheChart() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const std::uint64_t revision = rig.context.Revision();
        const int dirty = rig.context.Dirty();
        const std::size_t depth = rig.context.History().Count();
        const int chartTold = rig.heard.chart;
        rig.workArea->ToggleBreakpoint(a);
        rig.workArea->SetBreakpoints({});
        rig.workArea->ToggleBreakpoint(a);
        QCOMPARE(rig.context.Revision(), revision);
        QCOMPARE(rig.context.Dirty(), dirty);
        QCOMPARE(rig.context.History().Count(), depth);
        QCOMPARE(rig.heard.chart, chartTold);
        // Undo takes back the placing, not a mark.
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QVERIFY(rig.LiveIds().empty());
    }

    void marksSurviveEditsAndFollowDeletionAndUndo() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 48);
        rig.workArea->SetBreakpoints({a, b});
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);

        // Other edits leave them: a symbol placed, one moved, all copied and pasted.
        rig.context.PlaceSymbol(KIND_BACK, 48, 240);
        rig.context.Select(a, true, 48, 48);
        rig.Press(rig.Client(60, 60));
        rig.Move(rig.Client(60 + 48, 60 + 96));
        rig.Release(rig.Client(60 + 48, 60 + 96));
        QCOMPARE(rig.BoundsOf(a), (Rect{96, 144, 192, 192}));
        rig.workArea->ExecuteCommand(ID_EDIT_SELECT_ALL);
        rig.workArea->ExecuteCommand(ID_EDIT_COPY);
        rig.workArea->ExecuteCommand(ID_EDIT_PASTE);
        QCOMPARE(rig.LiveIds().size(), std::size_t(6));
        QCOMPARE(rig.workArea->Breakpoints(), (std::vector<ObjectId>{a, b}));
        QCOMPARE(changed.count(), 0);
        QVERIFY(DotAt(rig, rig.Client(96, 144)));

        // A deleted symbol drops out, and the window hears of it.
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO); // the paste
        rig.context.Select(a, true, 0, 0);
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{b});
        QCOMPARE(changed.count(), 1);
        QVERIFY(!rig.workArea->IsBreakpoint(a));
        QVERIFY(!DotAt(rig, rig.Client(96, 144)));

        // Undo brings the very symbol back, with its mark.
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QCOMPARE(rig.workArea->Breakpoints(), (std::vector<ObjectId>{a, b}));
        QCOMPARE(changed.count(), 2);
        QVERIFY(DotAt(rig, rig.Client(96, 144)));
    }

    void aNewChartTakesNoMarksOverEvenWithTheSameIds() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ToggleBreakpoint(a);
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);
        rig.prompts.answers.push_back(true); // discard the unsaved chart
        rig.workArea->ExecuteCommand(ID_FILE_NEW);
        QVERIFY(rig.LiveIds().empty());
        QVERIFY(rig.workArea->Breakpoints().empty());
        QCOMPARE(changed.count(), 1);

        // The id given back goes to the next symbol placed: it is a new
        // symbol, and unmarked.
        const ObjectId next = rig.context.PlaceSymbol(KIND_STOP, 240, 240);
        QCOMPARE(next, a);
        QVERIFY(rig.workArea->Breakpoints().empty());
        QVERIFY(!rig.workArea->IsBreakpoint(next));
        QCOMPARE(DotPixels(rig), 0);
        QCOMPARE(changed.count(), 1);
    }

    void marksAreNotSavedAndAnOpenedChartTakesNoneOver() {
        testing::TempDir folder;
        QVERIFY(folder.Ok());
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ToggleBreakpoint(a);
        rig.prompts.saveChoices.push_back(folder.File("marked.xml"));
        rig.workArea->ExecuteCommand(ID_FILE_SAVE_AS);
        QCOMPARE(rig.context.Dirty(), 0);
        // Saving is no edit: the mark stays.
        QCOMPARE(rig.workArea->Breakpoints(), std::vector<ObjectId>{a});
        rig.workArea->ToggleBreakpoint(a);
        rig.prompts.saveChoices.push_back(folder.File("plain.xml"));
        rig.workArea->ExecuteCommand(ID_FILE_SAVE_AS);
        const std::string marked = FileText(folder.File("marked.xml"));
        QVERIFY(!marked.empty());
        QCOMPARE(marked, FileText(folder.File("plain.xml")));

        // The opened chart's symbol gets the id the old one gave back, in
        // the same change: it is another symbol, and unmarked.
        rig.workArea->ToggleBreakpoint(a);
        QSignalSpy changed(rig.workArea, &CDlgWorkArea::breakpointsChanged);
        rig.prompts.openChoices.push_back(folder.File("marked.xml"));
        rig.workArea->ExecuteCommand(ID_FILE_OPEN);
        QCOMPARE(rig.LiveIds(), std::vector<ObjectId>{a});
        QVERIFY(rig.workArea->Breakpoints().empty());
        QVERIFY(!rig.workArea->IsBreakpoint(a));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(DotPixels(rig), 0);
    }

    void aSymbolDeletedForGoodTakesItsMarkWithIt() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        rig.workArea->ToggleBreakpoint(a);
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        // The history forgets the deletion: the symbol is gone for good and
        // its id free for the next one.
        rig.context.ClearHistory();
        const ObjectId next = rig.context.PlaceSymbol(KIND_STOP, 240, 240);
        QCOMPARE(next, a);
        QVERIFY(rig.workArea->Breakpoints().empty());
        QCOMPARE(DotPixels(rig), 0);
    }
};

QTEST_MAIN(BreakpointsTest)
#include "breakpoints_test.moc"
