/*
 * A Qt widget that draws a field scaled to fit and centred, the robot's way so far, and the robot
 * with its wheels, bumper halves and sensor spots. The field and the way are painted into a cached
 * pixmap, which is rebuilt only when marked invalid or when its pixel size no longer matches the
 * widget. New pieces of the way are painted straight into that pixmap. Each paint copies the dirty
 * part of the pixmap and draws the robot on top when its bounds meet that area, so SetRobot
 * repaints only the old and new robot areas.
 */
#include "simview/FieldView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "render/FieldDrawing.h"
#include "sim/Geometry.h"
#include "sim/RobotModel.h"

namespace vok::simview {

namespace {

using namespace sim::model;

// Around the field where the widget is wider or taller than the field.
const QColor kMarginColour(150, 150, 150);
const QColor kBodyFill(255, 248, 220, 210);
const QColor kBodyEdge(60, 60, 60);
const QColor kWheelColour(40, 40, 40);
const QColor kBumperColour(255, 140, 0);
const QColor kBumperPressedColour(220, 0, 0);
const QColor kSpotOff(110, 110, 110);
const QColor kSpotEdge(30, 30, 30);

// A wheel is 40 mm across; seen from above it is this wide.
constexpr double kWheelRadiusMm = 20.0;
constexpr double kWheelWidthMm = 12.0;
// The bumper's halves are bars along the body's front edge; a pressed half
// is pushed back by this much.
constexpr double kBumperDepthMm = 8.0;
constexpr double kBumperPushMm = 4.0;
// A sensor's spot; never smaller on the screen than kSpotMinPixels.
constexpr double kSpotRadiusMm = 5.0;
constexpr double kSpotMinPixels = 3.0;
// Poses closer than this to the last one kept add nothing to the way.
constexpr double kPathStepMm = 0.5;

// Turns a point given as ahead/right of the robot's frame into a field point in mm.
QPointF At(const sim::Frame& f, double ahead, double right) {
    const sim::Vec2 p = f.At(ahead, right);
    return {p.x, p.y};
}

// The corners run front-left, front-right, back-right, back-left, which gives a closed
// quadrilateral.
QPolygonF BoxInFrame(const sim::Frame& f, double back, double front, double left, double right) {
    return QPolygonF{At(f, front, left), At(f, front, right), At(f, back, right), At(f, back, left)};
}

QPen DevicePen(const QColor& colour, double width) {
    QPen pen(colour, width);
    // A cosmetic pen keeps its width in device pixels, whatever the field-to-widget scale.
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

QColor FieldView::BumperColour(bool pressed) {
    return pressed ? kBumperPressedColour : kBumperColour;
}

QColor FieldView::LitSpotColour(Spot spot) {
    switch (spot) {
    case Spot::LineRight:
    case Spot::LineLeft:
        return {0, 230, 60};
    case Spot::InfraredRight:
    case Spot::InfraredLeft:
        return {255, 0, 200};
    case Spot::Receiver:
        return {255, 50, 50};
    case Spot::Light:
        return {255, 230, 0};
    }
    return Qt::white;
}

// The point returned is in the robot's frame, with x ahead and y right in mm. A line or infrared
// spot exists only when that kind of sensor is plugged into port 3 (right) or port 4 (left).
std::optional<QPointF> FieldView::SpotPlace(const RobotState& robot, Spot spot) {
    auto onPort = [](isa::PortSensor plugged, isa::PortSensor wanted, double ahead,
                     double right) -> std::optional<QPointF> {
        if (plugged != wanted)
            return std::nullopt;
        return QPointF(ahead, right);
    };
    switch (spot) {
    case Spot::LineRight:
        return onPort(robot.config.port3, isa::PortSensor::Line, LINE_AHEAD_MM, LINE_SIDE_MM);
    case Spot::LineLeft:
        return onPort(robot.config.port4, isa::PortSensor::Line, LINE_AHEAD_MM, -LINE_SIDE_MM);
    case Spot::InfraredRight:
        return onPort(robot.config.port3, isa::PortSensor::Infrared, IR_AHEAD_MM, IR_SIDE_MM);
    case Spot::InfraredLeft:
        return onPort(robot.config.port4, isa::PortSensor::Infrared, IR_AHEAD_MM, -IR_SIDE_MM);
    case Spot::Receiver:
        return QPointF(RECEIVER_AHEAD_MM, 0);
    case Spot::Light:
        return QPointF(LIGHT_AHEAD_MM, 0);
    }
    return std::nullopt;
}

// Both kinds of sensor on a port share one reading, so whichever is plugged shows that bit.
bool FieldView::SpotDetects(const RobotState& robot, Spot spot) {
    switch (spot) {
    case Spot::LineRight:
    case Spot::InfraredRight:
        return robot.sensors.port3;
    case Spot::LineLeft:
    case Spot::InfraredLeft:
        return robot.sensors.port4;
    case Spot::Receiver:
        return robot.sensors.irReceiver;
    case Spot::Light:
        return robot.sensors.light;
    }
    return false;
}

FieldView::FieldView(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel of its area from the pixmap, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
}

QSize FieldView::sizeHint() const {
    return {640, 480};
}

// The floor picture is rendered once per field. The way is cleared and the robot is reset to the
// start pose.
void FieldView::SetField(const sim::Field& field) {
    field_ = field;
    floor_ = render::FloorImage(field_);
    path_.clear();
    robot_.pose = field_.start;
    robot_.sensors = {};
    backgroundValid_ = false;
    update();
}

void FieldView::SetRobot(const RobotState& robot) {
    // The old bounds are included so that the robot's previous picture is painted over with
    // background.
    const QRect before = RobotBounds();
    robot_ = robot;
    update(before.united(RobotBounds()));
}

void FieldView::ClearPath() {
    path_.clear();
    backgroundValid_ = false;
    update();
}

void FieldView::ExtendPath(const std::vector<sim::Pose>& poses) {
    if (poses.empty())
        return;
    const std::size_t firstNew = path_.size();
    // Points closer than kPathStepMm to the last kept point are dropped. With poses 0.2 mm apart,
    // the ones at 0.2 and 0.4 are skipped and the one at 0.6 is kept.
    for (const sim::Pose& p : poses) {
        if (!path_.empty()) {
            const sim::Pose& last = path_.back();
            if (std::hypot(p.x - last.x, p.y - last.y) < kPathStepMm)
                continue;
        }
        path_.push_back(p);
    }
    // An invalid picture gets the whole way at its next rebuild, and a zero scale shows nothing,
    // so neither needs drawing now.
    if (!backgroundValid_ || path_.size() == firstNew || Scale() <= 0)
        return;
    // Only the new part of the way is drawn into the picture, from the last
    // point already there.
    const std::size_t from = firstNew == 0 ? 0 : firstNew - 1;
    const std::vector<sim::Pose> piece(path_.begin() + static_cast<std::ptrdiff_t>(from), path_.end());
    if (piece.size() < 2)
        return;
    QPainter painter(&background_);
    painter.setTransform(FieldToWidget());
    render::DrawPath(painter, piece);
    // The bounding box of the piece, in field mm.
    double left = piece.front().x, right = left, top = piece.front().y, bottom = top;
    for (const sim::Pose& p : piece) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The pen's width around the points' box.
    const QRectF changed(QPointF(left, top), QPointF(right, bottom));
    update(FieldToWidget().mapRect(changed).toAlignedRect().adjusted(-3, -3, 3, 3));
}

QPointF FieldView::WidgetPoint(double xMm, double yMm) const {
    return FieldToWidget().map(QPointF(xMm, yMm));
}

// Pixels per mm: the smaller ratio, so the whole field fits. A 640 by 480 widget on a 2000 by 1000
// field gives min(0.32, 0.48) = 0.32. Any size that is not positive gives 0, which callers treat
// as nothing to draw.
double FieldView::Scale() const {
    if (field_.width <= 0 || field_.height <= 0 || width() <= 0 || height() <= 0)
        return 0;
    return std::min(width() / field_.width, height() / field_.height);
}

QTransform FieldView::FieldToWidget() const {
    const double s = Scale();
    if (s <= 0)
        return {};
    // This centres the field. In the example above, dx is 0 and dy is (480 - 320) / 2 = 80.
    const double dx = (width() - field_.width * s) / 2;
    const double dy = (height() - field_.height * s) / 2;
    return QTransform(s, 0, 0, s, dx, dy);
}

void FieldView::RebuildBackground() {
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels, and its ratio is set so that painters on it use widget
    // coordinates. It is reallocated only when the pixel size changes.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (background_.size() != pixels)
        background_ = QPixmap(pixels);
    background_.setDevicePixelRatio(ratio);
    background_.fill(kMarginColour);
    if (Scale() > 0) {
        QPainter painter(&background_);
        painter.setTransform(FieldToWidget());
        render::DrawField(painter, field_, floor_, false);
        render::DrawPath(painter, path_);
    }
    backgroundValid_ = true;
}

QRect FieldView::RobotBounds() const {
    if (Scale() <= 0)
        return {};
    // The robot's farthest point from its centre, and a spot's least size.
    const double reach = std::hypot(BODY_FRONT_MM, BODY_HALF_WIDTH_MM) + kSpotRadiusMm;
    const QRectF mm(robot_.pose.x - reach, robot_.pose.y - reach, 2 * reach, 2 * reach);
    return FieldToWidget().mapRect(mm).toAlignedRect().adjusted(-kSpotMinPixels - 2, -kSpotMinPixels - 2,
                                                                kSpotMinPixels + 2, kSpotMinPixels + 2);
}

void FieldView::DrawRobotState(QPainter& painter) const {
    const double scale = Scale();
    if (scale <= 0)
        return;
    const sim::Frame f = sim::Frame::Of(robot_.pose);
    // save and restore leave the caller's painter state as it was.
    painter.save();
    painter.setTransform(FieldToWidget());
    painter.setRenderHint(QPainter::Antialiasing, true);

    // The body, and the wheels on the axle at either side.
    painter.setPen(DevicePen(kBodyEdge, 1.5));
    painter.setBrush(kBodyFill);
    // The body stops kBumperDepthMm short of the front, leaving room for the bumper bars.
    painter.drawPolygon(BoxInFrame(f, -BODY_REAR_MM, BODY_FRONT_MM - kBumperDepthMm, -BODY_HALF_WIDTH_MM,
                                   BODY_HALF_WIDTH_MM));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWheelColour);
    const double halfBase = WHEEL_BASE_MM / 2;
    // Each wheel is centred on the axle at plus or minus half the wheel base. It is 40 mm long and
    // kWheelWidthMm wide.
    for (double side : {-halfBase, halfBase})
        painter.drawPolygon(BoxInFrame(f, -kWheelRadiusMm, kWheelRadiusMm, side - kWheelWidthMm / 2,
                                       side + kWheelWidthMm / 2));

    // The two bumper halves at the front edge; a pressed one pushed in.
    painter.setPen(DevicePen(kBodyEdge, 1));
    // A 1 mm gap separates the halves at the centreline. The right half spans from +gap to the
    // right edge.
    const double gap = 1.0;
    const double rightPush = robot_.sensors.touchRight ? kBumperPushMm : 0;
    const double leftPush = robot_.sensors.touchLeft ? kBumperPushMm : 0;
    painter.setBrush(BumperColour(robot_.sensors.touchRight));
    painter.drawPolygon(BoxInFrame(f, BODY_FRONT_MM - kBumperDepthMm - rightPush, BODY_FRONT_MM - rightPush, gap,
                                   BODY_HALF_WIDTH_MM));
    painter.setBrush(BumperColour(robot_.sensors.touchLeft));
    painter.drawPolygon(BoxInFrame(f, BODY_FRONT_MM - kBumperDepthMm - leftPush, BODY_FRONT_MM - leftPush,
                                   -BODY_HALF_WIDTH_MM, -gap));

    // The sensors' spots, lit while they detect.
    const double radius = std::max(kSpotRadiusMm, kSpotMinPixels / scale);
    for (Spot spot : {Spot::LineRight, Spot::LineLeft, Spot::InfraredRight, Spot::InfraredLeft, Spot::Receiver,
                      Spot::Light}) {
        const std::optional<QPointF> place = SpotPlace(robot_, spot);
        if (!place)
            continue;
        painter.setPen(DevicePen(kSpotEdge, 1));
        painter.setBrush(SpotDetects(robot_, spot) ? LitSpotColour(spot) : kSpotOff);
        painter.drawEllipse(At(f, place->x(), place->y()), radius, radius);
    }
    painter.restore();
}

void FieldView::paintEvent(QPaintEvent* event) {
    // The size check also catches a resize or a change of device pixel ratio.
    if (!backgroundValid_ || background_.size() != (QSizeF(size()) * devicePixelRatioF()).toSize())
        RebuildBackground();
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = background_.devicePixelRatio();
    // Only the dirty rectangle is copied. Its source rectangle is scaled into the pixmap's device
    // pixels.
    painter.drawPixmap(QRectF(area), background_,
                       QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    if (area.intersects(RobotBounds()))
        DrawRobotState(painter);
}

void FieldView::resizeEvent(QResizeEvent* event) {
    // The picture is made again at the next paint when its size no longer
    // matches (a widget not yet shown hears of its size at every render, so
    // the event alone says nothing).
    QWidget::resizeEvent(event);
}

} // namespace vok::simview
