// The run as the simulation window drives it: a few ticks or one
// instruction at a time, stopping in front of marked symbols, with sensors
// held by hand and a time limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "SimTestSupport.h"
#include "sim/SimulationRun.h"

namespace vok::sim {
namespace {

using test::OpenField;
using test::Program;
using test::SlotOf;

std::shared_ptr<const Field> Shared(Field field) {
    return std::make_shared<const Field>(std::move(field));
}

// start → forward 0.5 s → stop 0.2 s → end
Program TwoMotors() {
    Program p;
    p.Start(2)
        .Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 50, 3)
        .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 20, 1)
        .End();
    return p;
}

std::vector<int> SlotsOf(const std::vector<TickRecord>& ticks) {
    std::vector<int> slots;
    for (const TickRecord& t : ticks)
        slots.push_back(t.slot);
    return slots;
}

void ExpectSameTick(const TickRecord& a, const TickRecord& b) {
    EXPECT_EQ(a.tick, b.tick);
    EXPECT_EQ(a.slot, b.slot);
    EXPECT_EQ(a.pose, b.pose);
    EXPECT_EQ(a.wheels.left, b.wheels.left);
    EXPECT_EQ(a.wheels.right, b.wheels.right);
    EXPECT_EQ(a.sensors, b.sensors);
}

TEST(SimulationRun, EachStepRunsTheTicksOfExactlyOneInstruction) {
    SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
    struct Expected {
        int slot;
        int ticks;
    } steps[] = {{SlotOf(0), 1}, {SlotOf(2), 50}, {SlotOf(3), 20}, {SlotOf(1), 1}};
    int tick = 0;
    for (const Expected& e : steps) {
        ASSERT_FALSE(run.Finished());
        EXPECT_EQ(run.CurrentSlot(), e.slot);
        const std::vector<TickRecord> ticks = run.StepInstruction();
        SCOPED_TRACE(e.slot);
        EXPECT_THAT(SlotsOf(ticks), ::testing::Each(e.slot));
        ASSERT_EQ(static_cast<int>(ticks.size()), e.ticks);
        EXPECT_EQ(ticks.front().tick, tick);
        tick += e.ticks;
        EXPECT_EQ(run.Ticks(), tick);
    }
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.GetState(), SimulationRun::State::Finished);
    EXPECT_EQ(run.Reason(), StopReason::End);
    EXPECT_TRUE(run.StepInstruction().empty());
}

TEST(SimulationRun, AStepPartWayThroughAnInstructionRunsTheRestOfIt) {
    SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
    EXPECT_EQ(run.RunTicks(11).size(), 11u); // the start and 10 of the motor's 50
    const std::vector<TickRecord> rest = run.StepInstruction();
    EXPECT_EQ(rest.size(), 40u);
    EXPECT_THAT(SlotsOf(rest), ::testing::Each(SlotOf(2)));
    EXPECT_EQ(run.CurrentSlot(), SlotOf(3));
    EXPECT_EQ(run.GetState(), SimulationRun::State::Paused);
}

