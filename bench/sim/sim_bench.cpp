// The simulator's speed: simulated seconds per second of wall time for a
// minute of a program that loops for ever, sensors read on every tick and
// the trace kept. The target is at least 1000 times real time.

#include <benchmark/benchmark.h>

#include "instructions/InstructionSet.h"
#include "sim/FieldFile.h"
#include "sim/Simulator.h"
#include "support/ProgramImageBuilder.h"

namespace {

using namespace vok;
using vok::testing::ProgramImageBuilder;

// The program's start leads to address 2; its end stands at address 1.
ProgramImageBuilder MinuteProgram() {
    ProgramImageBuilder image;
    image.Start(2).End();
    return image;
}

void RunMinute(benchmark::State& state, const ProgramImageBuilder& image, const sim::RobotConfig& config, const char* fieldName) {
    const sim::FieldRead field = sim::LoadField(fieldName);
    if (!field.ok) {
        state.SkipWithError(field.problem.c_str());
        return;
    }
    constexpr int kMinute = 60 * 100;
    for (auto _ : state) {
        const sim::RunResult run = sim::Simulate(image.Image(), config, field.field, kMinute);
        if (run.reason != sim::StopReason::TimeLimit) {
            state.SkipWithError("the program did not loop for the whole minute");
            return;
        }
        benchmark::DoNotOptimize(run.finalPose);
    }
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Forward in short steps; on the right bumper back off and turn left; in
// the arena with its walls, can, beacon and lamp.
void BM_MinuteBouncingInTheArena(benchmark::State& state) {
    ProgramImageBuilder image = MinuteProgram();
    image.Put(2, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_FWD), 3, 0, 10)
        .Put(3, isa::OPCODE_SENSOR_BASE + isa::SENSOR_PORT_TOUCH_RIGHT, 0, 4, 2)
        .Put(4, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_BACK), 5, 0, 100)
        .Put(5, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_LTURN), 2, 0, 50);
    sim::RobotConfig config;
    config.port3 = isa::PortSensor::Infrared;
    config.port4 = isa::PortSensor::Infrared;
    RunMinute(state, image, config, "arena");
}
BENCHMARK(BM_MinuteBouncingInTheArena)->Unit(benchmark::kMillisecond)->UseRealTime();

// Follow the oval line's edge with the right line sensor, inside a loop
// that is opened again and again.
void BM_MinuteFollowingTheLine(benchmark::State& state) {
    ProgramImageBuilder image = MinuteProgram();
    image.Put(2, isa::OPCODE_LOOP_BEGIN, 3, 0, 200)
        .Put(3, isa::OPCODE_SENSOR_BASE + isa::SENSOR_PORT_RIGHT, 0, 4, 5)
        .Put(4, isa::MotorOpcode(isa::SPEED_SLOW, isa::MOTOR_LTURN), 6, 0, 20)
        .Put(5, isa::MotorOpcode(isa::SPEED_SLOW, isa::MOTOR_FWD), 6, 0, 20)
        .Put(6, isa::OPCODE_LOOP_END, 7, 0, 0)
        .Put(7, isa::OPCODE_LOOP_END, 3, 0, 0); // nothing open: straight back to the sensor
    RunMinute(state, image, sim::RobotConfig{}, "line");
}
BENCHMARK(BM_MinuteFollowingTheLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
