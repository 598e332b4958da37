// The robot's instruction rules: how many ticks each instruction takes,
// where it goes on, and why a run stops.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "SimTestSupport.h"

namespace vok::sim {
namespace {

using test::OpenField;
using test::Program;
using test::SlotOf;

// A run's tick budget of 6000. At one tick per hundredth of a second, as the motor test shows,
// that is 60 s.
constexpr int kMinute = 6000;

// Counts every trace row in the slot, consecutive or not: the total time spent in that
// instruction.
int TicksIn(const RunResult& run, int slot) {
    return static_cast<int>(std::count_if(run.trace.begin(), run.trace.end(),
                                          [slot](const TickRecord& t) { return t.slot == slot; }));
}

// Runs of consecutive ticks of one slot: how often the instruction ran.
int PassesThrough(const RunResult& run, int slot) {
    // For the slot sequence 3,3,4,3, slot 3 gets two passes. previous starts at -1, so a pass at
    // the very first row still counts.
    int passes = 0;
    int previous = -1;
    for (const TickRecord& t : run.trace) {
        if (t.slot == slot && previous != slot)
            ++passes;
        previous = t.slot;
    }
    return passes;
}

TEST(Engine, MotorOperationTakesOneTickPerHundredthAndAtLeastOne) {
    const Field field = OpenField();
    // A time of 0 still takes one tick. 0x1234 is 4660 ticks, which fits well under the
    // 100000-tick limit, so each case ends normally.
    for (const int hundredths : {0, 1, 2, 37, 500, 0x1234}) {
        Program p;
        p.Start(2).Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, hundredths, 1).End();
        const RunResult run = Simulate(p.Image(), RobotConfig{}, field, 100000);
        SCOPED_TRACE(hundredths);
        EXPECT_EQ(run.reason, StopReason::End);
        EXPECT_EQ(run.slot, SlotOf(1));
        EXPECT_EQ(TicksIn(run, SlotOf(2)), std::max(1, hundredths));
        // start, the motor's ticks, end: each tick has its row, the end's last.
        ASSERT_EQ(run.ticks, 2 + std::max(1, hundredths));
        ASSERT_EQ(static_cast<int>(run.trace.size()), run.ticks);
        EXPECT_EQ(run.trace.front().slot, SlotOf(0));
        EXPECT_EQ(run.trace.back().slot, SlotOf(1));
        // Tick numbers start at 0 and have no gaps.
        for (int i = 0; i < run.ticks; ++i)
            EXPECT_EQ(run.trace[static_cast<std::size_t>(i)].tick, i);
    }
}

TEST(Engine, StartGoesOnAtItsSecondLinkByte) {
    Program p;
    // The builder writes the start's bytes 3, 2, 3 directly. The run spends 5 ticks at address 2
    // and none at 3.
    p.Put(0, isa::OPCODE_START, 3, 2, 3) // byte 1 would lead elsewhere
        .Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 5, 1)
        .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 9, 1)
        .End();
    const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), kMinute);
    EXPECT_EQ(run.reason, StopReason::End);
    EXPECT_EQ(TicksIn(run, SlotOf(2)), 5);
    EXPECT_EQ(TicksIn(run, SlotOf(3)), 0);
}

// The light sensor on port 6 decides: a lamp over the start or none.
TEST(Engine, SensorDecisionTakesTheYesExitWhenItDetectsAndTheNoExitOtherwise) {
    const Field dark = OpenField();
    // The lamp's radius of 100 is centred on the start, so the sensor sees it without the robot
    // moving.
    const Field lit = test::FieldFromText(
        R"(<field width="2000" height="2000" edges="open"><start x="1000" y="1000"/>)"
        R"(<light x="1000" y="1000" radius="100"/></field>)");
    struct Case {
        const Field* field;
        int expectedSlot;
    } cases[] = {{&lit, SlotOf(2)}, {&dark, SlotOf(3)}};
    for (const Case& c : cases) {
        Program p;
        p.Start(4)
            .Sensor(4, isa::SENSOR_PORT_LIGHT, 2, 3)
            .Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 7, 1)
            .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 7, 1)
            .End();
        const RunResult run = Simulate(p.Image(), RobotConfig{}, *c.field, kMinute);
        EXPECT_EQ(run.reason, StopReason::End);
        // 1 start, 1 decision, 7 ticks of the chosen motor and 1 end: 10 ticks.
        ASSERT_EQ(run.ticks, 1 + 1 + 7 + 1);
        EXPECT_EQ(run.trace[1].slot, SlotOf(4)); // the decision takes one tick
        EXPECT_EQ(run.trace[2].slot, c.expectedSlot);
        // Row 1 is the decision's tick, and its sensor record shows light only on the lit field.
        EXPECT_EQ(run.trace[1].sensors.light, c.field == &lit);
    }
}

