/*
 * Turns a field and a robot into QPainter drawing in field millimetres. FloorImage decodes the
 * field's stored floor file. DrawField paints, in this order, the shade beyond a walled edge,
 * white, the floor picture, the goal zone, lights, walls, obstacles, beacons, the start pose and
 * the optional labels, so each later item covers the earlier ones. Every pen comes from DevicePen,
 * so line widths stay in device pixels whatever scale the caller sets. Each function saves and
 * restores the painter, so the caller's pen, brush and transform come back unchanged.
 */
#include "render/FieldDrawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include "render/CanvasFonts.h"
#include "render/RenderTexts.h"
#include "sim/Geometry.h"
#include "sim/RobotModel.h"

namespace vok::render {

namespace {

const QColor kWallColour(110, 110, 110);
const QColor kBeyondEdgeColour(150, 150, 150);
const QColor kObstacleColour(160, 82, 45);
const QColor kLightColour(255, 224, 102, 150);
const QColor kBeaconColour(220, 30, 30);
const QColor kStartColour(0, 150, 60);
const QColor kPathColour(31, 95, 208);
const QColor kGoalColour(0, 170, 80);
const QColor kGoalFill(0, 200, 90, 50);

// The frame's point at a distance ahead of the pose and to its right, turned into the QPointF that
// QPainter takes.
QPointF At(const sim::Frame& f, double ahead, double right) {
    const sim::Vec2 p = f.At(ahead, right);
    return {p.x, p.y};
}

// A pen whose width is in device pixels, whatever the painter's scale.
QPen DevicePen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    // Without the cosmetic flag a width of 2 would be 2 mm under the caller's millimetre scale,
    // not 2 pixels.
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

QImage FloorImage(const sim::Field& field) {
    // With no floor file, a null image; DrawField then draws no floor picture.
    if (field.floor.Empty())
        return {};
    // The bytes are read as PNG; a file that does not decode gives a null image, which DrawField
    // skips the same way.
    return QImage::fromData(reinterpret_cast<const uchar*>(field.floor.file.data()),
                            static_cast<int>(field.floor.file.size()), "PNG");
}

void DrawLabel(QPainter& painter, const QPointF& at, const QString& text, double points, Qt::Alignment alignment) {
    // The point is mapped to device coordinates before the transform is reset, so the text lands
    // where `at` was while its point size is measured on the device rather than scaled by the
    // painter's millimetres.
    const QPointF device = painter.transform().map(at);
    painter.save();
    painter.resetTransform();
    QFont font;
    // The fixed-pitch face, as the printed report uses: its digits keep
    // their text in the PDF, which the proportional face's do not always.
    font.setFamilies(CanvasFont(FontKind::Label).families());
    font.setPointSizeF(points);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Metrics for the painter's device, so the width matches that device's resolution, such as the
    // 1200 dpi PDF.
    const QFontMetricsF metrics(font, painter.device());
    const double width = metrics.horizontalAdvance(text);
    // Alignment is compared whole: a combined flag such as AlignLeft | AlignTop falls through to
    // the centred case.
    if (alignment == Qt::AlignLeft)
        painter.drawText(device, text);
    else if (alignment == Qt::AlignRight)
        painter.drawText(QPointF(device.x() - width, device.y()), text);
    else
        painter.drawText(QPointF(device.x() - width / 2, device.y() + (metrics.ascent() - metrics.descent()) / 2),
                         text);
    painter.restore();
}

void DrawField(QPainter& painter, const sim::Field& field, const QImage& floor, bool labels) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area(0, 0, field.width, field.height);
    if (field.walledEdges) {
        // Beyond the edge is wall: shade what the painter shows outside.
        const QRectF shown = painter.transform().inverted().mapRect(QRectF(painter.viewport()));
        QPainterPath outside;
        outside.addRect(shown.united(area.adjusted(-1, -1, 1, 1)));
        outside.addRect(area);
        painter.fillPath(outside, kBeyondEdgeColour);
    }
    // The field itself is white, over the shade that the walled case laid around it.
    painter.fillRect(area, Qt::white);
    if (!floor.isNull()) {
        // The picture is scaled by its millimetres per pixel and placed at the field's origin: 800
        // pixels at 2.5 mm each span 2000 mm.
        const double s = field.floor.mmPerPixel;
        painter.drawImage(QRectF(0, 0, floor.width() * s, floor.height() * s), floor);
    }
    if (!field.walledEdges) {
        // An open floor goes on: only a faint line says where the field's
        // size ends.
        painter.setPen(DevicePen(QColor(200, 200, 200), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
    }
    // Drawn before lights, walls and obstacles, so anything that stands in the zone covers it.
    if (field.goal) {
        // Under everything that stands on the floor: a zone marked on it.
        painter.setPen(DevicePen(kGoalColour, 2, Qt::DashLine));
        painter.setBrush(kGoalFill);
        painter.drawRect(QRectF(field.goal->x, field.goal->y, field.goal->width, field.goal->height));
    }
    painter.setPen(Qt::NoPen);
    // Lights have no outline; their colour carries an alpha of 150, so the floor shows through
    // them.
    for (const sim::FieldCircle& light : field.lights) {
        painter.setBrush(kLightColour);
        painter.drawEllipse(QPointF(light.x, light.y), light.radius, light.radius);
    }
    for (const sim::FieldRect& wall : field.walls) {
        painter.setPen(DevicePen(Qt::black, 1));
        painter.setBrush(kWallColour);
        painter.drawRect(QRectF(wall.x, wall.y, wall.width, wall.height));
    }
    for (const sim::FieldCircle& can : field.obstacles) {
        painter.setPen(DevicePen(Qt::black, 1));
        painter.setBrush(kObstacleColour);
        painter.drawEllipse(QPointF(can.x, can.y), can.radius, can.radius);
    }
    for (const sim::Beacon& beacon : field.beacons) {
        painter.setPen(DevicePen(kBeaconColour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The beacon's reach as a dotted ring, then its body as a disc of 15 mm radius on top.
        painter.drawEllipse(QPointF(beacon.x, beacon.y), beacon.reach, beacon.reach);
        painter.setPen(DevicePen(Qt::black, 1));
        painter.setBrush(kBeaconColour);
        painter.drawEllipse(QPointF(beacon.x, beacon.y), 15.0, 15.0);
    }
    // The start pose goes over every object, so it stays visible where it overlaps one.
    DrawRobot(painter, field.start, kStartColour, Qt::DashLine);
    if (labels) {
        const double points = 9;
        for (const sim::FieldCircle& light : field.lights)
            DrawLabel(painter, {light.x, light.y}, QString::fromUtf8(texts::kFieldLight), points);
        for (const sim::FieldRect& wall : field.walls)
            DrawLabel(painter, {wall.x + wall.width / 2, wall.y + wall.height / 2}, QString::fromUtf8(texts::kFieldWall),
                      points);
        for (const sim::FieldCircle& can : field.obstacles)
            DrawLabel(painter, {can.x, can.y}, QString::fromUtf8(texts::kFieldObstacle), points);
        for (const sim::Beacon& beacon : field.beacons)
            DrawLabel(painter, {beacon.x, beacon.y + 30}, QString::fromUtf8(texts::kFieldBeacon), points);
        if (field.goal)
            DrawLabel(painter, {field.goal->x + field.goal->width / 2, field.goal->y + field.goal->height / 2},
                      QString::fromUtf8(texts::kFieldGoal), points);
        DrawLabel(painter, {field.start.x, field.start.y}, QString::fromUtf8(texts::kFieldStart), points);
    }
    painter.restore();
}

void DrawRobot(QPainter& painter, const sim::Pose& pose, const QColor& colour, Qt::PenStyle style) {
    using namespace sim::model;
    const sim::Frame f = sim::Frame::Of(pose);
    // Corners in order: front left, front right, rear right, rear left; body[0] and body[1] are
    // therefore the front edge drawn heavier below.
    const QPolygonF body{At(f, BODY_FRONT_MM, -BODY_HALF_WIDTH_MM), At(f, BODY_FRONT_MM, BODY_HALF_WIDTH_MM),
                         At(f, -BODY_REAR_MM, BODY_HALF_WIDTH_MM), At(f, -BODY_REAR_MM, -BODY_HALF_WIDTH_MM)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(DevicePen(colour, 2, style));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(body);
    // The bumper's edge heavier, and an arrow from the axle to the front.
    painter.setPen(DevicePen(colour, 4));
    painter.drawLine(body[0], body[1]);
    painter.setPen(DevicePen(colour, 2));
    // The arrow's tip is 10 mm behind the front edge, and its barbs 25 mm behind it and 12 mm to
    // either side.
    const QPointF tip = At(f, BODY_FRONT_MM - 10, 0);
    painter.drawLine(At(f, 0, 0), tip);
    painter.drawLine(tip, At(f, BODY_FRONT_MM - 25, -12));
    painter.drawLine(tip, At(f, BODY_FRONT_MM - 25, 12));
    painter.restore();
}

void DrawPath(QPainter& painter, const std::vector<sim::Pose>& path) {
    // A single pose makes no line, so fewer than two draw nothing.
    if (path.size() < 2)
        return;
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(path.size()));
    for (const sim::Pose& p : path)
        line << QPointF(p.x, p.y);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Round ends and corners, so that a way drawn a piece at a time shows
    // no seams where the pieces meet.
    QPen pen = DevicePen(kPathColour, 2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

} // namespace vok::render
