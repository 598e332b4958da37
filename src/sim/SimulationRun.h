#pragma once
// A run as the simulation window drives it: a few ticks at a time, one
// instruction at a time, pausing before a symbol marked to stop at, with
// sensors held by hand and a time limit. It keeps no ticks itself: each call
// hands the ticks it ran to the caller, who keeps what it shows.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "sim/Field.h"
#include "sim/RobotConfig.h"
#include "sim/RobotModel.h"
#include "sim/Simulator.h"

namespace vok::sim {

// A run is cut off after this many ticks unless told otherwise: a minute,
// as `vok-cli simulate` does.
inline constexpr int DEFAULT_RUN_TICKS = 60 * model::TICKS_PER_SECOND;

class SimulationRun {
public:
    enum class State {
        Paused,             // not finished; the caller decides when it goes on
        PausedAtBreakpoint, // in front of a marked instruction, which the next call runs
        Finished,           // Reason() says why
    };

    using TickSink = std::function<void(const TickRecord&)>;

    // The field is shared, never copied: a field's floor picture may be large.
    SimulationRun(const ProgramImage& image, const RobotConfig& config, std::shared_ptr<const Field> field,
                  int maxTicks = DEFAULT_RUN_TICKS);
    // The simulator holds a reference to the field kept here.
    SimulationRun(const SimulationRun&) = delete;
    SimulationRun& operator=(const SimulationRun&) = delete;

    // Slots whose instruction the run stops in front of.
    void SetBreakpoints(const std::vector<int>& slots);
    // Sensors held by hand from the next tick on (see Simulator::HoldSensors).
    void HoldSensors(const SensorReadings& held) { sim_.HoldSensors(held); }

    // Runs up to n ticks; fewer when the run ends or arrives in front of a
    // marked instruction. Each tick run goes to `sink` (may be empty); the
    // count run is returned.
    int RunTicks(int n, const TickSink& sink);
    std::vector<TickRecord> RunTicks(int n);
    // Runs the ticks of one instruction: the rest of the one part way
    // through, else the next one whole (even when it is marked).
    std::vector<TickRecord> StepInstruction();
    // Runs on until the run ends (at the latest at the time limit) or
    // arrives in front of a marked instruction, however many ticks that is.
    int RunToEnd(const TickSink& sink);

    State GetState() const { return state_; }
    bool Finished() const { return sim_.Finished(); }
    StopReason Reason() const { return sim_.Reason(); }
    int StopSlot() const { return sim_.StopSlot(); }
    // The instruction running, or the one to run next.
    int CurrentSlot() const { return sim_.Slot(); }
    int Ticks() const { return sim_.Ticks(); }
    int MaxTicks() const { return maxTicks_; }
    Pose CurrentPose() const { return sim_.CurrentPose(); }
    // The readings of the last tick run; none detect before the first.
    const SensorReadings& LastReadings() const { return lastReadings_; }
    const Field& GetField() const { return *field_; }

private:
    bool AtBreakpoint() const;
    TickRecord RunOneTick();
    void PauseHere();

    std::shared_ptr<const Field> field_; // before sim_, which refers to it
    Simulator sim_;
    int maxTicks_;
    std::set<int> breakpoints_;
    // The instruction in front of which the run paused is run next, not
    // stopped at again.
    bool passBreakpoint_ = false;
    State state_ = State::Paused;
    SensorReadings lastReadings_;
};

} // namespace vok::sim
