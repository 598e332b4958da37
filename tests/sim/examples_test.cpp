// The example charts on the fields made for them do what their names say,
// as the trace shows: the line follower keeps to the line, the bouncer
// touches a wall and turns away, the square drive comes back to where it
// started.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "codegen/PortSensors.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"
#include "model/StandaloneChart.h"
#include "sim/FieldFile.h"
#include "sim/Geometry.h"
#include "sim/RobotModel.h"
#include "sim/SimMath.h"
#include "sim/Simulator.h"

namespace vok::sim {
namespace {

struct Example {
    ProgramImage image{};
    RobotConfig config;
};

Example Load(const char* name) {
    StandaloneChart fresh;
    REPORT_HEADER report;
    const std::string path = std::string(VOK_SOURCE_DIR) + "/examples/" + name;
    EXPECT_EQ(ReadChartFile(fresh.chart, path, report).ok, 1) << path;
    Example e;
    e.image = BuildProgramImage(fresh.chart);
    const ChartPortSensors ports = PortSensorsOf(fresh.chart);
    if (ports.port3 != isa::PortSensor::None)
        e.config.port3 = ports.port3;
    if (ports.port4 != isa::PortSensor::None)
        e.config.port4 = ports.port4;
    return e;
}

Field Builtin(const char* name) {
    const FieldRead read = LoadField(name);
    EXPECT_TRUE(read.ok) << read.problem;
    return read.field;
}

double Distance(double x0, double y0, double x1, double y1) {
    return std::hypot(x1 - x0, y1 - y0);
}

// The line field's oval: the middle of the line is the ellipse with centre
// (600, 450) and half axes 450 and 300, the line 20 mm wide.
double DistanceToOval(double x, double y) {
    double best = 1e9;
    for (int i = 0; i < 7200; ++i) {
        const double t = i * kTwoPi / 7200;
        best = std::min(best, Distance(x, y, 600 + 450 * std::cos(t), 450 + 300 * std::sin(t)));
    }
    return best;
}

// Over its whole run, 44 seconds, twice round the oval.
TEST(Examples, TheLineFollowerKeepsToTheLineForTwentySecondsAndMore) {
    const Example e = Load("line-follow-loop.xml");
    EXPECT_EQ(e.config.port3, isa::PortSensor::Line);
    const RunResult run = Simulate(e.image, e.config, Builtin("line"), 60 * 100);
    ASSERT_EQ(run.reason, StopReason::End);
    ASSERT_GE(run.ticks, 2000);
    double farthest = 0;
    double swept = 0; // radians round the oval's centre, anticlockwise on the picture
    double previous = std::atan2(run.trace[0].pose.y - 450, run.trace[0].pose.x - 600);
    int sawLine = 0;
    for (int i = 0; i < run.ticks; ++i) {
        const TickRecord& t = run.trace[static_cast<std::size_t>(i)];
        // The right line sensor's place: it is what follows the line.
        const Vec2 sensor = Frame::Of(t.pose).At(model::LINE_AHEAD_MM, model::LINE_SIDE_MM);
        farthest = std::max(farthest, DistanceToOval(sensor.x, sensor.y));
        const double angle = std::atan2(t.pose.y - 450, t.pose.x - 600);
        double step = angle - previous;
        if (step > kPi)
            step -= kTwoPi;
        if (step < -kPi)
            step += kTwoPi;
        swept -= step; // y grows downwards: anticlockwise on the picture is a falling angle
        previous = angle;
        sawLine += t.sensors.port3;
    }
    EXPECT_LT(farthest, 40.0) << "mm from the middle of the line";
    EXPECT_GT(swept, kTwoPi) << "the robot did not go once round";
    EXPECT_GT(sawLine, 20);
}

TEST(Examples, TheBouncerTouchesAWallAndTurnsAway) {
    const Example e = Load("touch-bounce.xml");
    const RunResult run = Simulate(e.image, e.config, Builtin("maze"), 60 * 100);
    EXPECT_EQ(run.reason, StopReason::TimeLimit);
    const auto touch = std::find_if(run.trace.begin(), run.trace.end(),
                                    [](const TickRecord& t) { return t.sensors.touchRight; });
    ASSERT_NE(touch, run.trace.end()) << "never touched a wall";
    const Pose atWall = touch->pose;
    // Later it faces another way and has left the wall behind, driving forward.
    const auto away = std::find_if(touch, run.trace.end(), [&](const TickRecord& t) {
        double turned = std::fabs(std::fmod(t.pose.heading - atWall.heading + 540.0, 360.0) - 180.0);
        return turned > 60 && Distance(t.pose.x, t.pose.y, atWall.x, atWall.y) > 100 && t.wheels.left > 0 &&
               t.wheels.left == t.wheels.right && !t.sensors.touchRight;
    });
    EXPECT_NE(away, run.trace.end()) << "never turned away from the wall";
    // It keeps bouncing: more than one wall touched in a minute.
    int touches = 0;
    for (std::size_t i = 1; i < run.trace.size(); ++i)
        touches += run.trace[i].sensors.touchRight && !run.trace[i - 1].sensors.touchRight;
    EXPECT_GE(touches, 3);
}

TEST(Examples, TheSquareDriveComesBackNearWhereItStarted) {
    const Example e = Load("square-drive.xml");
    const Field field = Builtin("empty");
    const RunResult run = Simulate(e.image, e.config, field, 60 * 100);
    ASSERT_EQ(run.reason, StopReason::End);
    double farthest = 0;
    for (const TickRecord& t : run.trace)
        farthest = std::max(farthest, Distance(t.pose.x, t.pose.y, field.start.x, field.start.y));
    EXPECT_GT(farthest, 250.0);
    EXPECT_LT(Distance(run.finalPose.x, run.finalPose.y, field.start.x, field.start.y), 30.0);
    const double turned = std::fabs(std::fmod(run.finalPose.heading + 180.0, 360.0) - 180.0);
    EXPECT_LT(turned, 5.0);
}

} // namespace
} // namespace vok::sim