// A loop of `count` around one stop instruction: how often the body runs.
TEST(Engine, LoopRunsItsBodyCountTimesAndACountBelowOneOnce) {
    struct Case {
        int count;
        int passes;
    } cases[] = {{2, 2}, {1, 1}, {0, 1}, {7, 7}, {200, 200}, {255, 255}};
    for (const Case& c : cases) {
        Program p;
        p.Start(2)
            .LoopBegin(2, 3, static_cast<std::uint8_t>(c.count))
            .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 4)
            .LoopEnd(4, 5)
            .Motor(5, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 1)
            .End();
        const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), kMinute);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(run.reason, StopReason::End);
        EXPECT_EQ(PassesThrough(run, SlotOf(3)), c.passes);
        EXPECT_EQ(PassesThrough(run, SlotOf(2)), 1); // the loop begin is not run again
        EXPECT_EQ(PassesThrough(run, SlotOf(4)), c.passes);
        EXPECT_EQ(PassesThrough(run, SlotOf(5)), 1);
        // start, begin, body and end each pass, the stop after, end
        EXPECT_EQ(run.ticks, 1 + 1 + 2 * c.passes + 1 + 1);
    }
}

TEST(Engine, NestedLoopsCountEachBodySeparately) {
    Program p;
    p.Start(2)
        .LoopBegin(2, 3, 3)                             // outer: 3 times
        .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 4) // outer body
        .LoopBegin(4, 5, 4)                             // inner: 4 times
        .Motor(5, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 6) // inner body
        .LoopEnd(6, 7)
        .LoopEnd(7, 1)
        .End();
    const Field field = OpenField();
    // Steps the Simulator by hand instead of calling Simulate, so the test can sample OpenLoops
    // after every tick.
    Simulator sim(p.Image(), RobotConfig{}, field);
    int deepest = 0;
    RunResult run;
    while (!sim.Finished()) {
        run.trace.push_back(sim.Step());
        deepest = std::max(deepest, sim.OpenLoops());
    }
    EXPECT_EQ(sim.Reason(), StopReason::End);
    EXPECT_EQ(PassesThrough(run, SlotOf(3)), 3);
    // The inner begin is reached once per outer pass, 3 times, and each time it opens a fresh loop
    // that gives 4 inner passes: 12 in all.
    EXPECT_EQ(PassesThrough(run, SlotOf(4)), 3);
    EXPECT_EQ(PassesThrough(run, SlotOf(5)), 12);
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(sim.OpenLoops(), 0);
}

TEST(Engine, LoopEndWithNoLoopOpenGoesOn) {
    Program p;
    p.Start(2).LoopEnd(2, 3).Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 4, 1).End();
    const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), kMinute);
    EXPECT_EQ(run.reason, StopReason::End);
    EXPECT_EQ(PassesThrough(run, SlotOf(2)), 1);
    EXPECT_EQ(TicksIn(run, SlotOf(3)), 4);
}

// Loop begins one after another, each the next one's way in: ten are open
// at once without harm, the eleventh stops the run after its tick.
TEST(Engine, ALoopBeginWithTenLoopsOpenStopsTheRun) {
    // The begin at address 2+i links to 3+i, so all begins run in a row and none is closed. With
    // 11, the begin at address 12 stops the run: 1 start + 11 begins = 12 ticks.
    for (const int begins : {10, 11}) {
        Program p;
        p.Start(2);
        for (int i = 0; i < begins; ++i)
            p.LoopBegin(2 + i, static_cast<std::uint8_t>(3 + i), 2);
        p.Motor(2 + begins, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 1).End();
        const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), kMinute);
        SCOPED_TRACE(begins);
        if (begins == 10) {
            EXPECT_EQ(run.reason, StopReason::End);
        } else {
            EXPECT_EQ(run.reason, StopReason::LoopsTooDeep);
            EXPECT_EQ(run.slot, SlotOf(12));
            EXPECT_EQ(run.trace.back().slot, SlotOf(12));
            EXPECT_EQ(run.ticks, 1 + 11);
        }
    }
}

// A loop whose way back passes its loop begin opens it again each time.
TEST(Engine, ReturningThroughALoopBeginOpensAnotherLoop) {
    Program p;
    // The body at address 3 links back to the begin at 2, and there is no loop end. Each pass
    // therefore opens one more loop, and the 11th entry to address 2 finds ten open and stops.
    p.Start(2).LoopBegin(2, 3, 5).Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 2);
    const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), kMinute);
    EXPECT_EQ(run.reason, StopReason::LoopsTooDeep);
    EXPECT_EQ(run.slot, SlotOf(2));
    EXPECT_EQ(PassesThrough(run, SlotOf(2)), 11);
}

