// The simulation window beside the editor: opened from the tools menu and
// with F5, one per editor; its run lights the symbol that runs in the work
// area, stops at the symbols marked there, says in the message area how it
// ended, and goes back to the start when the chart is edited. Nothing of it
// changes the chart, its history or its dirty flag.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>

#include "ShellTestHost.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "app/SimulationCommand.h"
#include "editor/CommandIds.h"
#include "model/FlowObjects.h"
#include "simview/SimulationWindow.h"

using namespace vok;
using namespace vok::testing;

namespace {

struct ChartState {
    std::uint64_t revision = 0;
    std::size_t history = 0;
    int dirty = 0;
    bool operator==(const ChartState&) const = default;
};
ChartState StateOf(const CEditorContext& context) {
    return {context.Chart().Revision(), context.History().Count(), context.Dirty()};
}

// 開始 → 前進 (5 s) → 終了, linked.
struct ThreeSymbols {
    ObjectId start = 0, forward = 0, end = 0;
};
ThreeSymbols PlaceThreeSymbols(CEditorContext& context) {
    ThreeSymbols s;
    s.start = context.PlaceSymbol(KIND_START, 48, 48);
    s.forward = context.PlaceSymbol(KIND_FWD, 48, 144);
    s.end = context.PlaceSymbol(KIND_END, 48, 240);
    Link(context, s.start, CONNECTOR_NEXT, s.forward);
    context.ClearSelection();
    Link(context, s.forward, CONNECTOR_NEXT, s.end);
    context.ClearSelection();
    return s;
}

template <class T> T* Child(simview::SimulationWindow& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qWarning("no %s in the simulation window", name);
    return child;
}

void Click(simview::SimulationWindow& window, const char* button) {
    QPushButton* b = Child<QPushButton>(window, button);
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

bool LoggedStartingWith(const ShellHost& host, const std::string& prefix) {
    return std::any_of(host.Lines().begin(), host.Lines().end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

} // namespace

class SimulationCommandTest : public QObject {
    Q_OBJECT

private slots:
    void theToolsMenuAndF5OpenOneWindow() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        SimulationCommand& simulation = PartOf<SimulationCommand>(window);
        QAction* item = PartOf<CMainMenu>(window).Action(ID_SIMULATION);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("シミュレーション(&S)...\tF5"));
        QVERIFY(PartOf<CMainMenu>(window).Menu(4)->actions().contains(item));
        QVERIFY(!simulation.Window());

        item->trigger();
        simview::SimulationWindow* opened = simulation.Window();
        QVERIFY(opened);
        QTRY_VERIFY(opened->isVisible());
        QCOMPARE(opened->windowTitle(), QStringLiteral("シミュレーション"));

        // Closed and asked for again with the key: the same window comes back.
        opened->close();
        QTRY_VERIFY(!opened->isVisible());
        QTest::keyClick(&PartOf<CMessageAreaView>(window), Qt::Key_F5);
        QCOMPARE(simulation.Window(), opened);
        QTRY_VERIFY(opened->isVisible());
    }

    void stepsLightEachSymbolInTurnAndLeaveTheChartAlone() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        const ThreeSymbols s = PlaceThreeSymbols(host.context);
        const ChartState before = StateOf(host.context);
        window.ExecuteCommand(ID_SIMULATION);
        simview::SimulationWindow& sim = *PartOf<SimulationCommand>(window).Window();

        // Each press runs one instruction and lights the one that runs
        // next; the end stays lit once the run is over.
        std::vector<ObjectId> lit;
        for (int press = 0; press < 3; ++press) {
            Click(sim, "step");
            lit.push_back(PartOf<CDlgWorkArea>(window).RunningSymbol());
        }
        QCOMPARE(lit, (std::vector<ObjectId>{s.forward, s.end, s.end}));
        QVERIFY(sim.Run() && sim.Run()->Finished());
        QVERIFY(host.Logged("シミュレーション: エンドに着きました"));
        QCOMPARE(StateOf(host.context), before);
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("*")) == (before.dirty != 0));

        // Back to the start: nothing is lit.
        Click(sim, "reset");
        QCOMPARE(PartOf<CDlgWorkArea>(window).RunningSymbol(), ObjectId{0});
        QCOMPARE(StateOf(host.context), before);
    }

    void aSymbolMarkedInTheWorkAreaStopsTheRun() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CDlgWorkArea& workArea = PartOf<CDlgWorkArea>(window);
        const ThreeSymbols s = PlaceThreeSymbols(host.context);
        QVERIFY(workArea.ToggleBreakpoint(s.end));
        window.ExecuteCommand(ID_SIMULATION);
        simview::SimulationWindow& sim = *PartOf<SimulationCommand>(window).Window();

        Click(sim, "run");
        sim.AdvanceBy(1000); // more than the forward's 5 s
        QVERIFY(sim.Run());
        QCOMPARE(sim.Run()->GetState(), sim::SimulationRun::State::PausedAtBreakpoint);
        QCOMPARE(workArea.RunningSymbol(), s.end);
        QVERIFY(!sim.Run()->Finished());

        // Marked while the window is open: unmarking lets the run end.
        QVERIFY(workArea.ToggleBreakpoint(s.end));
        QVERIFY(workArea.ToggleBreakpoint(s.forward));
        Click(sim, "reset");
        Click(sim, "run");
        sim.AdvanceBy(5);
        QCOMPARE(sim.Run()->GetState(), sim::SimulationRun::State::PausedAtBreakpoint);
        QCOMPARE(workArea.RunningSymbol(), s.forward);
    }

    void anEditTakesTheRunBackToTheStartAndTheNextRunSeesIt() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        CDlgWorkArea& workArea = PartOf<CDlgWorkArea>(window);
        const ThreeSymbols s = PlaceThreeSymbols(host.context);
        window.ExecuteCommand(ID_SIMULATION);
        simview::SimulationWindow& sim = *PartOf<SimulationCommand>(window).Window();
        Click(sim, "step");
        QCOMPARE(workArea.RunningSymbol(), s.forward);
        QLabel* status = Child<QLabel>(sim, "status");
        QVERIFY(status);

        // The forward goes: the run is over and nothing is lit.
        host.context.Select(s.forward, true, 48, 144);
        host.context.DeleteSelected();
        QVERIFY(!sim.Run());
        QCOMPARE(workArea.RunningSymbol(), ObjectId{0});
        QCOMPARE(status->text(), QStringLiteral("図が変わったので最初にもどしました"));

        // The edited chart runs next: the start's exit now leads nowhere.
        auto* speed = Child<QComboBox>(sim, "speed");
        QVERIFY(speed);
        speed->setCurrentIndex(speed->count() - 1); // as fast as it goes
        Click(sim, "run");
        QVERIFY(sim.Run() && sim.Run()->Finished());
        QCOMPARE(sim.Run()->Reason(), sim::StopReason::UnlinkedExit);
        QVERIFY(status->text().contains(QStringLiteral("つながっていない出口")));
        QVERIFY(LoggedStartingWith(host, "シミュレーション: つながっていない出口"));
        // The symbol whose exit leads nowhere stays lit.
        QCOMPARE(workArea.RunningSymbol(), s.start);
    }

    void theRobotPageSetsUpTheSimulatedRobot() {
        ShellHost host;
        host.robot.Unplug();
        CVOKDlg& window = host.OpenShown();
        window.PageValues().trimPosition = -4;
        window.PageValues().batteryItem = 1;
        window.PageValues().motorItem = 2;
        window.ExecuteCommand(ID_SIMULATION);
        const sim::RobotConfig config = PartOf<SimulationCommand>(window).Window()->Config();
        QCOMPARE(config.trim, -4);
        QCOMPARE(config.battery, sim::Battery::Rechargeable);
        QCOMPARE(config.motor, sim::MotorType::C);
    }
};

QTEST_MAIN(SimulationCommandTest)
#include "simulation_command_test.moc"
