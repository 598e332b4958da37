// How the motor operations move the robot: the wheels each operation
// turns, the speeds, the trim, and walls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "SimTestSupport.h"
#include "sim/RobotModel.h"
#include "sim/SimMath.h"

namespace vok::sim {
namespace {

using test::OpenField;
using test::Program;
using test::SlotOf;

// The heading change from a to b in degrees, in (-180, 180].
double Turned(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

RunResult RunOne(std::uint8_t opcode, int hundredths, const RobotConfig& config, const Field& field) {
    Program p;
    p.Start(2).Put(2, opcode, 1, static_cast<std::uint8_t>(hundredths >> 8), static_cast<std::uint8_t>(hundredths))
        .End();
    return Simulate(p.Image(), config, field, 100000);
}

int Sign(double v) {
    return (v > 1e-9) - (v < -1e-9);
}

// The robot starts at (1000, 1000) facing up: forward is -y, right is +x.
TEST(Motion, EachOperationTurnsItsWheelsAndMovesTheRobotItsWay) {
    struct Case {
        isa::MotorOperation op;
        int left;   // sign of the left wheel
        int right;  // sign of the right wheel
        int turn;   // sign of the heading change (clockwise +)
        int up;     // sign of the move up the field (-y)
    } cases[] = {
        {isa::MOTOR_FWD, +1, +1, 0, +1},     {isa::MOTOR_BACK, -1, -1, 0, -1},
        {isa::MOTOR_RTURN, +1, 0, +1, +1},   {isa::MOTOR_LTURN, 0, +1, -1, +1},
        {isa::MOTOR_BRTURN, -1, 0, -1, -1},  {isa::MOTOR_BLTURN, 0, -1, +1, -1},
        {isa::MOTOR_RTWIST, +1, -1, +1, 0},  {isa::MOTOR_LTWIST, -1, +1, -1, 0},
        {isa::MOTOR_STOP, 0, 0, 0, 0},
    };
    const Field field = OpenField();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        const RunResult run = RunOne(isa::MotorOpcode(isa::SPEED_MEDIUM, c.op), 40, RobotConfig{}, field);
        ASSERT_EQ(run.reason, StopReason::End);
        const TickRecord& driving = run.trace[1];
        EXPECT_EQ(driving.slot, SlotOf(2));
        EXPECT_EQ(Sign(driving.wheels.left), c.left);
        EXPECT_EQ(Sign(driving.wheels.right), c.right);
        EXPECT_EQ(Sign(Turned(0, run.finalPose.heading)), c.turn);
        EXPECT_EQ(Sign(1000 - run.finalPose.y), c.up);
        // Start and end ticks stand still.
        EXPECT_EQ(run.trace.front().wheels, WheelSpeeds{});
        EXPECT_EQ(run.trace.back().wheels, WheelSpeeds{});
    }
}

TEST(Motion, DistancesAndAnglesFollowTheWheelSpeedsAndTheWheelBase) {
    const Field field = OpenField();
    // Forward at medium for one second: 250 mm straight up.
    const RunResult forward = RunOne(isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_FWD), 100, RobotConfig{}, field);
    EXPECT_NEAR(forward.finalPose.x, 1000.0, 1e-9);
    EXPECT_NEAR(forward.finalPose.y, 750.0, 1e-9);
    EXPECT_NEAR(forward.finalPose.heading, 0.0, 1e-9);
    // A right turn pivots on the right wheel: after 90 degrees the axle's
    // middle has swung round it, half the wheel base away.
    const double quarterTurnTicks = (kPi / 2) * model::WHEEL_BASE_MM / 250.0 * 100;
    const int ticks = static_cast<int>(std::lround(quarterTurnTicks));
    const RunResult turn = RunOne(isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_RTURN), ticks, RobotConfig{}, field);
    const double turned = ticks * 2.5 / model::WHEEL_BASE_MM * 180 / kPi;
    EXPECT_NEAR(turn.finalPose.heading, turned, 1e-9);
    const double r = model::WHEEL_BASE_MM / 2;
    const double a = turned * kPi / 180;
    EXPECT_NEAR(turn.finalPose.x, 1000 + r - r * std::cos(a), 1e-6);
    EXPECT_NEAR(turn.finalPose.y, 1000 - r * std::sin(a), 1e-6);
    // A twist turns on the spot.
    const RunResult twist = RunOne(isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_LTWIST), 20, RobotConfig{}, field);
    EXPECT_NEAR(twist.finalPose.x, 1000, 1e-6);
    EXPECT_NEAR(twist.finalPose.y, 1000, 1e-6);
    EXPECT_NEAR(Turned(0, twist.finalPose.heading), -2 * 375 * 0.2 / model::WHEEL_BASE_MM * 180 / kPi, 1e-6);
}