// A course on the arena with a sensor decision, a loop and the bumpers: any
// way of cutting it in pieces gives the same ticks as the whole run.
TEST(SimulationRun, RunInPiecesMatchesTheWholeRunTickForTick) {
    const FieldRead arena = LoadField("arena");
    ASSERT_TRUE(arena.ok) << arena.problem;
    Program p;
    p.Start(2)
        .LoopBegin(2, 3, 30)
        .Motor(3, isa::SPEED_FAST, isa::MOTOR_FWD, 40, 4)
        .Sensor(4, isa::SENSOR_PORT_TOUCH_RIGHT, 5, 6)
        .Motor(5, isa::SPEED_MEDIUM, isa::MOTOR_BRTURN, 30, 6)
        .Motor(6, isa::SPEED_MEDIUM, isa::MOTOR_RTURN, 7, 7)
        .LoopEnd(7, 1)
        .End();
    const RobotConfig config{2, Battery::Rechargeable, MotorType::C, isa::PortSensor::Line, isa::PortSensor::Infrared};
    for (const int maxTicks : {DEFAULT_RUN_TICKS, 777}) {
        const RunResult whole = Simulate(p.Image(), config, arena.field, maxTicks);
        for (const int piece : {1, 7, 100, 100000}) {
            SCOPED_TRACE(::testing::Message() << maxTicks << " ticks in pieces of " << piece);
            SimulationRun run(p.Image(), config, Shared(arena.field), maxTicks);
            run.HoldSensors(SensorReadings{}); // nothing held changes nothing
            std::vector<TickRecord> ticks;
            while (!run.Finished()) {
                const std::vector<TickRecord> more = run.RunTicks(piece);
                ASSERT_FALSE(more.empty());
                ticks.insert(ticks.end(), more.begin(), more.end());
            }
            ASSERT_EQ(ticks.size(), whole.trace.size());
            for (std::size_t i = 0; i < ticks.size(); ++i)
                ExpectSameTick(ticks[i], whole.trace[i]);
            EXPECT_EQ(run.Reason(), whole.reason);
            EXPECT_EQ(run.StopSlot(), whole.slot);
            EXPECT_EQ(run.CurrentPose(), whole.finalPose);
        }
        // The whole run in one call, keeping nothing.
        SimulationRun fast(p.Image(), config, Shared(arena.field), maxTicks);
        int last = -1;
        EXPECT_EQ(fast.RunToEnd([&last](const TickRecord& t) { last = t.tick; }), whole.ticks);
        EXPECT_EQ(last, whole.ticks - 1);
        EXPECT_EQ(fast.Reason(), whole.reason);
        EXPECT_EQ(fast.CurrentPose(), whole.finalPose);
    }
}

// A loop of three passes around a marked stop instruction.
TEST(SimulationRun, AMarkedInstructionStopsTheRunInFrontOfItEachTimeItComes) {
    Program p;
    p.Start(2)
        .LoopBegin(2, 3, 3)
        .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 5, 4)
        .LoopEnd(4, 1)
        .End();
    SimulationRun run(p.Image(), RobotConfig{}, Shared(OpenField()));
    run.SetBreakpoints({SlotOf(3)});
    // start, loop begin: then in front of the body.
    std::vector<TickRecord> ticks = run.RunTicks(1000);
    EXPECT_EQ(SlotsOf(ticks), (std::vector<int>{SlotOf(0), SlotOf(2)}));
    EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
    EXPECT_EQ(run.CurrentSlot(), SlotOf(3));
    // Going on runs the marked instruction, and stops in front of it the
    // next time round.
    for (int pass = 2; pass <= 3; ++pass) {
        ticks = run.RunTicks(1000);
        SCOPED_TRACE(pass);
        ASSERT_EQ(ticks.size(), 6u); // its 5 ticks and the loop end's
        EXPECT_EQ(ticks.front().slot, SlotOf(3));
        EXPECT_EQ(ticks.back().slot, SlotOf(4));
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
    }
    ticks = run.RunTicks(1000);
    EXPECT_EQ(ticks.size(), 5u + 1u + 1u); // the last pass, the loop end, the end
    EXPECT_EQ(run.Reason(), StopReason::End);
}

TEST(SimulationRun, BreakpointsAtTheStartInPiecesAndWhileStepping) {
    {
        // A marked start stops the run before its first tick.
        SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
        run.SetBreakpoints({SlotOf(0)});
        EXPECT_TRUE(run.RunTicks(10).empty());
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
        EXPECT_EQ(run.RunTicks(10).size(), 10u);
    }
    {
        // Running to the end at once still stops at a mark.
        SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
        run.SetBreakpoints({SlotOf(3)});
        EXPECT_EQ(run.RunToEnd(nullptr), 51);
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
        EXPECT_EQ(run.RunToEnd(nullptr), 21);
        EXPECT_EQ(run.Reason(), StopReason::End);
    }
    {
        // Arriving in front of a mark as a piece ends still stops the next piece.
        SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
        run.SetBreakpoints({SlotOf(3)});
        EXPECT_EQ(run.RunTicks(51).size(), 51u);
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
        const std::vector<TickRecord> on = run.RunTicks(5); // the marked one runs on being asked again
        ASSERT_EQ(on.size(), 5u);
        EXPECT_EQ(on.front().slot, SlotOf(3));
    }
    {
        // A step ends in front of a mark; the next step runs it.
        SimulationRun run(TwoMotors().Image(), RobotConfig{}, Shared(OpenField()));
        run.SetBreakpoints({SlotOf(2)});
        EXPECT_EQ(run.StepInstruction().size(), 1u);
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
        EXPECT_EQ(run.StepInstruction().size(), 50u);
        // Marking the next instruction while paused stops the run as it goes on.
        run.SetBreakpoints({SlotOf(3)});
        EXPECT_TRUE(run.RunTicks(1000).empty());
        EXPECT_EQ(run.GetState(), SimulationRun::State::PausedAtBreakpoint);
        // Taking the mark away while paused in front of it.
        run.SetBreakpoints({});
        EXPECT_EQ(run.GetState(), SimulationRun::State::Paused);
        EXPECT_EQ(run.RunTicks(1000).size(), 21u);
        EXPECT_EQ(run.Reason(), StopReason::End);
    }
}

