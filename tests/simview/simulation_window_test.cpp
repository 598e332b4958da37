// The simulation window driven as a pupil drives it: its buttons clicked,
// the run advanced frame by frame without waiting on the clock, against an
// editor stand-in that hands out a small program and notes what it is told.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/FieldFile.h"
#include "sim/Simulator.h"
#include "sim/Trace.h"
#include "simview/FieldView.h"
#include "simview/SensorPlot.h"
#include "simview/SimViewTexts.h"
#include "simview/SimulationSettings.h"
#include "simview/SimulationWindow.h"
#include "support/ProgramImageBuilder.h"
#include "support/TempDir.h"

using namespace vok;
using vok::simview::SimulationWindow;

namespace {

// Program images written by address, as the robot reads them.
using Program = vok::testing::ProgramImageBuilder;

// Turns a program address into the slot number that the window passes to ShowRunningSlot and
// RunEnded, so each expectation is written by address.
int Slot(int address) {
    return isa::SlotOfAddress(address);
}

// start → forward 0.5 s → stop 0.2 s → end
Program TwoMotors() {
    // The start takes one tick, the forward motor 50, the stop 20 and the end one more. A full run
    // therefore leaves 72 ticks in the trace, as the step, run and end tests below expect.
    return Program()
        .Start(2)
        .Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 50, 3)
        .Motor(3, isa::SPEED_MEDIUM, isa::MOTOR_STOP, 20, 1)
        .End();
}

// Returns whatever the test has put in program and robot, and records every call the window makes.
// The tests then check how often the window built the program and which slots it highlighted.
class FakeHost : public simview::ISimulationHost {
public:
    // Each BuildProgram returns this unchanged. A test may change the image, problem, breakpoints
    // or ports between builds, and the window sees the change only on its next build.
    simview::SimulationProgram program;
    sim::RobotConfig robot;
    // Counts BuildProgram calls. The tests use it to show that a build happens only when a fresh
    // run begins, not on resume or between steps.
    int builds = 0;
    // Every slot passed to ShowRunningSlot, in order. Repeats would show up here, which is how the
    // step test proves that only changes are reported.
    std::vector<int> shown;
    // One entry per RunEnded call, holding the text shown and the slot the run stopped on.
    std::vector<std::pair<std::string, int>> ended;

    simview::SimulationProgram BuildProgram() override {
        ++builds;
        return program;
    }
    sim::RobotConfig RobotSettings() override { return robot; }
    void ShowRunningSlot(int slot) override { shown.push_back(slot); }
    void RunEnded(const std::string& text, int slot) override { ended.emplace_back(text, slot); }
    // Gives 0 both before any call and after the window itself reports slot 0. Reset and chart
    // edits report 0 to clear the highlight, so after them the result is also 0.
    int LastShown() const { return shown.empty() ? 0 : shown.back(); }
};

// Looks a child up by its object name. qFatal aborts the whole test binary when the child is
// missing, so a renamed widget fails at once instead of being dereferenced as null.
template <typename T>
T* Find(SimulationWindow& window, const char* name) {
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget named %s", name);
    return widget;
}

// A real mouse click at the button's centre goes through Qt's event handling, so a disabled button
// ignores it just as it would for a pupil.
void Click(SimulationWindow& window, const char* name) {
    QTest::mouseClick(Find<QPushButton>(window, name), Qt::LeftButton);
}

// The window reports ends, breakpoints, refusals and file errors in this label.
QString Status(SimulationWindow& window) {
    return Find<QLabel>(window, "status")->text();
}

// The expected texts are UTF-8 literals in this source, so they are decoded before being compared
// with widget texts.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A window with its own settings file in a folder of the test's.
struct Rig {
    testing::TempDir dir;
    FakeHost host;
    QString settings = QString::fromStdString(dir.File("vok/simulation.ini"));
    // Only the image is set, so the program has no problem text, no breakpoints and no port
    // settings unless a test adds them.
    explicit Rig(const Program& program = TwoMotors()) { host.program.image = program.Image(); }
};

} // namespace

class SimulationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheRobotSettingsAndTheControls() {
        Rig rig;
        // The aggregate order is trim, battery, motor, port 3, port 4, as the checks on the
        // controls below confirm one by one.
        rig.host.robot = sim::RobotConfig{3, sim::Battery::Rechargeable, sim::MotorType::C, isa::PortSensor::Infrared,
                                          isa::PortSensor::Line};
        // The window reads RobotSettings while it is constructed, so the controls already show the
        // host's set-up.
        SimulationWindow window(rig.host, rig.settings);
        QCOMPARE(window.windowTitle(), Utf8(simview::texts::kWindowTitle));
        QVERIFY(window.isWindow());
        QCOMPARE(Find<QSpinBox>(window, "trim")->value(), 3);
        QCOMPARE(Find<QComboBox>(window, "battery")->currentText(), Utf8("充電池"));
        QCOMPARE(Find<QComboBox>(window, "motor")->currentText(), Utf8("モータC"));
        QCOMPARE(Find<QComboBox>(window, "port3")->currentText(), Utf8("赤外線"));
        QCOMPARE(Find<QComboBox>(window, "port4")->currentText(), Utf8("ライン"));
        QCOMPARE(window.Config().trim, 3);
        QCOMPARE(window.Config().motor, sim::MotorType::C);
        // The settings file in the fresh folder does not exist yet, so no field is remembered and
        // the plain floor is chosen.
        QCOMPARE(window.FieldName(), std::string("empty"));
        for (const char* name : {"run", "pause", "step", "reset", "saveTrace"})
            Find<QPushButton>(window, name);
        Find<simview::FieldView>(window, "field_view");
        Find<simview::SensorPlot>(window, "sensor_plot");
        QComboBox* speed = Find<QComboBox>(window, "speed");
        // The last speed, index 3, is the one that other tests pick to finish a whole run inside a
        // single click.
        QCOMPARE(speed->count(), 4);
        QCOMPARE(speed->itemText(3), Utf8("いちばん速く"));
        QComboBox* field = Find<QComboBox>(window, "field");
        // Fields are found by their builtin name stored as item data, not by their shown text.
        for (const std::string& name : sim::BuiltinFieldNames())
            QVERIFY(field->findData(QString::fromStdString(name)) >= 0);
        QCOMPARE(field->itemText(field->findData(QStringLiteral("arena"))), Utf8("アリーナ"));
        QCOMPARE(field->itemText(field->count() - 1), Utf8("ファイルから..."));
        // Nothing built and nothing shown until the pupil runs it.
        QCOMPARE(rig.host.builds, 0);
        QVERIFY(rig.host.shown.empty());
    }

    // Each press runs one instruction; the highlight moves to the one next.
    void stepRunsOneInstructionPerPress() {
        Rig rig;
        SimulationWindow window(rig.host, rig.settings);
        struct Press {
            std::size_t ticks; // in the run so far
            int shown;         // the slot highlighted after it
        } presses[] = {{1, Slot(2)}, {51, Slot(3)}, {71, Slot(1)}, {72, Slot(1)}};
        for (const Press& p : presses) {
            Click(window, "step");
            QCOMPARE(window.Trace().size(), p.ticks);
            QCOMPARE(rig.host.LastShown(), p.shown);
        }
        // All four steps share one build, because a step continues the existing run.
        QCOMPARE(rig.host.builds, 1);
        // Only changes were told: one call per instruction.
        QCOMPARE(rig.host.shown, (std::vector<int>{Slot(2), Slot(3), Slot(1)}));
        QCOMPARE(rig.host.ended.size(), std::size_t(1));
        QCOMPARE(rig.host.ended[0].first, std::string(simview::texts::kEnded));
        QCOMPARE(rig.host.ended[0].second, Slot(1));
        QCOMPARE(Status(window), Utf8("エンドに着きました"));
        // After the end a step starts a fresh run of a freshly built program.
        Click(window, "step");
        QCOMPARE(rig.host.builds, 2);
        // The trace starts again from the fresh run's first tick.
        QCOMPARE(window.Trace().size(), std::size_t(1));
    }

    void keysRunPauseStepChooseTheSpeedAndClose() {
        Rig rig;
        SimulationWindow window(rig.host, rig.settings);
        // The window must be shown and active for the key clicks below to reach it.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(window.Trace().size(), std::size_t(1));
        // Control with 3 picks the third speed, index 2.
        QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(Find<QComboBox>(window, "speed")->currentIndex(), 2);
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(window.Playing());
        QTest::keyClick(&window, Qt::Key_F6);
        QVERIFY(!window.Playing());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void runPlaysFrameByFrameAndPauseHoldsIt() {
        Rig rig;
        SimulationWindow window(rig.host, rig.settings);
        QPushButton* pause = Find<QPushButton>(window, "pause");
        // Pause is disabled until something plays.
        QVERIFY(!pause->isEnabled());
        Click(window, "run");
        QVERIFY(window.Playing());
        QVERIFY(pause->isEnabled());
        // While playing, stepping and holding sensors by hand are both disabled; the pause below
        // enables the hold again.
        QVERIFY(!Find<QPushButton>(window, "step")->isEnabled());
        QVERIFY(!Find<QCheckBox>(window, "hold_touchRight")->isEnabled());
        // At the default speed, advancing by 30 adds exactly 30 ticks. They fall inside the
        // forward motor's 50, so it stays highlighted.
        window.AdvanceBy(30);
        QCOMPARE(window.Trace().size(), std::size_t(30));
        QCOMPARE(rig.host.LastShown(), Slot(2));
        const sim::Pose moved = Find<simview::FieldView>(window, "field_view")->Robot().pose;
        QVERIFY(moved.y < window.Run()->GetField().start.y); // it went up the field
        // The plot receives every tick of the run.
        QCOMPARE(Find<simview::SensorPlot>(window, "sensor_plot")->Ticks().size(), std::size_t(30));

        Click(window, "pause");
        QVERIFY(!window.Playing());
        QVERIFY(Find<QCheckBox>(window, "hold_touchRight")->isEnabled());
        window.AdvanceBy(10); // a frame that comes after the pause runs nothing
        QCOMPARE(window.Trace().size(), std::size_t(30));

        Click(window, "run");
        // 1000 is far more than the 42 ticks left. The run stops by itself at 72 ticks and reports
        // its end exactly once.
        window.AdvanceBy(1000);
        QCOMPARE(window.Trace().size(), std::size_t(72));
        QVERIFY(!window.Playing());
        QCOMPARE(rig.host.ended.size(), std::size_t(1));
        // Resuming after the pause continues the same run without a new build.
        QCOMPARE(rig.host.builds, 1);
    }

    void resetGoesBackToTheStart() {
        Rig rig;
        SimulationWindow window(rig.host, rig.settings);
        Click(window, "run");
        window.AdvanceBy(40);
        Click(window, "reset");
        QVERIFY(!window.Playing());
        // Reset discards the run object itself, not just its progress.
        QVERIFY(window.Run() == nullptr);
        QVERIFY(window.Trace().empty());
        QCOMPARE(rig.host.LastShown(), 0);
        auto* view = Find<simview::FieldView>(window, "field_view");
        const sim::FieldRead empty = sim::LoadField("empty");
        // The robot drawn in the view returns to the start pose of the current field.
        QCOMPARE(view->Robot().pose, empty.field.start);
        QVERIFY(Find<simview::SensorPlot>(window, "sensor_plot")->Ticks().empty());
        // Saving is disabled while the trace is empty.
        QVERIFY(!Find<QPushButton>(window, "saveTrace")->isEnabled());
        Click(window, "run");
        QCOMPARE(rig.host.builds, 2);
    }

    // The chart marks the loop's second motor; the pupil marks another on the way.
    void aMarkedSymbolPausesTheRunInFrontOfIt() {
        Rig rig;
        // This marks the stop motor that follows the forward one.
        rig.host.program.breakpointSlots = {Slot(3)};
        SimulationWindow window(rig.host, rig.settings);
        Click(window, "run");
        window.AdvanceBy(1000);
        QVERIFY(!window.Playing());
        // The run pauses before the marked instruction: the start plus the forward motor's 50
        // ticks, with the stop not yet begun.
        QCOMPARE(window.Trace().size(), std::size_t(51));
        QCOMPARE(rig.host.LastShown(), Slot(3));
        QCOMPARE(Status(window), Utf8(simview::texts::kAtBreakpoint));
        QVERIFY(rig.host.ended.empty());
        // Going on runs the marked one.
        Click(window, "run");
        window.AdvanceBy(5);
        // Resuming from the mark runs into the marked instruction instead of stopping on it again.
        QCOMPARE(window.Trace().size(), std::size_t(56));
        // A mark set while it runs stops it too.
        window.SetBreakpointSlots({Slot(1)});
        window.AdvanceBy(1000);
        // The run stops at 71 ticks, in front of the end, which is not run.
        QCOMPARE(window.Trace().size(), std::size_t(71));
        QCOMPARE(Status(window), Utf8(simview::texts::kAtBreakpoint));
        QCOMPARE(rig.host.LastShown(), Slot(1));
    }

    // The right bumper decides: yes turns (address 4), no goes on (address 5).
    void aSensorHeldByHandChangesTheWayTaken() {
        const Program program = Program()
                                    .Start(2)
                                    .Sensor(2, isa::SENSOR_PORT_TOUCH_RIGHT, 4, 5)
                                    .Motor(4, isa::SPEED_MEDIUM, isa::MOTOR_RTURN, 10, 1)
                                    .Motor(5, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 10, 1)
                                    .End();
        // Each pass uses a fresh rig and window, so the held case does not inherit anything from
        // the free case.
        for (const bool held : {false, true}) {
            Rig rig(program);
            SimulationWindow window(rig.host, rig.settings);
            Click(window, "step"); // the start
            QCOMPARE(rig.host.LastShown(), Slot(2));
            QCheckBox* hold = Find<QCheckBox>(window, "hold_touchRight");
            QVERIFY(hold->isEnabled());
            if (held)
                QTest::mouseClick(hold, Qt::LeftButton, {}, QPoint(5, hold->height() / 2));
            QCOMPARE(hold->isChecked(), held);
            // The reading label follows the hold box at once, before any further tick is run.
            QCOMPARE(Find<QLabel>(window, "reading_touchRight")->text(),
                     Utf8(held ? "タッチ右: はい" : "タッチ右: いいえ"));
            Click(window, "step"); // the decision
            // The tick that runs the decision records the held value in its sensor readings.
            QCOMPARE(window.Trace().back().sensors.touchRight, held);
            QCOMPARE(rig.host.LastShown(), held ? Slot(4) : Slot(5));
            // Running on lets go.
            Click(window, "run");
            // Starting to play releases any sensor held by hand.
            QVERIFY(!hold->isChecked());
        }
    }

    void theEndOfARunIsToldInPlainWords() {
        struct Case {
            const char* what;
            Program program;
            bool fastest;
            const char* text;
            int slot;
            std::size_t ticks;
        } cases[] = {
            {"end", TwoMotors(), false, "エンドに着きました", Slot(1), 72},
            {"end at once", TwoMotors(), true, "エンドに着きました", Slot(1), 72},
            {"an exit with no line", Program().Start(2).Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 30, isa::NO_LINK).End(), false,
             "つながっていない出口に来ました（スロット 3）", Slot(2), 31},
            {"time limit", Program().Start(2).Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_STOP, 30, 2), true, "60 秒たったので止めました",
             Slot(2), 6000},
        };
        for (const Case& c : cases) {
            Rig rig(c.program);
            SimulationWindow window(rig.host, rig.settings);
            if (c.fastest)
                Find<QComboBox>(window, "speed")->setCurrentIndex(3);
            Click(window, "run");
            if (!c.fastest)
                window.AdvanceBy(100000);
            QVERIFY2(!window.Playing(), c.what);
            QCOMPARE(window.Trace().size(), c.ticks);
            QCOMPARE(Status(window), Utf8(c.text));
            QCOMPARE(rig.host.ended.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(rig.host.ended[0].first), Utf8(c.text));
            QCOMPARE(rig.host.ended[0].second, c.slot);
            QCOMPARE(rig.host.LastShown(), c.slot);
        }
        QVERIFY(QString::fromUtf8(simview::texts::kUnlinkedExit).contains(Utf8("つながっていない出口")));
    }

    void aChartThatCannotRunSaysWhy() {
        Rig rig;
        // A non-empty problem makes the window refuse the run: no run object, nothing highlighted,
        // and the problem text shown in the status.
        rig.host.program.problem = "スタートがありません";
        SimulationWindow window(rig.host, rig.settings);
        Click(window, "run");
        QVERIFY(!window.Playing());
        QVERIFY(window.Run() == nullptr);
        QVERIFY(Status(window).contains(Utf8("スタートがありません")));
        QVERIFY(rig.host.shown.empty());
    }

    void anEditOfTheChartResetsTheRunAndTheNextRunBuildsIt() {
        Rig rig;
        SimulationWindow window(rig.host, rig.settings);
        Click(window, "run");
        window.AdvanceBy(20);
        QCOMPARE(rig.host.LastShown(), Slot(2));
        // The window does not notice this change until it is told about the edit.
        rig.host.program.image = Program().Start(3).Motor(3, isa::SPEED_MEDIUM, isa::MOTOR_STOP, 20, 1).End().Image();
        // The edit drops the run and clears the highlight even while the run is playing.
        window.ChartChanged();
        QVERIFY(!window.Playing());
        QVERIFY(window.Run() == nullptr);
        QVERIFY(window.Trace().empty());
        QCOMPARE(rig.host.LastShown(), 0);
        QCOMPARE(Status(window), Utf8("図が変わったので最初にもどしました"));
        Click(window, "step");
        QCOMPARE(rig.host.builds, 2);
        // The step rebuilds the program, so the new start's link to address 3 is followed.
        QCOMPARE(rig.host.LastShown(), Slot(3)); // the edited chart's way
    }

    // What the chart's symbols read on ports 3 and 4 is set up for the run;
    // a change of the robot's set-up by the pupil starts again.
    void portsFollowTheChartAndSettingsChangesReset() {
        Rig rig;
        // A port sensor named by the program is applied to the window's set-up when the run is
        // built.
        rig.host.program.port3 = isa::PortSensor::Infrared;
        SimulationWindow window(rig.host, rig.settings);
        // A sensor held before the first step stays held: taking the chart's
        // ports is no change of the pupil's.
        QCheckBox* hold = Find<QCheckBox>(window, "hold_port3");
        // The hold is set before the first step. The chart's ports are applied when that step
        // builds the run, and this does not count as a set-up change by the pupil.
        hold->setChecked(true);
        Click(window, "step");
        // Index 1 of the port 3 box is the infrared sensor.
        QCOMPARE(Find<QComboBox>(window, "port3")->currentIndex(), 1);
        QCOMPARE(window.Config().port3, isa::PortSensor::Infrared);
        QCOMPARE(window.Config().port4, isa::PortSensor::Line); // not read by the chart: as it was
        QVERIFY(hold->isChecked());
        QVERIFY(window.Trace().back().sensors.port3);
        // Any change of trim, battery or field by the pupil drops the current run.
        Find<QSpinBox>(window, "trim")->setValue(-4);
        QVERIFY(window.Run() == nullptr);
        QCOMPARE(Status(window), Utf8(simview::texts::kBackToStart));
        Click(window, "step");
        QVERIFY(window.Run() != nullptr);
        Find<QComboBox>(window, "battery")->setCurrentIndex(1);
        QVERIFY(window.Run() == nullptr);
        Click(window, "step");
        QVERIFY(window.ChooseField("maze"));
        QVERIFY(window.Run() == nullptr);
        QCOMPARE(Find<QComboBox>(window, "field")->currentData().toString(), QStringLiteral("maze"));
    }

    // The saved trace is the one `vok-cli simulate --trace` writes for the
    // same image, set-up and field.
    void theTraceIsSavedAsTheCommandLineWritesIt() {
        Rig rig;
        // The trim is set before the window exists, because the window reads the robot settings
        // only when it is constructed.
        rig.host.robot.trim = 2;
        SimulationWindow window(rig.host, rig.settings);
        QVERIFY(window.ChooseField("arena"));
        Click(window, "run");
        window.AdvanceBy(1000);
        QVERIFY(Find<QPushButton>(window, "saveTrace")->isEnabled());
        const QString path = QString::fromStdString(rig.dir.File("run.csv"));
        QVERIFY(window.SaveTraceTo(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const sim::FieldRead arena = sim::LoadField("arena");
        // The same image, the window's set-up and the arena are simulated directly. The saved file
        // must match that trace's CSV byte for byte.
        const sim::RunResult run =
            sim::Simulate(rig.host.program.image, window.Config(), arena.field, sim::DEFAULT_RUN_TICKS);
        QCOMPARE(file.readAll().toStdString(), sim::TraceCsv(run.trace));
        // A folder that is not there: said so, nothing crashes.
        QVERIFY(!window.SaveTraceTo(QString::fromStdString(rig.dir.File("no/such/folder/run.csv"))));
        QVERIFY(Status(window).startsWith(Utf8("記録を保存できませんでした")));
    }

    void anUnreadableFieldSaysWhyAndKeepsTheFieldShown() {
        Rig rig;
        const std::string bad = rig.dir.File("bad.xml");
        QFile file(QString::fromStdString(bad));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The element is left unclosed, so the file cannot be read as a field.
        file.write("<field width=\"10\">");
        file.close();
        SimulationWindow window(rig.host, rig.settings);
        QVERIFY(window.ChooseField("line"));
        // A field that fails to load leaves the previous field and its combo entry in place, and
        // the path appears in the status.
        QVERIFY(!window.ChooseField(bad));
        QVERIFY(Status(window).contains(QString::fromStdString(bad)));
        QCOMPARE(window.FieldName(), std::string("line"));
        QCOMPARE(Find<QComboBox>(window, "field")->currentData().toString(), QStringLiteral("line"));
        // A file that does not exist also fails and leaves the field unchanged.
        QVERIFY(!window.ChooseField(rig.dir.File("missing.xml")));
        QCOMPARE(window.FieldName(), std::string("line"));
    }

    void placeSizeAndFieldAreRememberedForTheUser() {
        Rig rig;
        const QRect place(40, 50, 1000, 800);
        {
            SimulationWindow window(rig.host, rig.settings);
            window.setGeometry(place);
            window.show();
            QVERIFY(window.ChooseField("maze"));
            // Closing the window writes its geometry and field to the settings file.
            window.close();
        }
        const simview::SimulationSettings saved = simview::ReadSimulationSettings(rig.settings);
        QCOMPARE(saved.field, std::string("maze"));
        QCOMPARE(saved.geometry.size(), place.size());
        {
            // Gone with the editor while open: kept too.
            SimulationWindow window(rig.host, rig.settings);
            QCOMPARE(window.FieldName(), std::string("maze"));
            // A new window restores the saved field and size on construction.
            QCOMPARE(window.geometry().size(), place.size());
            window.show();
            // This window is destroyed without a close, and the choice below is still written to
            // the settings file.
            QVERIFY(window.ChooseField("line"));
        }
        QCOMPARE(simview::ReadSimulationSettings(rig.settings).field, std::string("line"));
        // A field file that is gone: the plain floor, the reason shown, and
        // the saved choice left for when the file is back.
        const std::string gone = rig.dir.File("gone.xml");
        // This writes a null geometry and the path of a field file that does not exist.
        QVERIFY(simview::WriteSimulationSettings(rig.settings, {QRect(), gone}));
        {
            SimulationWindow window(rig.host, rig.settings);
            // The missing field falls back to the plain floor and the path is shown as the reason.
            QCOMPARE(window.FieldName(), std::string("empty"));
            QVERIFY(Status(window).contains(QString::fromStdString(gone)));
        }
        // The remembered choice is not overwritten by the fallback.
        QCOMPARE(simview::ReadSimulationSettings(rig.settings).field, gone);
        // Nothing saved, or not an INI file at all: nothing remembered.
        QVERIFY(simview::ReadSimulationSettings(QString::fromStdString(rig.dir.File("none.ini"))).field.empty());
        QFile junk(QString::fromStdString(rig.dir.File("junk.ini")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // These bytes are not INI syntax. Reading them must still return, with a null geometry.
        junk.write("\x01\x02[[[=\n\xff\xfe");
        junk.close();
        const simview::SimulationSettings read = simview::ReadSimulationSettings(junk.fileName());
        QVERIFY(read.geometry.isNull());
    }
};

QTEST_MAIN(SimulationWindowTest)
#include "simulation_window_test.moc"
