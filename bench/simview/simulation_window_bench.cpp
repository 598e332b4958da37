// The simulation window at いちばん速く: 実行 pressed on a minute's run in the
// arena, the run made, every tick kept for the trace, handed to the field
// view and the plot, and the whole window drawn in its final state. Must
// stay under 0.2 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "instructions/InstructionSet.h"
#include "simview/SimulationWindow.h"

namespace {

using namespace vok;

// Forward, and on the right bumper back off and twist: it roams the arena
// until the time limit.
class RoamingHost : public simview::ISimulationHost {
public:
    RoamingHost() {
        program_.image.fill(0xFF);
        Put(0, isa::OPCODE_START, 0, 2, 2);
        Put(1, isa::OPCODE_END, 0, 1, 1);
        Put(2, isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_FWD), 3, 0, 10);
        Put(3, static_cast<std::uint8_t>(isa::OPCODE_SENSOR_BASE + isa::SENSOR_PORT_TOUCH_RIGHT), 0, 4, 2);
        Put(4, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_BACK), 5, 0, 60);
        Put(5, isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_LTWIST), 2, 0, 40);
    }
    simview::SimulationProgram BuildProgram() override { return program_; }
    sim::RobotConfig RobotSettings() override { return {}; }
    void ShowRunningSlot(int) override {}
    void RunEnded(const std::string&, int slot) override { endSlot = slot; }
    int endSlot = 0;

private:
    void Put(int address, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        const std::size_t at = static_cast<std::size_t>(isa::SlotOfAddress(address)) * 4;
        program_.image[at] = b0;
        program_.image[at + 1] = b1;
        program_.image[at + 2] = b2;
        program_.image[at + 3] = b3;
    }
    simview::SimulationProgram program_;
};

void BM_WindowMinuteAtFullSpeed(benchmark::State& state) {
    RoamingHost host;
    // No settings file of the user's is read or written.
    simview::SimulationWindow window(host, QStringLiteral("/dev/null/simulation.ini"));
    if (!window.ChooseField("arena")) {
        state.SkipWithError("the arena does not load");
        return;
    }
    window.resize(1280, 900);
    window.show();
    QApplication::processEvents();
    auto* speed = window.findChild<QComboBox*>(QStringLiteral("speed"));
    auto* run = window.findChild<QPushButton*>(QStringLiteral("run"));
    auto* reset = window.findChild<QPushButton*>(QStringLiteral("reset"));
    speed->setCurrentIndex(speed->count() - 1);
    for (auto _ : state) {
        reset->click();
        run->click();
        window.repaint();
        if (!window.Run() || window.Run()->Reason() != sim::StopReason::TimeLimit || window.Trace().size() != 6000) {
            state.SkipWithError("the run did not go the whole minute");
            return;
        }
    }
}
BENCHMARK(BM_WindowMinuteAtFullSpeed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
