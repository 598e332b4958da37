// The simulation window's drawing as the pupil sees it at ×1: the field view
// at 1024 × 768 on the arena, one frame being one tick of a real run (the
// robot moved, its way grown, the view repainted), with a fresh way and
// with a minute's way already drawn; the sensor plot's frame at its size in
// the window; and a minute run as fast as possible with its final state
// drawn. A frame at 60 frames per second must stay under 4 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "instructions/InstructionSet.h"
#include "sim/FieldFile.h"
#include "sim/Simulator.h"
#include "simview/FieldView.h"
#include "simview/SensorPlot.h"

namespace {

using namespace vok;

constexpr int kMinuteTicks = 60 * 100;

// Forward in short steps; on the right bumper back off and turn left: the
// robot roams the whole arena, meeting its walls, can, beacon and lamp.
sim::ProgramImage Roaming() {
    sim::ProgramImage bytes{};
    bytes.fill(0xFF);
    auto put = [&bytes](int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * 4;
        bytes[at] = b0;
        bytes[at + 1] = b1;
        bytes[at + 2] = b2;
        bytes[at + 3] = b3;
    };
    put(0, isa::OPCODE_START, 0, 2, 2);
    put(1, isa::OPCODE_END, 0, 1, 1);
    put(2, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_FWD), 3, 0, 10);
    put(3, static_cast<std::uint8_t>(isa::OPCODE_SENSOR_BASE + isa::SENSOR_PORT_TOUCH_RIGHT), 0, 4, 2);
    put(4, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_BACK), 5, 0, 100);
    put(5, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_LTURN), 2, 0, 50);
    return bytes;
}

sim::RobotConfig Config() {
    sim::RobotConfig config;
    config.port3 = isa::PortSensor::Infrared;
    config.port4 = isa::PortSensor::Line;
    return config;
}

// The arena in a shown view of the window's field size, and a run on it.
struct Scene {
    Scene() {
        const sim::FieldRead read = sim::LoadField("arena");
        ok = read.ok;
        field = read.field;
        view.resize(1024, 768);
        view.SetField(field);
        view.show();
        QApplication::processEvents();
        Restart();
    }

    void Restart() { simulator = std::make_unique<sim::Simulator>(image, config, field); }

    // One tick of the run onto the view, then the frame drawn.
    void Frame() {
        if (simulator->Finished())
            Restart();
        const sim::TickRecord tick = simulator->Step();
        view.ExtendPath({tick.pose});
        view.SetRobot({tick.pose, tick.sensors, config});
        view.repaint();
    }

    bool ok = false;
    sim::Field field;
    sim::ProgramImage image = Roaming();
    sim::RobotConfig config = Config();
    simview::FieldView view;
    std::unique_ptr<sim::Simulator> simulator;
};

std::vector<sim::Pose> Poses(const std::vector<sim::TickRecord>& ticks) {
    std::vector<sim::Pose> poses;
    poses.reserve(ticks.size());
    for (const sim::TickRecord& t : ticks)
        poses.push_back(t.pose);
    return poses;
}

// False, and the benchmark skipped, when the arena did not load.
bool Loaded(const Scene& scene, benchmark::State& state) {
    if (!scene.ok)
        state.SkipWithError("the arena does not load");
    return scene.ok;
}

// A minute's way, run on the scene's field, added to its view.
void ExtendByAMinute(Scene& scene) {
    const sim::RunResult minute = sim::Simulate(scene.image, scene.config, scene.field, kMinuteTicks);
    scene.view.ExtendPath(Poses(minute.trace));
}

// The plot at its own size on the screen, painted once.
void Show(simview::SensorPlot& plot) {
    plot.resize(plot.sizeHint());
    plot.show();
    QApplication::processEvents();
}

void BM_FieldViewFrame(benchmark::State& state) {
    Scene scene;
    if (!Loaded(scene, state))
        return;
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_FieldViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with a minute's way already in the view's picture.
void BM_FieldViewFrameAfterAMinute(benchmark::State& state) {
    Scene scene;
    if (!Loaded(scene, state))
        return;
    ExtendByAMinute(scene);
    scene.view.repaint();
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_FieldViewFrameAfterAMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole picture made again with a minute's way: what a new size costs.
void BM_FieldViewRedrawnAfterResize(benchmark::State& state) {
    Scene scene;
    if (!Loaded(scene, state))
        return;
    ExtendByAMinute(scene);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        scene.view.resize(wide ? 1030 : 1024, 768);
        scene.view.repaint();
    }
}
BENCHMARK(BM_FieldViewRedrawnAfterResize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plot full with 30 s of a real run; each frame one tick more.
void BM_SensorPlotFrame(benchmark::State& state) {
    Scene scene;
    if (!Loaded(scene, state))
        return;
    simview::SensorPlot plot;
    Show(plot);
    const sim::RunResult run = sim::Simulate(scene.image, scene.config, scene.field, simview::PLOT_TICKS);
    plot.Append(run.trace);
    for (auto _ : state) {
        if (scene.simulator->Finished())
            scene.Restart();
        plot.Append({scene.simulator->Step()});
        plot.repaint();
    }
}
BENCHMARK(BM_SensorPlotFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A minute's run as fast as possible: every tick handed to the view and the
// plot as the window does in one go, and the final state drawn.
void BM_MinuteAtFullSpeedDrawn(benchmark::State& state) {
    Scene scene;
    if (!Loaded(scene, state))
        return;
    simview::SensorPlot plot;
    Show(plot);
    for (auto _ : state) {
        scene.view.ClearPath();
        plot.Clear();
        const sim::RunResult minute = sim::Simulate(scene.image, scene.config, scene.field, kMinuteTicks);
        scene.view.ExtendPath(Poses(minute.trace));
        const sim::TickRecord& last = minute.trace.back();
        scene.view.SetRobot({last.pose, last.sensors, scene.config});
        plot.Append(minute.trace);
        scene.view.repaint();
        plot.repaint();
    }
}
BENCHMARK(BM_MinuteAtFullSpeedDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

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
