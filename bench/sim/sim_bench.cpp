// The simulator's speed: simulated seconds per second of wall time for a
// minute of a program that loops for ever, sensors read on every tick and
// the trace kept. The target is at least 1000 times real time.

#include <benchmark/benchmark.h>

#include "instructions/InstructionSet.h"
#include "sim/FieldFile.h"
#include "sim/Simulator.h"

namespace {

using namespace vok;

class Image {
public:
    Image() {
        bytes_.fill(0xFF);
        bytes_[0] = bytes_[1] = bytes_[2] = bytes_[3] = 0;
        Put(0, isa::OPCODE_START, 0, 2, 2);
        Put(1, isa::OPCODE_END, 0, 1, 1);
    }
    Image& Put(int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * 4;
        bytes_[at] = b0;
        bytes_[at + 1] = b1;
        bytes_[at + 2] = b2;
        bytes_[at + 3] = b3;
        return *this;
    }
    const sim::ProgramImage& Bytes() const { return bytes_; }

private:
    sim::ProgramImage bytes_{};
};

void RunMinute(benchmark::State& state, const Image& image, const sim::RobotConfig& config, const char* fieldName) {
    const sim::FieldRead field = sim::LoadField(fieldName);
    if (!field.ok) {
        state.SkipWithError(field.problem.c_str());
        return;
    }
    constexpr int kMinute = 60 * 100;
    for (auto _ : state) {
        const sim::RunResult run = sim::Simulate(image.Bytes(), config, field.field, kMinute);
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
    Image image;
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
    Image image;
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
