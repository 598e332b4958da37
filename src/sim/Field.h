#pragma once
// A field: the floor and what stands on it. The floor is a picture (dark
// means a line) at a scale in millimetres per pixel; walls are rectangles,
// obstacles round things standing on the floor (a can, a bottle), beacons
// send infrared light within their reach and lit zones are circles of
// bright light. A goal zone, when the field has one, is where a course ends:
// a run has reached it once the middle between the robot's wheels is in it.
// With walled edges the field's border is a wall too. Read
// from a file by FieldFile.h; sizes and places are in millimetres on the
// field (RobotModel.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/Pose.h"

namespace vok::sim {

struct FieldRect {
    double x = 0, y = 0, width = 0, height = 0; // top left corner and size
    friend bool operator==(const FieldRect&, const FieldRect&) = default;

    // Edges included.
    bool Contains(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

struct FieldCircle {
    double x = 0, y = 0, radius = 0;
    friend bool operator==(const FieldCircle&, const FieldCircle&) = default;
};

struct Beacon {
    double x = 0, y = 0, reach = 0;
    friend bool operator==(const Beacon&, const Beacon&) = default;
};

// The floor's picture as grey levels, row by row from the top left, and the
// picture file itself for drawing it in colour. The picture covers the
// field from its top left corner; the floor beyond it is white.
struct FloorPicture {
    int width = 0;  // pixels; 0 when the floor is all white
    int height = 0; // pixels
    double mmPerPixel = 1.0;
    std::vector<std::uint8_t> grey; // 0 black ... 255 white
    std::string file;               // the PNG file's bytes
    std::string name;               // as the field file names it

    bool Empty() const { return width == 0 || height == 0; }
    // The grey level of the floor at a point; white off the picture.
    int GreyAt(double xMm, double yMm) const;
};

struct Field {
    std::string name; // what the user called it: a built-in name or a file
    double width = 0;  // mm
    double height = 0; // mm
    bool walledEdges = true;
    FloorPicture floor;
    std::vector<FieldRect> walls;
    std::vector<FieldCircle> obstacles;
    std::vector<Beacon> beacons;
    std::vector<FieldCircle> lights;
    std::optional<FieldRect> goal;
    Pose start;
};

} // namespace vok::sim
