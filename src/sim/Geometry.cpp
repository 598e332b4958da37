/*
 * Tests robot-shaped boxes against the field's axis-aligned rectangles and circles, and casts rays
 * into those shapes, all in field millimetres. Frame::Of turns a heading into the ahead and right
 * unit vectors. OrientedBox::InFrame builds a box from offsets in the robot's frame. Overlaps and
 * RayDistance then work only with those vectors.
 */
#include "sim/Geometry.h"

#include <algorithm>
#include <cmath>

#include "sim/SimMath.h"

namespace vok::sim {

Frame Frame::Of(double x, double y, double headingRadians) {
    const SinCos h = SinCosOf(headingRadians);
    // Heading 0 faces up the picture (y falls), 90 degrees to the right (x grows).
    return Frame{{x, y}, {h.sin, -h.cos}, {h.cos, h.sin}};
}

Frame Frame::Of(const Pose& pose) {
    return Of(pose.x, pose.y, DegreesToRadians(pose.heading));
}

OrientedBox OrientedBox::InFrame(const Frame& f, double back, double front, double left, double right) {
    // The centre is the midpoint of the offsets and each half is half the span: back 60 and front
    // 62 give a centre 61 ahead and halfA = 1.
    return OrientedBox{f.At((back + front) / 2, (left + right) / 2), f.ahead, f.right, (front - back) / 2,
                       (right - left) / 2};
}

bool Overlaps(const OrientedBox& box, const FieldRect& rect) {
    // Separating axes: the rectangle's two and the box's two.
    const double ax = std::fabs(box.axisA.x) * box.halfA + std::fabs(box.axisB.x) * box.halfB;
    // The first two axes are the field's x and y. The box's extent projected on each axis is
    // compared with the rectangle's edges, and <= and >= make touching edges count as apart.
    if (box.centre.x + ax <= rect.x || box.centre.x - ax >= rect.x + rect.width)
        return false;
    const double ay = std::fabs(box.axisA.y) * box.halfA + std::fabs(box.axisB.y) * box.halfB;
    if (box.centre.y + ay <= rect.y || box.centre.y - ay >= rect.y + rect.height)
        return false;
    // The last two axes are the box's own: the rectangle's half-sizes projected on each axis, plus
    // the box's half, bound the distance between the centres.
    const Vec2 rc{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const Vec2 d = rc - box.centre;
    const double hw = rect.width / 2;
    const double hh = rect.height / 2;
    const double onA = std::fabs(box.axisA.x) * hw + std::fabs(box.axisA.y) * hh;
    if (std::fabs(Dot(d, box.axisA)) >= box.halfA + onA)
        return false;
    const double onB = std::fabs(box.axisB.x) * hw + std::fabs(box.axisB.y) * hh;
    if (std::fabs(Dot(d, box.axisB)) >= box.halfB + onB)
        return false;
    return true;
}

bool Overlaps(const OrientedBox& box, const FieldCircle& circle) {
    const Vec2 d = Vec2{circle.x, circle.y} - box.centre;
    // Clamping the circle's centre in the box's axes gives the box's nearest point. The strict <
    // means a circle that only touches the box does not overlap it.
    const double a = std::clamp(Dot(d, box.axisA), -box.halfA, box.halfA);
    const double b = std::clamp(Dot(d, box.axisB), -box.halfB, box.halfB);
    const Vec2 nearest = box.centre + box.axisA * a + box.axisB * b;
    const double dx = circle.x - nearest.x;
    const double dy = circle.y - nearest.y;
    return dx * dx + dy * dy < circle.radius * circle.radius;
}

double RayDistance(Vec2 origin, Vec2 direction, const FieldRect& rect) {
    // Slab method: enter and leave narrow to the stretch of the ray inside both the x and the y
    // slab. enter starts at 0, so a ray that starts inside returns 0.
    double enter = 0.0;
    double leave = INFINITY;
    const double lows[2] = {rect.x, rect.y};
    const double highs[2] = {rect.x + rect.width, rect.y + rect.height};
    const double o[2] = {origin.x, origin.y};
    const double d[2] = {direction.x, direction.y};
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to a slab misses unless its origin lies strictly between that slab's
        // edges.
        if (d[i] == 0.0) {
            if (o[i] <= lows[i] || o[i] >= highs[i])
                return -1.0;
            continue;
        }
        double t1 = (lows[i] - o[i]) / d[i];
        double t2 = (highs[i] - o[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave)
            return -1.0;
    }
    // leave <= 0 means the whole rectangle lies behind the origin.
    return leave > 0.0 ? enter : -1.0;
}

double RayDistance(Vec2 origin, Vec2 direction, const FieldCircle& circle) {
    const Vec2 m = origin - Vec2{circle.x, circle.y};
    // c <= 0 puts the origin on or inside the circle. With a unit direction the hit solves t² +
    // 2bt + c = 0, taking the smaller root. Example: the origin is 10 away, the radius is 2, and
    // the ray faces the centre: b = -10, c = 96, disc = 4, distance 8.
    const double c = Dot(m, m) - circle.radius * circle.radius;
    if (c <= 0.0)
        return 0.0;
    const double b = Dot(m, direction);
    if (b >= 0.0)
        return -1.0; // outside and facing away
    const double disc = b * b - c;
    if (disc < 0.0)
        return -1.0;
    return -b - std::sqrt(disc);
}

} // namespace vok::sim
