#pragma once
// Runs a 512-byte program image on a field, tick by tick, exactly as the
// robot steps through it: the same image, set-up and field give the same
// run on every machine.
//
// Execution starts at program slot 1 (the start terminal, address 0); a
// link byte n leads to slot n + 1. Each instruction takes whole ticks of
// 10 ms: a motor operation one tick per hundredth of a second of its time
// (at least one), every other instruction one. The wheels turn only during
// a motor operation's ticks. Sensors are read at the start of each tick.

#include <array>
#include <cstdint>
#include <vector>

#include "instructions/InstructionSet.h"
#include "sim/Field.h"
#include "sim/Motion.h"
#include "sim/Pose.h"
#include "sim/RobotConfig.h"
#include "sim/Sensors.h"
#include "sim/Solids.h"

namespace vok::sim {

using ProgramImage = std::array<std::uint8_t, isa::PROGRAM_IMAGE_SIZE>;

// At most this many loops are open at once.
inline constexpr int MAX_OPEN_LOOPS = 10;

enum class StopReason {
    Running,
    End,            // the end terminal's tick is over
    UnlinkedExit,   // the exit taken has no link, or its link leads to an empty slot or out of the image
    BadInstruction, // the slot holds no instruction the robot knows
    LoopsTooDeep,   // a loop begin with MAX_OPEN_LOOPS loops already open
    TimeLimit,      // the run was cut off
};

// One tick: the slot whose instruction occupies it, the pose at its end,
// the wheel speeds during it and every sensor's reading during it.
struct TickRecord {
    int tick = 0; // from 0; starts at tick * 10 ms
    int slot = 0;
    Pose pose;
    WheelSpeeds wheels;
    SensorReadings sensors;
};

class Simulator {
public:
    // The field must outlive the simulator (a temporary one is refused).
    Simulator(const ProgramImage& image, const RobotConfig& config, const Field& field);
    Simulator(const ProgramImage&, const RobotConfig&, const Field&&) = delete;

    bool Finished() const { return reason_ != StopReason::Running; }
    // Runs one tick. Call only while the run is not finished.
    TickRecord Step();
    // Ends a run that is still going, for the time limit.
    void StopAtTimeLimit();
    // Sensors pressed by hand: each one set reads "detects" from the next
    // tick on, whatever the field says; none set leaves the run as it is.
    void HoldSensors(const SensorReadings& held) { held_ = held; }
    const SensorReadings& HeldSensors() const { return held_; }

    StopReason Reason() const { return reason_; }
    // The slot that a stop names: the instruction whose exit is unlinked,
    // the bad instruction, the loop begin one too deep, the end terminal; for
    // a time limit the instruction that was running.
    int StopSlot() const { return stopSlot_; }
    int Ticks() const { return tick_; }       // ticks run so far
    int Slot() const { return slot_; }        // the instruction that runs next (or ran last)
    // True when the next tick begins the instruction in Slot(): no
    // instruction is part way through.
    bool BetweenInstructions() const { return ticksLeft_ == 0; }
    int OpenLoops() const { return depth_; }
    Pose CurrentPose() const;

private:
    struct OpenLoop {
        int slot = 0;  // the loop begin's
        int count = 0; // passes still to go, the current one included
    };

    std::array<std::uint8_t, 4> Instruction(int slot) const;
    void BeginInstruction();
    void FinishInstruction();
    void GoTo(std::uint8_t link);
    void Stop(StopReason reason, int slot);
    void Move(WheelSpeeds wheels);

    ProgramImage image_;
    RobotConfig config_;
    const Field& field_;
    Solids solids_;

    StopReason reason_ = StopReason::Running;
    int stopSlot_ = 0;
    int tick_ = 0;
    int slot_ = 1;
    int lastSlot_ = 1; // of the last tick run
    int ticksLeft_ = 0; // of the current instruction; 0 before it begins
    std::array<std::uint8_t, 4> current_{};
    WheelSpeeds wheels_;
    bool detected_ = false; // a sensor decision's reading, from its tick
    SensorReadings held_;
    std::array<OpenLoop, MAX_OPEN_LOOPS> loops_{};
    int depth_ = 0;
    double x_ = 0;
    double y_ = 0;
    double heading_ = 0; // radians, clockwise from up, [0, 2π)
};

// A whole run, cut off after maxTicks ticks.
struct RunResult {
    StopReason reason = StopReason::Running;
    int slot = 0; // as Simulator::StopSlot
    int ticks = 0;
    Pose finalPose;
    // The ticks run when the robot's middle first stood in the field's goal
    // zone (0: at the start); -1 when it never did or the field has none.
    int goalTicks = -1;
    // One per tick, the last the tick the run ended in; empty when the run
    // was asked to keep none.
    std::vector<TickRecord> trace;
};

// keepTrace false: only how the run ended, not every tick (an hour's run
// would hold some 20 MB of ticks nobody reads).
RunResult Simulate(const ProgramImage& image, const RobotConfig& config, const Field& field, int maxTicks,
                   bool keepTrace = true);

} // namespace vok::sim
