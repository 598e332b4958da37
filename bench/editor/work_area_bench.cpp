// The work area with a full chart (100 symbols, 150 lines with bends) as the
// pupil feels it: one step of dragging the whole selection (the move and the
// repaint it causes), a repaint of the whole view, and switching to the
// whole view and back. Offscreen, in a window of the editor's default size.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "document/EditorContext.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"
#include "engine/FullChart.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace {

class QuietHost : public vok::IEditorHost {
public:
    void ShowCursorCell(int, int) override {}
    void OnPageChanged(vok::Page) override {}
    void SetEditAndViewMenusEnabled(bool) override {}
    void FocusMainWindow() override {}
    QWidget* DialogParent() override { return nullptr; }
};

// The work area laid out in the pane area of a 1024 x 768 main window.
struct Editor {
    Editor() {
        vok::bench::BuildFullChart(context.Chart());
        window.resize(1024, 748);
        workArea = new vok::CDlgWorkArea(context, view, host, &window);
        workArea->LayoutIn(QRect(0, 0, 1024, 748));
        window.show();
        QApplication::processEvents();
    }

    void Send(QEvent::Type type, QPoint client, Qt::MouseButtons buttons) {
        QMouseEvent event(type, client, workArea->mapToGlobal(client),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(workArea, &event);
    }

    vok::UidGenerator ids;
    vok::QEVAAddrGenerator addresses;
    vok::NameTables names;
    vok::SilentPrompts prompts;
    vok::CEditorContext context{vok::ChartServices{ids, addresses, names}, prompts};
    vok::ViewState view;
    QuietHost host;
    QWidget window;
    vok::CDlgWorkArea* workArea = nullptr;
};

// Press on a symbol with everything selected, then every step moves the
// whole selection one cell and back, each followed by the repaint.
void BM_DragWholeSelectionStep(benchmark::State& state) {
    Editor e;
    e.context.Chart().SelectAll();
    const vok::Rect first = e.context.Chart().FindObject(1)->Bounds();
    const QPoint grab(first.left + 30, first.top + 24 + 20);
    e.Send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    const vok::Rect bounds = e.context.Chart().SelectionBounds();
    const int step =
        bounds.right + vok::GRID_CELL <= vok::SHEET_WIDTH ? vok::GRID_CELL : -vok::GRID_CELL;
    // Make sure a step really moves everything before timing it.
    e.Send(QEvent::MouseMove, grab + QPoint(step, 0), Qt::LeftButton);
    if (e.context.Chart().SelectionBounds() != bounds.Offset(step, 0) ||
        e.context.Chart().Selection().size() != e.context.Chart().ObjectCount()) {
        state.SkipWithError("the selection does not move as a whole");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QPoint to = grab + QPoint((i++ % 2 == 0) ? 0 : step, 0);
        e.Send(QEvent::MouseMove, to, Qt::LeftButton);
        e.workArea->repaint();
    }
    e.Send(QEvent::MouseButtonRelease, grab, Qt::NoButton);
}
BENCHMARK(BM_DragWholeSelectionStep)->Unit(benchmark::kMillisecond);

// The chart's revision changed since the whole view was last painted, but
// not what it draws (a rubber band, which no view shows): the drawing is
// worked out and compared, and the kept picture shown again. A change that
// is drawn: BM_WholeViewRepaintAfterMove.
void BM_WholeViewRepaint(benchmark::State& state) {
    Editor e;
    e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
    int i = 0;
    for (auto _ : state) {
        e.context.Chart().TrackBand(i++ % 2, 0); // a new revision, the same drawing
        e.workArea->repaint();
    }
}
BENCHMARK(BM_WholeViewRepaint)->Unit(benchmark::kMillisecond);

// The pointer moves over the whole view: nothing changed, the view is copied.
void BM_WholeViewRepaintUnchanged(benchmark::State& state) {
    Editor e;
    e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
    e.workArea->repaint();
    int i = 0;
    for (auto _ : state) {
        e.Send(QEvent::MouseMove, QPoint(100 + i++ % 2, 100), Qt::NoButton);
        e.workArea->repaint();
    }
}
BENCHMARK(BM_WholeViewRepaintUnchanged)->Unit(benchmark::kMillisecond);

// To the whole view and back, each painted, with the chart's revision
// changed in between but not its drawing, as when a pupil toggles the views
// to look: the views' kept pictures serve. With a change that is drawn:
// BM_SwitchToWholeViewAndBackAfterMove.
void BM_SwitchToWholeViewAndBack(benchmark::State& state) {
    Editor e;
    int i = 0;
    for (auto _ : state) {
        e.context.Chart().TrackBand(i++ % 2, 0);
        e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
        e.workArea->repaint();
        e.workArea->ExecuteCommand(vok::ID_VIEW_NORMAL);
        e.workArea->repaint();
    }
}
BENCHMARK(BM_SwitchToWholeViewAndBack)->Unit(benchmark::kMillisecond);

// A symbol moves a cell to the right and back between repaints: every
// drawing differs from the last, so nothing painted before can stand for it.
void MoveASymbol(Editor& e, int i) {
    const int dx = i % 2 == 0 ? vok::GRID_CELL : -vok::GRID_CELL;
    e.context.Chart().MoveObjectsBy({e.context.Chart().FindObject(1)->Id()}, dx, 0);
}

void BM_WholeViewRepaintAfterMove(benchmark::State& state) {
    Editor e;
    e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
    int i = 0;
    for (auto _ : state) {
        MoveASymbol(e, i++);
        e.workArea->repaint();
    }
}
BENCHMARK(BM_WholeViewRepaintAfterMove)->Unit(benchmark::kMillisecond);

// A sensor, with its two lines out and those coming in, moves a cell down
// and back between repaints; the first move selects it, which draws it last.
void BM_WholeViewRepaintAfterMovingASensor(benchmark::State& state) {
    Editor e;
    e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
    const vok::ObjectId sensor = e.context.Chart().HitBody(4 * 192 + 30, 24 + 20).id;
    if (sensor == 0 || e.context.Chart().FindObject(sensor)->Kind() != vok::KIND_SENSOR) {
        state.SkipWithError("no sensor where the full chart has one");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int dy = i++ % 2 == 0 ? vok::GRID_CELL : -vok::GRID_CELL;
        e.context.Chart().MoveObjectsBy({sensor}, 0, dy);
        e.workArea->repaint();
    }
}
BENCHMARK(BM_WholeViewRepaintAfterMovingASensor)->Unit(benchmark::kMillisecond);

void BM_SwitchToWholeViewAndBackAfterMove(benchmark::State& state) {
    Editor e;
    int i = 0;
    for (auto _ : state) {
        MoveASymbol(e, i++);
        e.workArea->ExecuteCommand(vok::ID_VIEW_WHOLE);
        e.workArea->repaint();
        e.workArea->ExecuteCommand(vok::ID_VIEW_NORMAL);
        e.workArea->repaint();
    }
}
BENCHMARK(BM_SwitchToWholeViewAndBackAfterMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
