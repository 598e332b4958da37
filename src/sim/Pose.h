#pragma once
// Where the robot stands: the midpoint between its wheels in millimetres on
// the field, and its heading in degrees, clockwise from "up" on the field's
// picture, in [0, 360).

namespace vok::sim {

struct Pose {
    double x = 0;
    double y = 0;
    double heading = 0;
    friend bool operator==(const Pose&, const Pose&) = default;
};

} // namespace vok::sim
