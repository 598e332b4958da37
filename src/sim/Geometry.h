#pragma once
// Plane geometry for the simulator: points, boxes turned with the robot, and
// the overlap and ray tests between them and the field's rectangles and
// circles.

#include "sim/Field.h"

namespace vok::sim {

struct Vec2 {
    double x = 0;
    double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k) {
    return {a.x * k, a.y * k};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The robot's frame at a pose: where it stands and its two unit directions.
struct Frame {
    Vec2 origin;
    Vec2 ahead; // the direction it faces
    Vec2 right; // to its right

    static Frame Of(const Pose& pose);
    static Frame Of(double x, double y, double headingRadians);
    // A point `ahead` mm in front of the axle and `right` mm to the right.
    Vec2 At(double aheadMm, double rightMm) const { return origin + ahead * aheadMm + right * rightMm; }
};

// A rectangle turned with the robot: its centre, its two unit axes and
// half its extent along each.
struct OrientedBox {
    Vec2 centre;
    Vec2 axisA; // unit
    Vec2 axisB; // unit, at right angles to axisA
    double halfA = 0;
    double halfB = 0;

    // The box in a robot frame between `back` and `front` mm ahead of the
    // axle and `left` and `right` mm to its right (left < right).
    static OrientedBox InFrame(const Frame& f, double back, double front, double left, double right);
};

// True when the two have an area in common; touching edges do not overlap.
bool Overlaps(const OrientedBox& box, const FieldRect& rect);
bool Overlaps(const OrientedBox& box, const FieldCircle& circle);

// Distance along a ray (unit direction) to where it first enters the shape,
// 0 when it starts inside, or a negative number when it never does.
double RayDistance(Vec2 origin, Vec2 direction, const FieldRect& rect);
double RayDistance(Vec2 origin, Vec2 direction, const FieldCircle& circle);

inline bool Contains(const FieldCircle& c, Vec2 p) {
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return dx * dx + dy * dy <= c.radius * c.radius;
}
inline bool Contains(const FieldRect& r, Vec2 p) {
    return p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height;
}

} // namespace vok::sim
