#pragma once
// A field drawn with QPainter in millimetres (the caller scales the painter
// to its device): the floor's picture, walls, obstacles, lit zones and
// beacons, the start pose, the robot's path and where it stands.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <vector>

#include "sim/Field.h"
#include "sim/Pose.h"

namespace vok::render {

// The floor's picture in colour, or a null image when the field has none.
QImage FloorImage(const sim::Field& field);

// The floor, what stands on it and the start pose. `labels` writes each
// thing's name at its place, for a printed course.
void DrawField(QPainter& painter, const sim::Field& field, const QImage& floor, bool labels);

// The robot's outline at a pose, its front marked.
void DrawRobot(QPainter& painter, const sim::Pose& pose, const QColor& colour, Qt::PenStyle style);

// The way the robot's midpoint went.
void DrawPath(QPainter& painter, const std::vector<sim::Pose>& path);

// A text sized in points on the painter's device, at a point given in the
// painter's current coordinates: centred on it, or on its baseline
// starting (Qt::AlignLeft) or ending (Qt::AlignRight) there.
void DrawLabel(QPainter& painter, const QPointF& at, const QString& text, double points,
               Qt::Alignment alignment = Qt::AlignCenter);

} // namespace vok::render
