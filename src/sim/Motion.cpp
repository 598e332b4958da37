/*
 * Turns a motor opcode and the robot's settings into two wheel speeds, and moves a placement along
 * the arc those speeds drive. WheelSpeedsOf returns zero speeds for any opcode that is not a motor
 * instruction. Drive does not depend on the opcode: it is given the speeds in force and a time
 * span, such as one tick.
 */
#include "sim/Motion.h"

#include <algorithm>

#include "sim/RobotModel.h"
#include "sim/SimMath.h"

namespace vok::sim {

namespace {

// MotorType::A, and any value outside the enum, falls through to the A factor.
double MotorFactor(MotorType motor) {
    switch (motor) {
    case MotorType::B:
        return model::MOTOR_B_FACTOR;
    case MotorType::C:
        return model::MOTOR_C_FACTOR;
    case MotorType::A:
        break;
    }
    return model::MOTOR_A_FACTOR;
}

double BatteryFactor(Battery battery) {
    return battery == Battery::Rechargeable ? model::RECHARGEABLE_FACTOR : model::DRY_CELL_FACTOR;
}

} // namespace

WheelSpeeds WheelSpeedsOf(std::uint8_t opcode, const RobotConfig& config) {
    if (isa::ClassOf(opcode) != isa::InstructionClass::Motor)
        return {};
    // The high nibble is the speed. Nibble 4 with motor B on rechargeable cells gives 4 · 62.5 ·
    // 0.8 · 0.9 = 180 mm/s for each wheel.
    const double v = (opcode >> 4) * model::WHEEL_SPEED_PER_NIBBLE_MM_S * MotorFactor(config.motor) *
                     BatteryFactor(config.battery);
    WheelSpeeds w;
    // Turns drive one wheel and hold the other, and twists drive the wheels in opposite
    // directions. STOP and any operation not listed leave both wheels at 0.
    switch (static_cast<isa::MotorOperation>(opcode & 0x0F)) {
    case isa::MOTOR_FWD:
        w = {v, v};
        break;
    case isa::MOTOR_BACK:
        w = {-v, -v};
        break;
    case isa::MOTOR_RTURN:
        w = {v, 0};
        break;
    case isa::MOTOR_LTURN:
        w = {0, v};
        break;
    case isa::MOTOR_BRTURN:
        w = {-v, 0};
        break;
    case isa::MOTOR_BLTURN:
        w = {0, -v};
        break;
    case isa::MOTOR_RTWIST:
        w = {v, -v};
        break;
    case isa::MOTOR_LTWIST:
        w = {-v, v};
        break;
    case isa::MOTOR_STOP:
        break;
    }
    // Only one wheel is slowed: trim -3 multiplies the left speed by 0.97, and +3 the right.
    // Values outside -6 ... +6 act as the nearest end.
    const int trim = std::clamp(config.trim, model::TRIM_MIN, model::TRIM_MAX);
    if (trim < 0)
        w.left *= 1.0 + trim * model::TRIM_STEP;
    else if (trim > 0)
        w.right *= 1.0 - trim * model::TRIM_STEP;
    return w;
}

Placement Drive(const Placement& from, WheelSpeeds wheels, double seconds) {
    const double v = (wheels.left + wheels.right) / 2;
    // Clockwise turn rate: the left wheel faster turns the robot right.
    const double turn = (wheels.left - wheels.right) / model::WHEEL_BASE_MM * seconds;
    double distance = v * seconds;
    if (turn != 0.0) {
        // The chord of the arc: shorter than the arc by sin(t/2) / (t/2).
        const double half = turn / 2;
        // A zero turn skips this step, which would divide 0 by 0.
        distance *= SinCosOf(half).sin / half;
    }
    // The chord runs along the mean of the start and end headings. y is subtracted because heading
    // 0 faces up the picture, where y falls.
    const SinCos mid = SinCosOf(from.heading + turn / 2);
    return Placement{from.x + distance * mid.sin, from.y - distance * mid.cos,
                     NormalizeRadians(from.heading + turn)};
}

} // namespace vok::sim