TEST(Motion, SpeedGrowsWithTheNibbleAndScalesWithMotorAndBattery) {
    struct Case {
        int speed;
        MotorType motor;
        Battery battery;
        double mmPerSecond;
    } cases[] = {
        {isa::SPEED_SLOW, MotorType::A, Battery::Dry, 125},
        {isa::SPEED_MEDIUM, MotorType::A, Battery::Dry, 250},
        {isa::SPEED_FAST, MotorType::A, Battery::Dry, 375},
        {isa::SPEED_MEDIUM, MotorType::B, Battery::Dry, 200},
        {isa::SPEED_MEDIUM, MotorType::C, Battery::Dry, 300},
        {isa::SPEED_MEDIUM, MotorType::A, Battery::Rechargeable, 225},
        {isa::SPEED_FAST, MotorType::C, Battery::Rechargeable, 375 * 1.2 * 0.9},
    };
    for (const Case& c : cases) {
        RobotConfig config;
        config.motor = c.motor;
        config.battery = c.battery;
        const WheelSpeeds w = WheelSpeedsOf(isa::MotorOpcode(c.speed, isa::MOTOR_FWD), config);
        EXPECT_DOUBLE_EQ(w.left, c.mmPerSecond) << c.speed;
        EXPECT_DOUBLE_EQ(w.right, c.mmPerSecond) << c.speed;
    }
}

TEST(Motion, TrimSlowsOneWheelAndBendsAStraightRunToItsSide) {
    const Field field = OpenField();
    const std::uint8_t forward = isa::MotorOpcode(isa::SPEED_MEDIUM, isa::MOTOR_FWD);
    for (const int trim : {-6, -1, 0, 1, 6}) {
        RobotConfig config;
        config.trim = trim;
        const WheelSpeeds w = WheelSpeedsOf(forward, config);
        EXPECT_DOUBLE_EQ(w.left, trim < 0 ? 250 * (1 + 0.01 * trim) : 250) << trim;
        EXPECT_DOUBLE_EQ(w.right, trim > 0 ? 250 * (1 - 0.01 * trim) : 250) << trim;
        const RunResult run = RunOne(forward, 300, config, field);
        // Negative positions bend to the left (x falls), positive ones to the right.
        EXPECT_EQ(Sign(run.finalPose.x - 1000), trim < 0 ? -1 : trim > 0 ? 1 : 0) << trim;
        EXPECT_EQ(Sign(Turned(0, run.finalPose.heading)), Sign(trim)) << trim;
    }
    // Further steps bend further; beyond the scale the ends hold.
    RobotConfig one, six, seven;
    one.trim = 1;
    six.trim = 6;
    seven.trim = 7;
    EXPECT_GT(RunOne(forward, 300, six, field).finalPose.x, RunOne(forward, 300, one, field).finalPose.x);
    EXPECT_EQ(WheelSpeedsOf(forward, seven), WheelSpeedsOf(forward, six));
}

