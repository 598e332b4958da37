#pragma once
// Pictures and printouts of a simulator field, for callers that stay free
// of Qt (the command-line tool). Hold a PictureSession (ChartPicture.h)
// while making them.

#include <string>
#include <vector>

#include "render/ChartPicture.h"
#include "sim/Field.h"
#include "sim/Pose.h"

namespace vok {

// The field with the robot's path over it and its final pose, as PNG or SVG
// bytes: the field and all the path in view, at most 1600 pixels across.
// Empty when the picture could not be made.
std::string RenderFieldPicture(const sim::Field& field, const std::vector<sim::Pose>& path,
                               const sim::Pose& finalPose, PictureFormat format);

// The field at full size on A4 pages (render/FieldTiles.h), as a PDF file's
// bytes; `title` names the field in each page's footer. Empty when it could
// not be made.
std::string RenderFieldPdf(const sim::Field& field, const std::string& title);

} // namespace vok