TEST(Engine, StopsNameTheSlotWhoseExitOrInstructionIsWrong) {
    struct Case {
        const char* what;
        Program program;
        StopReason reason;
        int slot;
        int ticks;
    };
    // The motor cases count their full time before stopping. A link can fail by being NO_LINK, by
    // pointing to an empty slot (address 40) or by pointing past the image (0x90).
    Case cases[] = {
        {"a motor operation without a link, after its time",
         Program().Start(2).Motor(2, isa::SPEED_FAST, isa::MOTOR_FWD, 30, isa::NO_LINK).End(),
         StopReason::UnlinkedExit, SlotOf(2), 1 + 30},
        {"a link to an empty slot", Program().Start(2).Motor(2, isa::SPEED_FAST, isa::MOTOR_FWD, 3, 40).End(),
         StopReason::UnlinkedExit, SlotOf(2), 1 + 3},
        {"a link beyond the image", Program().Start(2).Motor(2, isa::SPEED_FAST, isa::MOTOR_FWD, 3, 0x90).End(),
         StopReason::UnlinkedExit, SlotOf(2), 1 + 3},
        {"a start without a link", Program().Start(isa::NO_LINK).End(), StopReason::UnlinkedExit, SlotOf(0), 1},
        {"the no exit of a sensor decision", Program().Start(2).Sensor(2, 1, 1, isa::NO_LINK).End(),
         StopReason::UnlinkedExit, SlotOf(2), 2},
        {"a loop begin without a link", Program().Start(2).LoopBegin(2, isa::NO_LINK, 2).End(),
         StopReason::UnlinkedExit, SlotOf(2), 2},
        {"an opcode the robot does not know", Program().Start(2).Put(2, 0x90, 1, 0, 0).End(),
         StopReason::BadInstruction, SlotOf(2), 2},
        {"a motor opcode with an unknown speed", Program().Start(2).Put(2, 0x31, 1, 0, 5).End(),
         StopReason::BadInstruction, SlotOf(2), 2},
        {"a motor opcode with an unknown operation", Program().Start(2).Put(2, 0x48, 1, 0, 5).End(),
         StopReason::BadInstruction, SlotOf(2), 2},
        {"sensor port 7", Program().Start(2).Put(2, 0x87, 0, 1, 1).End(), StopReason::BadInstruction, SlotOf(2), 2},
        {"nothing at the start", Program(), StopReason::BadInstruction, 1, 1},
    };
    // In each stop, the last trace row is the slot named as the cause.
    for (const Case& c : cases) {
        const RunResult run = Simulate(c.program.Image(), RobotConfig{}, OpenField(), kMinute);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run.reason, c.reason);
        EXPECT_EQ(run.slot, c.slot);
        EXPECT_EQ(run.ticks, c.ticks);
        ASSERT_FALSE(run.trace.empty());
        EXPECT_EQ(run.trace.back().slot, c.slot);
    }
}

TEST(Engine, ARunThatNeverEndsStopsAtTheTimeLimitInTheInstructionThatRan) {
    Program p;
    p.Start(2).Motor(2, isa::SPEED_SLOW, isa::MOTOR_RTWIST, 70, 3).Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 70, 2);
    // The limit gives exactly 1000 ticks. After the start's tick 0, ticks 1 to 999 are motor
    // ticks. The last is motor tick 998, and 998 / 70 = 14 operations done, an even number, so the
    // run is in address 2.
    const RunResult run = Simulate(p.Image(), RobotConfig{}, OpenField(), 1000);
    EXPECT_EQ(run.reason, StopReason::TimeLimit);
    EXPECT_EQ(run.ticks, 1000);
    EXPECT_EQ(run.trace.size(), 1000u);
    // Tick 999 lies in the 15th motor operation, 70 ticks each after the start's tick.
    EXPECT_EQ(run.slot, SlotOf(2) + (998 / 70) % 2);
    EXPECT_EQ(run.trace.back().slot, run.slot);
}

TEST(Engine, AnEndOnTheLastTickOfTheLimitIsAnEnd) {
    Program p;
    // The run needs 1 + 8 + 1 = 10 ticks. A limit of 10 lets the end's tick count as an end; a
    // limit of 9 cuts it off.
    p.Start(2).Motor(2, isa::SPEED_SLOW, isa::MOTOR_STOP, 8, 1).End();
    EXPECT_EQ(Simulate(p.Image(), RobotConfig{}, OpenField(), 10).reason, StopReason::End);
    EXPECT_EQ(Simulate(p.Image(), RobotConfig{}, OpenField(), 9).reason, StopReason::TimeLimit);
}

