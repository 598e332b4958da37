// Each sensor on a small field made to trigger it, and the places that
// must not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

#include "SimTestSupport.h"
#include "sim/Geometry.h"
#include "sim/RobotModel.h"
#include "sim/Sensors.h"

namespace vok::sim {
namespace {

using isa::PortSensor;

// The robot stands at (1000, 1000) facing up, unless a case says otherwise;
// its bumper's edge is then at y = 940, its right side at x = 1050.
constexpr const char* kOpen = R"(<field width="2000" height="2000" edges="open">)";

SensorReadings ReadAt(const Field& field, const Pose& pose, PortSensor port3, PortSensor port4) {
    RobotConfig config;
    config.port3 = port3;
    config.port4 = port4;
    const Solids solids(field);
    return Sense(Frame::Of(pose), field, solids, config);
}

// Which ports detect, as a string of six 0/1 in port order.
std::string Ports(const SensorReadings& r) {
    std::string s;
    for (int port = 1; port <= 6; ++port)
        s += r.Port(port) ? '1' : '0';
    return s;
}

// A floor picture at 1 mm a pixel: white with a black square.
std::string FloorWithBlackSquare(int size, int x0, int y0, int side) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(size * size), 255);
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
            grey[static_cast<std::size_t>(y * size + x)] = 0;
    return test::Png(size, size, PNG_FORMAT_GRAY, grey);
}

Field WithFloor(const std::string& png) {
    const FieldRead read = ReadFieldText(
        R"(<field width="2000" height="2000" edges="open"><floor picture="f.png" mm-per-pixel="1"/><start x="10" y="10"/></field>)",
        [&png](const std::string&, std::string& bytes, std::string&) {
            bytes = png;
            return true;
        });
    EXPECT_TRUE(read.ok) << read.problem;
    return read.field;
}

struct Case {
    const char* what;
    std::string items; // elements after the start
    Pose pose;
    PortSensor port3;
    PortSensor port4;
    const char* ports; // ports 1..6
};

TEST(Sensors, EachSensorDetectsWhatItIsMadeFor) {
    const Pose up{1000, 1000, 0};
    const Case cases[] = {
        {"nothing anywhere", "", up, PortSensor::Infrared, PortSensor::Infrared, "000000"},
        {"a wall 1 mm ahead of the right half of the bumper",
         R"(<wall x="1010" y="900" width="200" height="39"/>)", up, PortSensor::Line, PortSensor::Line, "100000"},
        {"a wall 1 mm ahead of the left half", R"(<wall x="800" y="900" width="190" height="39"/>)", up,
         PortSensor::Line, PortSensor::Line, "010000"},
        {"a wall 3 mm ahead of the bumper, beyond its travel",
         R"(<wall x="800" y="900" width="400" height="37"/>)", up, PortSensor::Line, PortSensor::Line, "000000"},
        {"a can 100 mm ahead of the right infrared sensor", R"(<obstacle x="1035" y="800" radius="40"/>)", up,
         PortSensor::Infrared, PortSensor::Line, "001000"},
        {"the same can with line sensors plugged in", R"(<obstacle x="1035" y="800" radius="40"/>)", up,
         PortSensor::Line, PortSensor::Line, "000000"},
        {"a can ahead of the left infrared sensor", R"(<obstacle x="965" y="800" radius="40"/>)", up,
         PortSensor::Infrared, PortSensor::Infrared, "000100"},
        {"a can 200 mm ahead, out of reach", R"(<obstacle x="1035" y="700" radius="40"/>)", up,
         PortSensor::Infrared, PortSensor::Infrared, "000000"},
        {"a wall seen at the edge of the right sensor's cone",
         R"(<wall x="1058" y="700" width="50" height="100"/>)", up, PortSensor::Infrared, PortSensor::Infrared,
         "001000"},
        {"a beacon ahead within reach", R"(<beacon x="1000" y="500" reach="600"/>)", up, PortSensor::Line,
         PortSensor::Line, "000010"},
        {"a beacon ahead beyond its reach", R"(<beacon x="1000" y="500" reach="400"/>)", up, PortSensor::Line,
         PortSensor::Line, "000000"},
        {"a beacon behind", R"(<beacon x="1000" y="1400"/>)", up, PortSensor::Line, PortSensor::Line, "000000"},
        {"a beacon 40 degrees off the heading", R"(<beacon x="1336" y="560"/>)", up, PortSensor::Line,
         PortSensor::Line, "000000"},
        {"a beacon 20 degrees off the heading", R"(<beacon x="1160" y="520"/>)", up, PortSensor::Line,
         PortSensor::Line, "000010"},
        {"a beacon behind a wall", R"(<beacon x="1000" y="500"/><wall x="900" y="700" width="200" height="20"/>)",
         up, PortSensor::Line, PortSensor::Line, "000000"},
        {"a beacon against a wall's face", R"(<beacon x="1000" y="500"/><wall x="900" y="480" width="200" height="20"/>)",
         up, PortSensor::Line, PortSensor::Line, "000010"},
        {"the light sensor in a lit zone", R"(<light x="1000" y="900" radius="100"/>)", up, PortSensor::Line,
         PortSensor::Line, "000001"},
        {"a lit zone beside the light sensor", R"(<light x="1200" y="900" radius="100"/>)", up, PortSensor::Line,
         PortSensor::Line, "000000"},
        {"turned right: a wall 1 mm ahead is now on the right, x = 1061",
         R"(<wall x="1061" y="950" width="20" height="200"/>)", Pose{1000, 1000, 90}, PortSensor::Infrared,
         PortSensor::Infrared, "111100"},
    };
    for (const Case& c : cases) {
        const Field field = test::FieldFromText(std::string(kOpen) + R"(<start x="1000" y="1000"/>)" + c.items +
                                                "</field>");
        EXPECT_EQ(Ports(ReadAt(field, c.pose, c.port3, c.port4)), c.ports) << c.what;
    }
}

