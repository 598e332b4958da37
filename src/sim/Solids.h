#pragma once
// What the robot cannot pass through on a field: its walls, its obstacles
// and, when the field has walled edges, everything beyond its border.

#include <vector>

#include "sim/Field.h"
#include "sim/Geometry.h"

namespace vok::sim {

class Solids {
public:
    explicit Solids(const Field& field);

    // True when the box has an area in common with a wall, an obstacle or
    // the outside of a walled field.
    bool Overlap(const OrientedBox& box) const;
    // True when something solid lies along the ray within `reach` mm.
    bool Within(Vec2 origin, Vec2 direction, double reach) const;
    // True when a point lies inside something solid.
    bool Inside(Vec2 point) const;

private:
    std::vector<FieldRect> rects_;
    std::vector<FieldCircle> circles_;
};

} // namespace vok::sim
