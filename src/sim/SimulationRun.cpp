/*
 * Drives a simulation tick by tick, with breakpoints on slots, a tick limit and a paused or
 * finished state. Every run method goes through RunOneTick, which enforces the limit, and ends in
 * PauseHere, which sets state_. passBreakpoint_ lets the next run leave the breakpoint it stopped
 * on.
 */
#include "sim/SimulationRun.h"

#include <algorithm>

namespace vok::sim {

SimulationRun::SimulationRun(const ProgramImage& image, const RobotConfig& config, std::shared_ptr<const Field> field,
                             int maxTicks)
    : field_(std::move(field)), sim_(image, config, *field_), maxTicks_(std::max(1, maxTicks)) {}

void SimulationRun::SetBreakpoints(const std::vector<int>& slots) {
    breakpoints_ = std::set<int>(slots.begin(), slots.end());
    // Removing the breakpoint the run is paused on turns the state into a plain pause.
    if (state_ == State::PausedAtBreakpoint && !AtBreakpoint())
        state_ = State::Paused;
}

bool SimulationRun::AtBreakpoint() const {
    return !sim_.Finished() && sim_.BetweenInstructions() && breakpoints_.count(sim_.Slot()) != 0;
}

void SimulationRun::PauseHere() {
    if (sim_.Finished()) {
        state_ = State::Finished;
    } else if (AtBreakpoint()) {
        state_ = State::PausedAtBreakpoint;
        // Set so that the next RunTicks steps off this slot instead of stopping again at once.
        passBreakpoint_ = true;
    } else {
        state_ = State::Paused;
    }
}

TickRecord SimulationRun::RunOneTick() {
    const TickRecord tick = sim_.Step();
    passBreakpoint_ = false;
    lastReadings_ = tick.sensors;
    // The limit is checked after the step, so with maxTicks 1 exactly one tick runs before the run
    // stops.
    if (sim_.Ticks() >= maxTicks_)
        sim_.StopAtTimeLimit();
    return tick;
}

int SimulationRun::RunTicks(int n, const TickSink& sink) {
    int ran = 0;
    while (ran < n && !sim_.Finished()) {
        // The loop stops before running a tick at a breakpoint slot. passBreakpoint_ is true only
        // on the first tick after pausing there, and RunOneTick clears it.
        if (AtBreakpoint() && !passBreakpoint_)
            break;
        const TickRecord tick = RunOneTick();
        ++ran;
        if (sink)
            sink(tick);
    }
    // Called even when no tick ran, so a run that stops at a breakpoint on entry still reports
    // PausedAtBreakpoint.
    PauseHere();
    return ran;
}

std::vector<TickRecord> SimulationRun::RunTicks(int n) {
    std::vector<TickRecord> ticks;
    RunTicks(n, [&ticks](const TickRecord& t) { ticks.push_back(t); });
    return ticks;
}

std::vector<TickRecord> SimulationRun::StepInstruction() {
    std::vector<TickRecord> ticks;
    // Runs at least one tick, then keeps going until the simulator is between instructions again.
    // Breakpoints are not checked on the way.
    while (!sim_.Finished()) {
        ticks.push_back(RunOneTick());
        if (sim_.BetweenInstructions())
            break;
    }
    PauseHere();
    return ticks;
}

int SimulationRun::RunToEnd(const TickSink& sink) {
    // Never more than the time limit: each tick run counts towards it.
    return RunTicks(maxTicks_, sink);
}

} // namespace vok::sim
