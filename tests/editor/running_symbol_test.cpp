// The frame around the symbol a simulated run carries out: where it is
// drawn in both views, what it repaints, how the normal view follows it, and
// that the chart knows nothing of it.

#include "EditorRig.h"

#include <QPaintEvent>
#include <QScrollBar>

#include "editor/CommandIds.h"
#include "editor/RunningHighlight.h"
#include "model/Canvas.h"
#include "render/ChartView.h"

using namespace vok;
using namespace vok::editortest;

namespace {

// The smallest rectangle holding every pixel of the frame's colour in the
// drawing area (empty when there is none).
QRect FramePixels(EditorRig& rig) {
    // Converting to RGB32 and masking with 0xFFFFFF on both sides compares colour only, whatever
    // the alpha.
    const QImage screen = rig.Screen().convertToFormat(QImage::Format_RGB32);
    const QRgb colour = RunningFrameColour().rgb() & 0xFFFFFFu;
    // Only the drawing area is scanned, so pixels elsewhere on the screen image are never counted.
    const Rect area = rig.workArea->DrawingArea();
    QRect found;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((screen.pixel(x, y) & 0xFFFFFFu) == colour)
                found |= QRect(x, y, 1, 1);
    return found;
}

// The frame of a symbol in the normal view at the current scroll position.
QRect NormalFrame(EditorRig& rig, ObjectId id) {
    // Client(0, 0) is where the chart origin sits on screen at the current scroll. That gives the
    // offset for the frame at scale 1.0.
    const QPoint corner = rig.Client(0, 0);
    return RunningFrameRect(rig.BoundsOf(id), QPointF(corner), 1.0);
}

// Collects the region of every paint event of the work area.
class PaintWatch : public QObject {
public:
    // Installed on construction, so every paint of the widget is collected from then on.
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;
    void Reset() {
        painted = QRegion();
        paints = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        // Passes the event on unchanged, so the widget still paints.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class RunningSymbolTest : public QObject {
    Q_OBJECT

private slots:
    // Setting a running symbol draws its frame exactly where the frame rectangle says, moves it to
    // another symbol, and leaves no frame once it is set to 0.
    void theFrameFollowsTheRunningSymbolInTheNormalView() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 192);
        rig.context.ClearSelection();
        // Before any running symbol is set, no pixel has the frame's colour.
        QVERIFY(FramePixels(rig).isEmpty());

        rig.workArea->SetRunningSymbol(a);
        QCOMPARE(rig.workArea->RunningSymbol(), a);
        QCOMPARE(FramePixels(rig), NormalFrame(rig, a));
        // Around the symbol, not over it: its own outline stays black.
        QCOMPARE(NormalFrame(rig, a).adjusted(RUNNING_FRAME_WIDTH, RUNNING_FRAME_WIDTH,
                                              -RUNNING_FRAME_WIDTH, -RUNNING_FRAME_WIDTH),
                 QRect(rig.Client(48, 48), rig.Client(143, 95)));
        // Inset by its width, the frame is exactly the symbol's bounds, 48..143 by 48..95, which
        // is 96 by 48 pixels. A pixel on the symbol's top edge is still black, so the frame lies
        // outside the outline.
        QCOMPARE(rig.Screen().pixel(rig.Client(60, 48)) & 0xFFFFFFu, 0u);

        rig.workArea->SetRunningSymbol(b);
        QCOMPARE(FramePixels(rig), NormalFrame(rig, b));

        rig.workArea->SetRunningSymbol(0);
        QCOMPARE(rig.workArea->RunningSymbol(), ObjectId(0));
        QVERIFY(FramePixels(rig).isEmpty());
    }

