#include "render/QtCanvas.h"

#include <QPainterPath>
#include <QPolygon>
#include <QString>
#include <cmath>
#include <numbers>

#include "render/CanvasFonts.h"

namespace vok::render {

namespace {

QPen MakePen(const Pen& pen) {
    if (pen.style == PenStyle::None)
        return QPen(Qt::NoPen);
    QPen q(ToQColor(pen.color));
    q.setWidth(pen.width > 0 ? pen.width : 1);
    if (pen.style == PenStyle::Solid) {
        // Wide pens end and join round, so the corners of right-angled lines
        // drawn segment by segment close up.
        q.setCapStyle(pen.width > 1 ? Qt::RoundCap : Qt::FlatCap);
        q.setJoinStyle(pen.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    } else {
        // One unit drawn, one left out.
        q.setDashPattern({1.0, 1.0});
        q.setCapStyle(Qt::FlatCap);
    }
    return q;
}

QBrush MakeBrush(const Brush& brush) {
    return brush.solid ? QBrush(ToQColor(brush.color)) : QBrush(Qt::NoBrush);
}

// Angle (degrees, counter-clockwise from 3 o'clock) at which the ellipse in
// box meets the ray from its centre through p, in the ellipse's own
// parameter, which is what QPainterPath::arcTo takes.
qreal ArcAngle(const QRectF& box, Point p) {
    const qreal rx = box.width() / 2;
    const qreal ry = box.height() / 2;
    if (rx <= 0 || ry <= 0)
        return 0;
    const qreal dx = (p.x - box.center().x()) / rx;
    const qreal dy = (p.y - box.center().y()) / ry;
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(-dy, dx) * 180 / std::numbers::pi;
}

QPointF ArcPoint(const QRectF& box, qreal degrees) {
    const qreal t = degrees * std::numbers::pi / 180;
    return {box.center().x() + box.width() / 2 * std::cos(t),
            box.center().y() - box.height() / 2 * std::sin(t)};
}

} // namespace

QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter), savedHints_(painter.renderHints()) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    qpen_ = MakePen(state_.pen);
    painter_.setPen(qpen_);
    painter_.setBrush(Qt::NoBrush);
}

QtCanvas::~QtCanvas() {
    painter_.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
    painter_.setRenderHints(savedHints_, true);
}

void QtCanvas::Save() {
    stack_.push_back(state_);
}

void QtCanvas::Restore() {
    if (stack_.empty())
        return;
    const State saved = stack_.back();
    stack_.pop_back();
    SetPen(saved.pen);
    SetBrush(saved.brush);
    state_.current = saved.current;
}

void QtCanvas::SetPen(const Pen& pen) {
    state_.pen = pen;
    qpen_ = MakePen(pen);
    painter_.setPen(qpen_);
}

void QtCanvas::SetBrush(const Brush& brush) {
    state_.brush = brush;
    painter_.setBrush(MakeBrush(brush));
}

void QtCanvas::MoveTo(Point p) {
    state_.current = p;
}

void QtCanvas::LineTo(Point p) {
    painter_.drawLine(QPoint(state_.current.x, state_.current.y), QPoint(p.x, p.y));
    state_.current = p;
}

void QtCanvas::ArcTo(const Rect& box, Point startRadial, Point endRadial) {
    const QRectF rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const qreal start = ArcAngle(rect, startRadial);
    qreal sweep = ArcAngle(rect, endRadial) - start;
    // Always counter-clockwise; equal radials give the whole ellipse.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path(QPointF(state_.current.x, state_.current.y));
    path.arcTo(rect, start, sweep);
    painter_.strokePath(path, qpen_);
    const QPointF end = ArcPoint(rect, start + sweep);
    state_.current = {static_cast<int>(std::lround(end.x())),
                      static_cast<int>(std::lround(end.y()))};
}

void QtCanvas::Polygon(const std::vector<Point>& corners) {
    QPolygon polygon;
    polygon.reserve(static_cast<int>(corners.size()));
    for (const Point& p : corners)
        polygon.append(QPoint(p.x, p.y));
    painter_.drawPolygon(polygon, Qt::WindingFill);
}

void QtCanvas::Rectangle(const Rect& r) {
    const Rect n = r.Normalized();
    if (n.IsEmpty())
        return;
    if (state_.pen.style == PenStyle::None) {
        if (state_.brush.solid)
            painter_.fillRect(QRect(n.left, n.top, n.Width(), n.Height()),
                              ToQColor(state_.brush.color));
        return;
    }
    // The outline runs along the first and the last pixel inside the
    // rectangle: right and bottom are exclusive.
    painter_.drawRect(QRect(n.left, n.top, n.Width() - 1, n.Height() - 1));
}

void QtCanvas::DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h, VAlign v,
                        Color color) {
    if (text.empty())
        return;
    int flags = Qt::TextSingleLine;
    flags |= h == HAlign::Left    ? Qt::AlignLeft
             : h == HAlign::Right ? Qt::AlignRight
                                  : Qt::AlignHCenter;
    flags |= v == VAlign::Top      ? Qt::AlignTop
             : v == VAlign::Bottom ? Qt::AlignBottom
                                   : Qt::AlignVCenter;
    painter_.setFont(CanvasFont(font));
    painter_.setPen(ToQColor(color));
    painter_.drawText(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), flags,
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.setPen(qpen_);
}

} // namespace vok::render
