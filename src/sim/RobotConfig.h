#pragma once
// The robot as the settings page sets it up, and what is plugged into the
// two ports that take either an infrared or a line sensor (the program
// image cannot tell which).

#include "instructions/InstructionSet.h"

namespace vok::sim {

enum class Battery { Dry, Rechargeable };  // 乾電池, 充電池
enum class MotorType { A, B, C };          // モータA, モータB, モータC

struct RobotConfig {
    int trim = 0; // straight-running position, -6 ... +6 (outside that, the nearest end)
    Battery battery = Battery::Dry;
    MotorType motor = MotorType::A;
    isa::PortSensor port3 = isa::PortSensor::Line; // None: nothing plugged in, never detects
    isa::PortSensor port4 = isa::PortSensor::Line;
};

} // namespace vok::sim