    // The screen is captured before the frame is set. Everything inside the frame must match that
    // capture pixel for pixel, and the frame colour must differ from every chart colour listed.
    void theFrameIsNotTheSelections() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const QImage selected = rig.Screen();
        rig.workArea->SetRunningSymbol(a);
        // The selection's look stays as it was inside the frame.
        const QRect inside = NormalFrame(rig, a).adjusted(
            RUNNING_FRAME_WIDTH, RUNNING_FRAME_WIDTH, -RUNNING_FRAME_WIDTH, -RUNNING_FRAME_WIDTH);
        QCOMPARE(rig.Screen().copy(inside), selected.copy(inside));
        // A colour the chart itself never uses, selection's blue included.
        for (const Color c : {colors::Black, colors::White, colors::Blue, colors::Red,
                              colors::Background, colors::GridLine})
            QVERIFY(RunningFrameColour() != QColor(c.r, c.g, c.b));
        QCOMPARE(FramePixels(rig), NormalFrame(rig, a));
    }

    void theWholeViewFramesTheShrunkSymbol() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        // A symbol far down and to the right makes the chart larger than the drawing area, so the
        // whole view must shrink it by a divisor above 1.
        const ObjectId far = rig.context.PlaceSymbol(KIND_STOP, 1440, 2400);
        rig.workArea->ExecuteCommand(ID_VIEW_WHOLE);
        const Rect area = rig.workArea->DrawingArea();
        const QRect drawing(area.left, area.top, area.Width(), area.Height());
        const double divisor = render::WholeViewDivisor(drawing, rig.chart());
        QVERIFY(divisor > 1.0);
        // The scroll row is recorded to show later that framing in the whole view leaves it
        // unchanged.
        const int row = rig.view.scrollY;

        rig.workArea->SetRunningSymbol(far);
        QCOMPARE(FramePixels(rig),
                 RunningFrameRect(rig.BoundsOf(far), drawing.topLeft(), divisor));
        rig.workArea->SetRunningSymbol(a);
        QCOMPARE(FramePixels(rig), RunningFrameRect(rig.BoundsOf(a), drawing.topLeft(), divisor));
        // The whole view never scrolls.
        QCOMPARE(rig.view.scrollY, row);
    }

    // Setting and clearing running symbols, even one that scrolls the view, leaves every record,
    // both revisions, the dirty flag, the undo depth, the selection and the change counters as
    // they were.
    void theChartItsHistoryAndItsDirtyFlagStayAsTheyWere() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 48, 1800);
        rig.context.Select(a, true, 48, 48);
        // Snapshots every object's record so the whole chart can be compared in one step.
        const auto records = [&] {
            std::vector<FLOW_RECORD> out;
            for (const auto& o : rig.chart().Objects())
                out.push_back(o->GetRecord());
            return out;
        };
        const std::vector<FLOW_RECORD> before = records();
        const std::uint64_t revision = rig.chart().Revision();
        const std::uint64_t documentRevision = rig.context.Revision();
        const int dirty = rig.context.Dirty();
        const std::size_t depth = rig.context.History().Count();
        const HeardChanges heard = rig.heard;

        rig.workArea->SetRunningSymbol(a);
        // b lies at y 1800, beyond the first screen, so framing it scrolls the view.
        rig.workArea->SetRunningSymbol(b); // scrolls the view
        QVERIFY(rig.view.scrollY > 0);
        rig.workArea->SetRunningSymbol(0);
        // Forces a paint so that drawing the frame is covered as well.
        rig.Screen();

        QVERIFY(records() == before);
        QCOMPARE(rig.chart().Revision(), revision);
        QCOMPARE(rig.context.Revision(), documentRevision);
        QCOMPARE(rig.context.Dirty(), dirty);
        QCOMPARE(rig.context.History().Count(), depth);
        QCOMPARE(rig.chart().Selection(), std::vector<ObjectId>{a});
        QCOMPARE(rig.heard.chart, heard.chart);
        QCOMPARE(rig.heard.selection, heard.selection);
        QCOMPARE(rig.heard.history, heard.history);
    }

    // Watches the paint events: setting a symbol repaints only its frame, moving to another
    // repaints only the old and new frames, and clearing repaints only the last frame.
    void aChangeRepaintsOnlyTheOldAndTheNewFrame() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 480, 432);
        rig.context.ClearSelection();
        // Painting synchronously here flushes updates left over from placing, so the watch sees
        // only the frame's repaints.
        rig.workArea->repaint(); // nothing left to paint from the placing
        PaintWatch watch(rig.workArea);
        rig.workArea->SetRunningSymbol(a);
        // The repaint is queued, so QTRY_VERIFY keeps running the event loop until a paint arrives
        // or it times out.
        QTRY_VERIFY(watch.paints > 0);
        QVERIFY(watch.painted.contains(NormalFrame(rig, a)));
        // Subtracting the frame leaves nothing, so no pixel outside the frame was repainted.
        QVERIFY(watch.painted.subtracted(NormalFrame(rig, a)).isEmpty());

        watch.Reset();
        rig.workArea->SetRunningSymbol(b);
        QTRY_VERIFY(watch.paints > 0);
        const QRegion frames = QRegion(NormalFrame(rig, a)).united(NormalFrame(rig, b));
        QVERIFY(watch.painted.contains(NormalFrame(rig, a)));
        QVERIFY(watch.painted.contains(NormalFrame(rig, b)));
        QVERIFY2(watch.painted.subtracted(frames).isEmpty(), "more than the two frames repainted");

        watch.Reset();
        rig.workArea->SetRunningSymbol(0);
        QTRY_VERIFY(watch.paints > 0);
        // Clearing repaints nothing beyond b's old frame, and no frame pixel remains.
        QVERIFY(watch.painted.subtracted(NormalFrame(rig, b)).isEmpty());
        QVERIFY(FramePixels(rig).isEmpty());
    }

    // Framing a symbol already in full view never scrolls. One out of view scrolls both axes until
    // its whole 96-by-48 bounds are inside the drawing area, and the scroll bars follow.
    void theNormalViewScrollsToASymbolOutOfView() {
        EditorRig rig;
        const ObjectId near = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId low = rig.context.PlaceSymbol(KIND_FWD, 1200, 1800);
        // Placed 120 above low, so it is in full view once the view has scrolled to low.
        const ObjectId beside = rig.context.PlaceSymbol(KIND_STOP, 1200, 1680);
        rig.context.ClearSelection();
        QCOMPARE(rig.view.scrollX, 0);
        QCOMPARE(rig.view.scrollY, 0);

        // In full view already: nothing moves.
        rig.workArea->SetRunningSymbol(near);
        QCOMPARE(rig.view.scrollX, 0);
        QCOMPARE(rig.view.scrollY, 0);

        rig.workArea->SetRunningSymbol(low);
        const Rect area = rig.workArea->DrawingArea();
        const QRect shown(area.left, area.top, area.Width(), area.Height());
        QVERIFY(rig.view.scrollX > 0);
        QVERIFY(rig.view.scrollY > 0);
        QCOMPARE(rig.workArea->VerticalBar()->value(), rig.view.scrollY);
        QCOMPARE(rig.workArea->HorizontalBar()->value(), rig.view.scrollX);
        // The symbol spans 1200..1295 by 1800..1847 in chart coordinates and must lie wholly
        // inside the shown area.
        const QRect symbol(rig.Client(1200, 1800), rig.Client(1295, 1847));
        QVERIFY(shown.contains(symbol));
        QCOMPARE(FramePixels(rig), NormalFrame(rig, low));
        // Nothing was selected on the way.
        QVERIFY(rig.chart().Selection().empty());

        // A symbol in full view from there: the view stays.
        const int column = rig.view.scrollX;
        const int row = rig.view.scrollY;
        rig.workArea->SetRunningSymbol(beside);
        QCOMPARE(rig.view.scrollX, column);
        QCOMPARE(rig.view.scrollY, row);
        QCOMPARE(FramePixels(rig), NormalFrame(rig, beside));
    }

    // The frame follows what the chart holds: a deleted symbol is not framed, undo brings its
    // frame back, an id the chart never held draws nothing, and another symbol can still be framed
    // afterwards.
    void aSymbolNoLongerOnTheChartIsNotFramed() {
        EditorRig rig;
        const ObjectId a = rig.context.PlaceSymbol(KIND_FWD, 48, 48);
        const ObjectId b = rig.context.PlaceSymbol(KIND_STOP, 240, 192);
        rig.workArea->SetRunningSymbol(a);
        rig.context.Select(a, true, 48, 48);
        // Delete acts on the selection, which is why a is selected first.
        rig.workArea->ExecuteCommand(ID_EDIT_DELETE);
        QCOMPARE(rig.LiveIds(), std::vector<ObjectId>{b});
        QVERIFY(FramePixels(rig).isEmpty());
        // Undo brings the symbol back, and with it the frame.
        rig.workArea->ExecuteCommand(ID_EDIT_UNDO);
        QCOMPARE(FramePixels(rig), NormalFrame(rig, a));

        // An id the chart never held is not framed either.
        rig.workArea->SetRunningSymbol(9999);
        QVERIFY(FramePixels(rig).isEmpty());
        rig.workArea->SetRunningSymbol(b);
        QCOMPARE(FramePixels(rig), NormalFrame(rig, b));
    }
};

// Creates the QApplication and runs each private slot as a test.
QTEST_MAIN(RunningSymbolTest)
#include "running_symbol_test.moc"
