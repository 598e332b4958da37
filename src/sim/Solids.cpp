/*
 * Holds copies of a field's walls and obstacles, plus four border slabs when the field has walled
 * edges. Three queries scan all of them and return at the first hit: box overlap for movement, a
 * ray within reach for sensors, and point containment.
 */
#include "sim/Solids.h"

#include <algorithm>

namespace vok::sim {

Solids::Solids(const Field& field) : rects_(field.walls), circles_(field.obstacles) {
    if (field.walledEdges) {
        // Four slabs around the border, thick enough that nothing reaches
        // past them in one step and every ray from inside meets one.
        const double t = std::max(field.width, field.height) + 1000.0;
        const double w = field.width;
        const double h = field.height;
        rects_.push_back({-t, -t, w + 2 * t, t}); // above
        rects_.push_back({-t, h, w + 2 * t, t});  // below
        rects_.push_back({-t, 0, t, h});          // left
        rects_.push_back({w, 0, t, h});           // right
    }
}

bool Solids::Overlap(const OrientedBox& box) const {
    for (const FieldRect& r : rects_) {
        if (Overlaps(box, r))
            return true;
    }
    for (const FieldCircle& c : circles_) {
        if (Overlaps(box, c))
            return true;
    }
    return false;
}

bool Solids::Within(Vec2 origin, Vec2 direction, double reach) const {
    for (const FieldRect& r : rects_) {
        const double d = RayDistance(origin, direction, r);
        // Only hits from 0 to reach count, so a negative distance counts as no hit.
        if (d >= 0.0 && d <= reach)
            return true;
    }
    for (const FieldCircle& c : circles_) {
        const double d = RayDistance(origin, direction, c);
        if (d >= 0.0 && d <= reach)
            return true;
    }
    return false;
}

bool Solids::Inside(Vec2 point) const {
    for (const FieldRect& r : rects_) {
        if (Contains(r, point))
            return true;
    }
    for (const FieldCircle& c : circles_) {
        const double dx = point.x - c.x;
        const double dy = point.y - c.y;
        // The comparison is strict, so a point exactly on a circle's edge counts as outside.
        if (dx * dx + dy * dy < c.radius * c.radius)
            return true;
    }
    return false;
}

} // namespace vok::sim
