/*
 * Works out what each sensor port reads for a robot frame on a field. Sense calls one helper per
 * port: touch uses thin boxes just ahead of the bumper, infrared uses three rays, and the line
 * sensors sample the floor picture. The receiver checks each beacon's distance and angle and the
 * line of sight to it, and light checks points in circles. Solids answers the overlap and ray
 * queries, and Port maps a port number onto the readings.
 */
#include "sim/Sensors.h"

#include <cmath>

#include "sim/RobotModel.h"
#include "sim/SimMath.h"

namespace vok::sim {

namespace {

using namespace model;

struct Directions {
    SinCos cone;  // of the infrared sensors' half cone
    double view;  // cosine of the receiver's half view
};

// The angles are constants, so their sine and cosine are worked out once, on the first call, as a
// function-local static.
const Directions& Angles() {
    static const Directions d{SinCosOf(DegreesToRadians(IR_HALF_CONE_DEG)),
                              SinCosOf(DegreesToRadians(RECEIVER_HALF_VIEW_DEG)).cos};
    return d;
}

bool TouchPressed(const Frame& robot, const Solids& solids, bool rightHalf) {
    // The right half spans 0 ... 50 mm right of the centre line and the left half spans -50 ... 0.
    // Both reach from the bumper's edge to 2 mm ahead of it.
    const double from = rightHalf ? 0.0 : -BODY_HALF_WIDTH_MM;
    const double to = rightHalf ? BODY_HALF_WIDTH_MM : 0.0;
    return solids.Overlap(
        OrientedBox::InFrame(robot, BODY_FRONT_MM, BODY_FRONT_MM + TOUCH_TRAVEL_MM, from, to));
}

bool InfraredSees(const Frame& robot, const Solids& solids, double side) {
    const Vec2 at = robot.At(IR_AHEAD_MM, side);
    const SinCos c = Angles().cone;
    // The cone is tested along three rays: straight ahead and the two edges, each turned 10° from
    // ahead.
    const Vec2 toRight = robot.ahead * c.cos + robot.right * c.sin;
    const Vec2 toLeft = robot.ahead * c.cos - robot.right * c.sin;
    return solids.Within(at, robot.ahead, IR_REACH_MM) || solids.Within(at, toRight, IR_REACH_MM) ||
           solids.Within(at, toLeft, IR_REACH_MM);
}

bool LineSees(const Frame& robot, const Field& field, double side) {
    const Vec2 at = robot.At(LINE_AHEAD_MM, side);
    // Off the picture, or with no picture, the floor reads 255, so a line sensor there detects
    // nothing.
    return field.floor.GreyAt(at.x, at.y) < LINE_DARK_BELOW;
}

// sign: +1 for the right side (port 3), -1 for the left (port 4).
bool PortSees(isa::PortSensor sensor, const Frame& robot, const Field& field, const Solids& solids,
              double sign) {
    switch (sensor) {
    case isa::PortSensor::Infrared:
        // The sign puts port 3's sensor on the right and port 4's on the left, at the same offset.
        return InfraredSees(robot, solids, sign * IR_SIDE_MM);
    case isa::PortSensor::Line:
        return LineSees(robot, field, sign * LINE_SIDE_MM);
    case isa::PortSensor::None:
        break;
    }
    return false;
}

bool BeaconInView(const Frame& robot, const Field& field, const Solids& solids) {
    const Vec2 at = robot.At(RECEIVER_AHEAD_MM, 0);
    for (const Beacon& b : field.beacons) {
        const Vec2 to = Vec2{b.x, b.y} - at;
        const double squared = Dot(to, to);
        // Comparing squares skips the square root for any beacon out of reach.
        if (squared > b.reach * b.reach)
            continue;
        const double distance = std::sqrt(squared);
        if (distance < 1.0)
            return true; // held right against it
        // A cosine test: to·ahead >= distance · cos 30° keeps beacons within 30° of the heading. A
        // beacon behind the robot gives a negative dot product and is skipped.
        if (Dot(to, robot.ahead) < distance * Angles().view)
            continue;
        // A beacon stands on the floor or against a wall's face: what lies
        // the last millimetre before it does not hide it.
        if (!solids.Within(at, to * (1.0 / distance), distance - 1.0))
            return true;
    }
    // Also false when the field has no beacons.
    return false;
}

bool InLight(const Frame& robot, const Field& field) {
    const Vec2 at = robot.At(LIGHT_AHEAD_MM, 0);
    for (const FieldCircle& zone : field.lights) {
        // Contains counts the circle's edge as inside.
        if (Contains(zone, at))
            return true;
    }
    return false;
}

} // namespace

bool SensorReadings::Port(int port) const {
    switch (port) {
    case isa::SENSOR_PORT_TOUCH_RIGHT:
        return touchRight;
    case isa::SENSOR_PORT_TOUCH_LEFT:
        return touchLeft;
    case isa::SENSOR_PORT_RIGHT:
        return port3;
    case isa::SENSOR_PORT_LEFT:
        return port4;
    case isa::SENSOR_PORT_IR_RECEIVER:
        return irReceiver;
    case isa::SENSOR_PORT_LIGHT:
        return light;
    // Port numbers outside 1 ... 6 land here.
    default:
        return false;
    }
}

SensorReadings Sense(const Frame& robot, const Field& field, const Solids& solids, const RobotConfig& config) {
    SensorReadings r;
    // Every reading comes from the same frame. The helpers only read, so the order of these calls
    // does not change the result.
    r.touchRight = TouchPressed(robot, solids, true);
    r.touchLeft = TouchPressed(robot, solids, false);
    r.port3 = PortSees(config.port3, robot, field, solids, +1.0);
    r.port4 = PortSees(config.port4, robot, field, solids, -1.0);
    r.irReceiver = BeaconInView(robot, field, solids);
    r.light = InLight(robot, field);
    return r;
}

} // namespace vok::sim