// A board across the way 200 mm ahead of the bumper.
Field FieldWithWallAhead() {
    return test::FieldFromText(R"(<field width="2000" height="2000" edges="open"><start x="1000" y="1000"/>)"
                               R"(<wall x="800" y="720" width="400" height="20"/></field>)");
}

TEST(Motion, AWallStopsTheRobotAndPressesTheBumper) {
    const Field field = FieldWithWallAhead();
    const RunResult run = RunOne(isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_FWD), 200, RobotConfig{}, field);
    // The bumper's edge ends at the wall's face (y 740), not past it.
    const double front = run.finalPose.y - model::BODY_FRONT_MM;
    EXPECT_GE(front, 740.0);
    EXPECT_LT(front, 740.01);
    EXPECT_NEAR(run.finalPose.x, 1000, 1e-9);
    EXPECT_NEAR(run.finalPose.heading, 0, 1e-9);
    // Both halves of the bumper are pressed once the wall is within the
    // switch's travel, and stay pressed; the robot stands while its wheels
    // still turn: they slip.
    std::size_t contact = 0;
    while (contact < run.trace.size() && !run.trace[contact].sensors.touchRight)
        ++contact;
    ASSERT_LT(contact, run.trace.size());
    const double gap = run.trace[contact - 1].pose.y - model::BODY_FRONT_MM - 740.0;
    EXPECT_GE(gap, 0.0);
    EXPECT_LE(gap, model::TOUCH_TRAVEL_MM);
    for (std::size_t i = contact; i + 1 < run.trace.size(); ++i) {
        EXPECT_TRUE(run.trace[i].sensors.touchRight) << i;
        EXPECT_TRUE(run.trace[i].sensors.touchLeft) << i;
        if (i > contact) {
            EXPECT_EQ(run.trace[i].pose, run.finalPose) << i;
        }
        EXPECT_EQ(run.trace[i].wheels.left, 375.0);
    }
    // (1000 - 60 - 740) mm at 3.75 mm a tick: contact in tick 53 or 54.
    EXPECT_NEAR(static_cast<double>(contact), 54, 1);
}

TEST(Motion, TheEdgeOfAWalledFieldIsAWall) {
    const Field field = test::FieldFromText(R"(<field width="600" height="600"><start x="300" y="300" heading="90"/></field>)");
    const RunResult run = RunOne(isa::MotorOpcode(isa::SPEED_FAST, isa::MOTOR_FWD), 300, RobotConfig{}, field);
    EXPECT_LE(run.finalPose.x + model::BODY_FRONT_MM, 600.0);
    EXPECT_GT(run.finalPose.x + model::BODY_FRONT_MM, 599.99);
    EXPECT_TRUE(run.trace.back().sensors.touchLeft);
    // Twisting against the wall turns the body's corners into it: it cannot.
    Program p;
    p.Start(2).Motor(2, isa::SPEED_FAST, isa::MOTOR_FWD, 300, 3).Motor(3, isa::SPEED_FAST, isa::MOTOR_RTWIST, 50, 1).End();
    const RunResult twisted = Simulate(p.Image(), RobotConfig{}, field, 100000);
    EXPECT_NEAR(twisted.finalPose.heading, 90, 0.5);
}

TEST(Motion, BackingAwayFromAWallIsFree) {
    Program p;
    p.Start(2)
        .Motor(2, isa::SPEED_FAST, isa::MOTOR_FWD, 200, 3)
        .Motor(3, isa::SPEED_MEDIUM, isa::MOTOR_BACK, 100, 1)
        .End();
    const RunResult run = Simulate(p.Image(), RobotConfig{}, FieldWithWallAhead(), 100000);
    EXPECT_NEAR(run.finalPose.y - model::BODY_FRONT_MM, 740.0 + 250.0, 0.02);
    EXPECT_FALSE(run.trace.back().sensors.touchRight);
}

} // namespace
} // namespace vok::sim