// The right bumper decides: yes turns, no goes straight. Nothing touches it
// on an open field, unless a hand holds it.
TEST(SimulationRun, AHeldTouchSensorTakesTheDecisionsYesExit) {
    Program p;
    p.Start(2)
        .Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 3, 3)
        .Sensor(3, isa::SENSOR_PORT_TOUCH_RIGHT, 4, 5)
        .Motor(4, isa::SPEED_SLOW, isa::MOTOR_RTURN, 10, 1)
        .Motor(5, isa::SPEED_SLOW, isa::MOTOR_FWD, 10, 1)
        .End();
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        SimulationRun run(p.Image(), RobotConfig{}, Shared(OpenField()));
        run.StepInstruction();
        run.StepInstruction();
        SensorReadings hand;
        hand.touchRight = held;
        run.HoldSensors(hand);
        const std::vector<TickRecord> decision = run.StepInstruction();
        ASSERT_EQ(decision.size(), 1u);
        EXPECT_EQ(decision[0].sensors.touchRight, held);
        EXPECT_FALSE(decision[0].sensors.touchLeft);
        EXPECT_EQ(run.LastReadings().touchRight, held);
        EXPECT_EQ(run.CurrentSlot(), held ? SlotOf(4) : SlotOf(5));
    }
}

TEST(SimulationRun, HeldSensorsReadDetectingOnEveryPort) {
    Program p;
    p.Start(2).Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 2, 1).End();
    const Field field = OpenField();
    const RobotConfig config{0, Battery::Dry, MotorType::A, isa::PortSensor::Infrared, isa::PortSensor::Line};
    for (int port = 1; port <= 6; ++port) {
        Simulator sim(p.Image(), config, field);
        EXPECT_FALSE(sim.Step().sensors.Port(port));
        SensorReadings held;
        bool* flags[] = {&held.touchRight, &held.touchLeft, &held.port3, &held.port4, &held.irReceiver, &held.light};
        *flags[port - 1] = true;
        sim.HoldSensors(held);
        const SensorReadings read = sim.Step().sensors;
        for (int other = 1; other <= 6; ++other)
            EXPECT_EQ(read.Port(other), other == port) << "holding " << port << ", reading " << other;
        sim.HoldSensors(SensorReadings{});
        EXPECT_FALSE(sim.Step().sensors.Port(port)) << "let go of " << port;
    }
}

TEST(SimulationRun, ARunThatNeverEndsStopsAtItsTimeLimit) {
    Program p;
    p.Start(2).Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 30, 2); // forever
    SimulationRun limited(p.Image(), RobotConfig{}, Shared(OpenField()), 250);
    EXPECT_EQ(limited.RunTicks(100).size(), 100u);
    EXPECT_FALSE(limited.Finished());
    EXPECT_EQ(limited.RunTicks(1000).size(), 150u);
    EXPECT_EQ(limited.Reason(), StopReason::TimeLimit);
    EXPECT_EQ(limited.StopSlot(), SlotOf(2));
    EXPECT_TRUE(limited.RunTicks(10).empty());

    SimulationRun minute(p.Image(), RobotConfig{}, Shared(OpenField()));
    EXPECT_EQ(minute.MaxTicks(), 6000);
    EXPECT_EQ(minute.RunToEnd(nullptr), 6000);
    EXPECT_EQ(minute.Reason(), StopReason::TimeLimit);
    EXPECT_EQ(minute.GetState(), SimulationRun::State::Finished);
}

} // namespace
} // namespace vok::sim
