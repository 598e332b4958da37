#pragma once
// What each of the robot's six sensor ports reads at a place on a field.

#include "sim/Field.h"
#include "sim/Geometry.h"
#include "sim/RobotConfig.h"
#include "sim/Solids.h"

namespace vok::sim {

// true: the sensor detects ("はい").
struct SensorReadings {
    bool touchRight = false; // port 1
    bool touchLeft = false;  // port 2
    bool port3 = false;      // right: infrared or line
    bool port4 = false;      // left: infrared or line
    bool irReceiver = false; // port 5
    bool light = false;      // port 6

    // The reading of a port 1 ... 6; false for any other number.
    bool Port(int port) const;
    friend bool operator==(const SensorReadings&, const SensorReadings&) = default;
};

SensorReadings Sense(const Frame& robot, const Field& field, const Solids& solids, const RobotConfig& config);

} // namespace vok::sim