TEST(Sensors, LineSensorsSeeTheDarkFloorUnderThem) {
    // A black square from (100, 100) to (140, 140); the robot facing up puts
    // its right line sensor 45 mm ahead and 12 mm right of the axle.
    const Field field = WithFloor(FloorWithBlackSquare(300, 100, 100, 40));
    const Pose rightOnIt{120 - 12, 120 + 45, 0};
    const Pose leftOnIt{120 + 12, 120 + 45, 0};
    const Pose besideIt{200, 200, 0};
    EXPECT_EQ(Ports(ReadAt(field, rightOnIt, PortSensor::Line, PortSensor::Line)), "001000");
    EXPECT_EQ(Ports(ReadAt(field, leftOnIt, PortSensor::Line, PortSensor::Line)), "000100");
    EXPECT_EQ(Ports(ReadAt(field, besideIt, PortSensor::Line, PortSensor::Line)), "000000");
    // Infrared sensors on the same ports see nothing on the floor.
    EXPECT_EQ(Ports(ReadAt(field, rightOnIt, PortSensor::Infrared, PortSensor::Infrared)), "000000");
    // Nothing plugged in: never.
    EXPECT_EQ(Ports(ReadAt(field, rightOnIt, PortSensor::None, PortSensor::None)), "000000");
    // Turned round, the sensor 45 mm "ahead" lies below the axle.
    const Pose down{120 + 12, 120 - 45, 180};
    EXPECT_EQ(Ports(ReadAt(field, down, PortSensor::Line, PortSensor::Line)), "001000");
    // Beyond the picture the floor is white.
    EXPECT_EQ(field.floor.GreyAt(-1, 120), 255);
    EXPECT_EQ(field.floor.GreyAt(120, 300), 255);
    EXPECT_EQ(field.floor.GreyAt(139.9, 100), 0);
    EXPECT_EQ(field.floor.GreyAt(140, 100), 255);
}

// A decision on each port reads its sensor: the yes exit on a field that
// triggers it.
TEST(Sensors, ADecisionReadsItsOwnPort) {
    const Field field = test::FieldFromText(
        std::string(kOpen) + R"(<start x="1000" y="1000"/><wall x="1010" y="900" width="200" height="39"/>)"
                             R"(<light x="1000" y="900" radius="100"/></field>)");
    for (int port = 1; port <= 6; ++port) {
        test::Program p;
        p.Start(2).Sensor(2, port, 3, 4)
            .Motor(3, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 1)
            .Motor(4, isa::SPEED_SLOW, isa::MOTOR_STOP, 1, 1)
            .End();
        const RunResult run = Simulate(p.Image(), RobotConfig{}, field, 100);
        ASSERT_GE(run.trace.size(), 3u);
        const bool expected = port == 1 || port == 6;
        EXPECT_EQ(run.trace[2].slot, test::SlotOf(expected ? 3 : 4)) << port;
    }
}

} // namespace
} // namespace vok::sim