// Two runs with the same image, trim and field must match pose and sensors tick by tick. The right
// touch sensor must fire at least once, so the sensor branch is part of what is compared.
TEST(Engine, TheSameInputsGiveTheSameRun) {
    const FieldRead arena = LoadField("arena");
    ASSERT_TRUE(arena.ok) << arena.problem;
    Program p;
    p.Start(2)
        .Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 10, 3)
        .Sensor(3, isa::SENSOR_PORT_TOUCH_RIGHT, 4, 2)
        .Motor(4, isa::SPEED_MEDIUM, isa::MOTOR_BACK, 60, 5)
        .Motor(5, isa::SPEED_FAST, isa::MOTOR_LTWIST, 33, 2);
    RobotConfig config;
    config.trim = -2;
    const RunResult a = Simulate(p.Image(), config, arena.field, kMinute);
    const RunResult b = Simulate(p.Image(), config, arena.field, kMinute);
    ASSERT_EQ(a.trace.size(), b.trace.size());
    for (std::size_t i = 0; i < a.trace.size(); ++i) {
        ASSERT_EQ(a.trace[i].pose, b.trace[i].pose) << i;
        ASSERT_EQ(a.trace[i].sensors, b.trace[i].sensors) << i;
    }
    EXPECT_TRUE(std::any_of(a.trace.begin(), a.trace.end(), [](const TickRecord& t) { return t.sensors.touchRight; }));
}

// A goal zone is reached at the end of the first tick that finds the
// robot's middle in it, or at once when it starts there.
TEST(Engine, TheGoalIsReachedWhenTheRobotsMiddleFirstStandsInIt) {
    // The motor at address 2 is added after End. Slots are placed by address, so the order of the
    // calls does not matter.
    const Program forward = Program().Start(2).End().Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 200, 1);
    Field field = OpenField();
    ASSERT_FALSE(Simulate(forward.Image(), {}, field, kMinute).goalTicks >= 0) << "no goal, none reached";

    // The rect spans x ± 50 and y from -80 to -60 relative to the start. Facing up, the robot
    // drives towards smaller y.
    field.goal = FieldRect{field.start.x - 50, field.start.y - 80, 100, 20}; // ahead of the robot
    const RunResult run = Simulate(forward.Image(), {}, field, kMinute);
    const auto first = std::find_if(run.trace.begin(), run.trace.end(),
                                    [&](const TickRecord& t) { return field.goal->Contains(t.pose.x, t.pose.y); });
    ASSERT_NE(first, run.trace.end()) << "the robot drives through it";
    // goalTicks counts ticks through the end of the first tick inside the goal, so it is that
    // row's tick + 1.
    EXPECT_EQ(run.goalTicks, first->tick + 1);
    EXPECT_GT(run.goalTicks, 1);

    field.goal = FieldRect{field.start.x - 10, field.start.y - 10, 20, 20}; // under the robot
    // A goal under the start gives 0. One behind the robot is never reached, which gives -1.
    EXPECT_EQ(Simulate(forward.Image(), {}, field, kMinute).goalTicks, 0);
    field.goal = FieldRect{field.start.x - 50, field.start.y + 100, 100, 20}; // behind it
    EXPECT_EQ(Simulate(forward.Image(), {}, field, kMinute).goalTicks, -1);
}

// A run that keeps no ticks ends the same way, where the same and reaches
// the goal at the same tick.
TEST(Engine, ARunWithoutItsTicksEndsAsTheRunWithThem) {
    const Program forward = Program().Start(2).End().Motor(2, isa::SPEED_MEDIUM, isa::MOTOR_FWD, 200, 1);
    Field field = OpenField();
    field.goal = FieldRect{field.start.x - 50, field.start.y - 80, 100, 20};
    // The limit of 50 stops the run early, so a time-limit stop is compared as well as a normal
    // end.
    for (const int limit : {kMinute, 50}) {
        const RunResult kept = Simulate(forward.Image(), {}, field, limit);
        // The extra false argument runs without keeping the trace.
        const RunResult bare = Simulate(forward.Image(), {}, field, limit, false);
        EXPECT_TRUE(bare.trace.empty());
        EXPECT_EQ(static_cast<int>(kept.trace.size()), kept.ticks);
        EXPECT_EQ(bare.reason, kept.reason);
        EXPECT_EQ(bare.slot, kept.slot);
        EXPECT_EQ(bare.ticks, kept.ticks);
        EXPECT_EQ(bare.finalPose, kept.finalPose);
        EXPECT_EQ(bare.goalTicks, kept.goalTicks);
    }
}

} // namespace
} // namespace vok::sim
