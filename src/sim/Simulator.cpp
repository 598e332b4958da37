/*
 * Runs a program image one tick at a time. Each Step reads the sensors at the pose where the tick
 * begins, moves the robot by the current instruction's wheel speeds, and on the instruction's last
 * tick calls FinishInstruction, which follows an exit link or stops the run. BeginInstruction
 * loads a slot's bytes on the first tick of each instruction, so ticksLeft_ being 0 means no
 * instruction is part way through. Open loops sit on a fixed stack of MAX_OPEN_LOOPS entries.
 * Simulate drives one Simulator up to a tick limit and gathers the outcome.
 */
#include "sim/Simulator.h"

#include <algorithm>

#include "sim/RobotModel.h"
#include "sim/SimMath.h"

namespace vok::sim {

namespace {

// Instruction returns these bytes for a slot outside the image, and GoTo refuses a link whose slot
// holds exactly these bytes.
constexpr std::array<std::uint8_t, 4> kEmptySlot{0xFF, 0xFF, 0xFF, 0xFF};

// Bisection steps when a move runs into something: the robot ends within
// 1/4096 of a tick's travel of the point of contact.
constexpr int kContactSteps = 12;

} // namespace

// Solids is built once from the field, so walls and obstacles stay fixed for the run. The heading
// is kept in radians, normalised to [0, 2π).
Simulator::Simulator(const ProgramImage& image, const RobotConfig& config, const Field& field)
    : image_(image), config_(config), field_(field), solids_(field), x_(field.start.x), y_(field.start.y),
      heading_(NormalizeRadians(DegreesToRadians(field.start.heading))) {}

Pose Simulator::CurrentPose() const {
    // A heading a hair below 2π can convert to 360.0, so it is folded to 0 to keep the degrees in
    // [0, 360).
    double degrees = RadiansToDegrees(heading_);
    if (degrees >= 360.0)
        degrees = 0.0;
    return Pose{x_, y_, degrees};
}

std::array<std::uint8_t, 4> Simulator::Instruction(int slot) const {
    if (slot < 0 || slot >= isa::PROGRAM_SLOTS)
        return kEmptySlot;
    // Slot 3 starts at byte 3 * INSTRUCTION_SIZE. Slots are checked against PROGRAM_SLOTS first,
    // so the four reads stay inside the image.
    const std::size_t at = static_cast<std::size_t>(slot) * isa::INSTRUCTION_SIZE;
    return {image_[at], image_[at + 1], image_[at + 2], image_[at + 3]};
}

void Simulator::Stop(StopReason reason, int slot) {
    reason_ = reason;
    stopSlot_ = slot;
}

void Simulator::StopAtTimeLimit() {
    // A run that already stopped keeps its reason. lastSlot_ is used rather than slot_ because
    // slot_ may already point past the instruction that was running.
    if (!Finished())
        Stop(StopReason::TimeLimit, lastSlot_);
}

// Every instruction gets one tick with the wheels stopped, except a motor operation, which gets
// its MotorTime in ticks. That count is at least 1, so a zero time still takes a tick.
void Simulator::BeginInstruction() {
    current_ = Instruction(slot_);
    ticksLeft_ = 1;
    wheels_ = {};
    if (isa::ClassOf(current_[0]) == isa::InstructionClass::Motor) {
        ticksLeft_ = std::max(1, isa::MotorTime(current_));
        wheels_ = WheelSpeedsOf(current_[0], config_);
    }
}

void Simulator::GoTo(std::uint8_t link) {
    const int target = isa::SlotOfAddress(link);
    if (link == isa::NO_LINK || target >= isa::PROGRAM_SLOTS || Instruction(target) == kEmptySlot) {
        // The stop names slot_, the instruction whose exit failed, because slot_ has not been
        // moved yet.
        Stop(StopReason::UnlinkedExit, slot_);
        return;
    }
    slot_ = target;
}

// This runs after the instruction's last tick. A sensor decision branches on detected_, which Step
// set during that tick.
void Simulator::FinishInstruction() {
    const std::array<std::uint8_t, 4>& in = current_;
    switch (isa::ClassOf(in[0])) {
    case isa::InstructionClass::Start:
        GoTo(in[2]);
        return;
    case isa::InstructionClass::End:
        Stop(StopReason::End, slot_);
        return;
    case isa::InstructionClass::Motor:
        GoTo(in[1]);
        return;
    case isa::InstructionClass::Sensor:
        GoTo(detected_ ? in[2] : in[3]);
        return;
    case isa::InstructionClass::LoopBegin:
        if (depth_ == MAX_OPEN_LOOPS) {
            Stop(StopReason::LoopsTooDeep, slot_);
            return;
        }
        // A pass count of 0 in byte 3 is treated as 1. With a count of 3, the loop end lowers it
        // to 2 and then 1, jumping back each time; at 0 it pops the loop, so the body runs 3
        // times.
        loops_[depth_++] = OpenLoop{slot_, std::max(1, static_cast<int>(in[3]))};
        GoTo(in[1]);
        return;
    case isa::InstructionClass::LoopEnd:
        // A loop end with no open loop just follows its own link.
        if (depth_ == 0) {
            GoTo(in[1]);
            return;
        }
        if (--loops_[depth_ - 1].count > 0) {
            // The jump goes through the loop begin's link rather than to the begin itself, so no
            // second loop is pushed.
            GoTo(Instruction(loops_[depth_ - 1].slot)[1]); // the first symbol of its body
            return;
        }
        --depth_;
        GoTo(in[1]);
        return;
    case isa::InstructionClass::Unknown:
        break;
    }
    Stop(StopReason::BadInstruction, slot_);
}

void Simulator::Move(WheelSpeeds wheels) {
    // With both wheels stopped there is nothing to move and nothing to check.
    if (wheels.left == 0.0 && wheels.right == 0.0)
        return;
    const Placement from{x_, y_, heading_};
    auto blocked = [&](const Placement& p) {
        const Frame f = Frame::Of(p.x, p.y, p.heading);
        return solids_.Overlap(OrientedBox::InFrame(f, -model::BODY_REAR_MM, model::BODY_FRONT_MM,
                                                    -model::BODY_HALF_WIDTH_MM, model::BODY_HALF_WIDTH_MM));
    };
    Placement to = Drive(from, wheels, model::TICK_S);
    if (blocked(to)) {
        // The wheels slip from the moment of contact: keep the longest part
        // of the tick's move that stays clear.
        double clear = 0.0;
        double stuck = 1.0;
        // If every trial placement is blocked, the robot stays where the tick began. Otherwise it
        // ends at the last clear fraction that was found.
        to = from;
        for (int i = 0; i < kContactSteps; ++i) {
            const double mid = (clear + stuck) / 2;
            const Placement p = Drive(from, wheels, model::TICK_S * mid);
            if (blocked(p)) {
                stuck = mid;
            } else {
                clear = mid;
                to = p;
            }
        }
    }
    x_ = to.x;
    y_ = to.y;
    heading_ = to.heading;
}

// Order matters here. The sensors are read at the starting pose, before Move, and the held sensors
// are ORed on top. The record's pose is taken after the move. Once the run has finished, Step
// returns a default record.
TickRecord Simulator::Step() {
    TickRecord record;
    if (Finished())
        return record;
    if (ticksLeft_ == 0)
        BeginInstruction();
    record.tick = tick_;
    record.slot = slot_;
    lastSlot_ = slot_;
    record.sensors = Sense(Frame::Of(x_, y_, heading_), field_, solids_, config_);
    record.sensors.touchRight |= held_.touchRight;
    record.sensors.touchLeft |= held_.touchLeft;
    record.sensors.port3 |= held_.port3;
    record.sensors.port4 |= held_.port4;
    record.sensors.irReceiver |= held_.irReceiver;
    record.sensors.light |= held_.light;
    record.wheels = wheels_;
    if (isa::ClassOf(current_[0]) == isa::InstructionClass::Sensor)
        detected_ = record.sensors.Port(current_[0] - isa::OPCODE_SENSOR_BASE);
    Move(wheels_);
    record.pose = CurrentPose();
    ++tick_;
    if (--ticksLeft_ == 0)
        FinishInstruction();
    return record;
}

RunResult Simulate(const ProgramImage& image, const RobotConfig& config, const Field& field, int maxTicks,
                   bool keepTrace) {
    Simulator sim(image, config, field);
    RunResult result;
    // The reservation is capped at 2^20 records; a longer trace grows as ticks are pushed.
    if (keepTrace)
        result.trace.reserve(static_cast<std::size_t>(std::max(0, std::min(maxTicks, 1 << 20))));
    auto inGoal = [&](const Pose& p) { return field.goal && field.goal->Contains(p.x, p.y); };
    // goalTicks counts ticks run. It is 0 only when the start pose already lies in the goal;
    // otherwise it is the tick index plus one of the first tick ending in the goal.
    if (inGoal(sim.CurrentPose()))
        result.goalTicks = 0;
    while (!sim.Finished() && sim.Ticks() < maxTicks) {
        const TickRecord tick = sim.Step();
        if (result.goalTicks < 0 && inGoal(tick.pose))
            result.goalTicks = sim.Ticks();
        if (keepTrace)
            result.trace.push_back(tick);
    }
    // This only changes a run still going, which happens when the loop ended at maxTicks.
    sim.StopAtTimeLimit();
    result.reason = sim.Reason();
    result.slot = sim.StopSlot();
    result.ticks = sim.Ticks();
    result.finalPose = sim.CurrentPose();
    return result;
}

} // namespace vok::sim
