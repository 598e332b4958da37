#pragma once
// How a motor instruction turns the wheels, and how the wheels move the
// robot over one tick.

#include <cstdint>

#include "sim/RobotConfig.h"

namespace vok::sim {

// Wheel speeds in mm/s; positive drives the robot forward.
struct WheelSpeeds {
    double left = 0;
    double right = 0;
    friend bool operator==(const WheelSpeeds&, const WheelSpeeds&) = default;
};

// The wheel speeds of a motor instruction's opcode (speed nibble and
// operation) on a robot set up as `config`; both 0 for any other opcode.
WheelSpeeds WheelSpeedsOf(std::uint8_t opcode, const RobotConfig& config);

// Where the wheels take the robot in `seconds`: along the arc that the two
// speeds describe. The heading is in radians, clockwise, in [0, 2π).
struct Placement {
    double x = 0;
    double y = 0;
    double heading = 0;
};
Placement Drive(const Placement& from, WheelSpeeds wheels, double seconds);

} // namespace vok::sim
