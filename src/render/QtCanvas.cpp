#include "render/QtCanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/CanvasFonts.h"
#include "render/LabelTexts.h"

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

    const QTransform& transform = painter_.transform();
    QRectF visible = transform.inverted().mapRect(
        QRectF(0, 0, painter_.device()->width(), painter_.device()->height()));
    if (painter_.hasClipping())
        visible = visible.intersected(painter_.clipBoundingRect());
    // A margin for wide pens and whatever rounding the mapping did.
    cull_ = visible.toAlignedRect().adjusted(-4, -4, 4, 4);
    pixelAligned_ = painter_.paintEngine() &&
                    painter_.paintEngine()->type() == QPaintEngine::Raster &&
                    transform.type() <= QTransform::TxTranslate &&
                    transform.dx() == std::floor(transform.dx()) &&
                    transform.dy() == std::floor(transform.dy());

    QImage* image = painter_.device()->devType() == QInternal::Image
                        ? static_cast<QImage*>(painter_.device())
                        : nullptr;
    const bool plainImage =
        image && image->isDetached() &&
        (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
         image->format() == QImage::Format_ARGB32_Premultiplied);
    if (pixelAligned_ && plainImage && painter_.opacity() == 1.0 &&
        painter_.compositionMode() == QPainter::CompositionMode_SourceOver) {
        const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
        QRect clip = image->rect();
        bool simpleClip = true;
        if (painter_.hasClipping()) {
            const QRegion region = painter_.clipRegion();
            simpleClip = region.rectCount() <= 1;
            clip = clip.intersected(region.boundingRect().translated(offset));
        }
        if (simpleClip) {
            direct_.bits = image->bits();
            direct_.stride = image->bytesPerLine();
            direct_.offset = offset;
            direct_.clip = clip;
        }
    }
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

// Pens and brushes reach the painter only when it draws with them: most
// drawing either lies outside what shows or is filled here directly, and
// making a QPen and a QBrush for each would cost more than all of that.
void QtCanvas::SetPen(const Pen& pen) {
    state_.pen = pen;
    qpenStale_ = true;
    painterPenStale_ = true;
}

void QtCanvas::SetBrush(const Brush& brush) {
    state_.brush = brush;
    painterBrushStale_ = true;
}

const QPen& QtCanvas::CurrentQPen() {
    if (qpenStale_) {
        qpen_ = MakePen(state_.pen);
        qpenStale_ = false;
    }
    return qpen_;
}

void QtCanvas::PreparePainter() {
    if (painterPenStale_) {
        painter_.setPen(CurrentQPen());
        painterPenStale_ = false;
    }
    if (painterBrushStale_) {
        painter_.setBrush(MakeBrush(state_.brush));
        painterBrushStale_ = false;
    }
}

void QtCanvas::MoveTo(Point p) {
    state_.current = p;
}

void QtCanvas::LineTo(Point p) {
    const Point from = state_.current;
    state_.current = p;
    if (!Visible(QRect(QPoint(std::min(from.x, p.x), std::min(from.y, p.y)),
                       QPoint(std::max(from.x, p.x), std::max(from.y, p.y)))))
        return;
    if (!FillLine(from, p)) {
        PreparePainter();
        painter_.drawLine(QPoint(from.x, from.y), QPoint(p.x, p.y));
    }
}

// Charts are made of right-angled lines, and stroking each with round ends
// costs far more than filling two rectangles with the very same pixels: rows
// (or columns) -1 and 0 from one end one pixel beyond it to the other end,
// and for three pixels row (column) +1 between the ends, without them.
bool QtCanvas::FillLine(Point a, Point b) {
    const int width = state_.pen.width;
    if (!pixelAligned_ || state_.pen.style != PenStyle::Solid || (width != 2 && width != 3))
        return false;
    if (a == b)
        return true; // a line without length leaves no pixel
    const QRgb colour = qRgb(state_.pen.color.r, state_.pen.color.g, state_.pen.color.b);
    if (a.y == b.y) {
        const int x1 = std::min(a.x, b.x);
        const int x2 = std::max(a.x, b.x);
        FillRect(QRect(QPoint(x1 - 1, a.y - 1), QPoint(x2, a.y)), colour);
        if (width == 3)
            FillRect(QRect(QPoint(x1, a.y + 1), QPoint(x2 - 1, a.y + 1)), colour);
        return true;
    }
    if (a.x == b.x) {
        const int y1 = std::min(a.y, b.y);
        const int y2 = std::max(a.y, b.y);
        FillRect(QRect(QPoint(a.x - 1, y1 - 1), QPoint(a.x, y2)), colour);
        if (width == 3)
            FillRect(QRect(QPoint(a.x + 1, y1), QPoint(a.x + 1, y2 - 1)), colour);
        return true;
    }
    return false;
}

void QtCanvas::FillRect(const QRect& r, QRgb colour) {
    if (!direct_.bits) {
        painter_.fillRect(r, QColor(colour));
        return;
    }
    const QRect pixels = r.translated(direct_.offset).intersected(direct_.clip);
    if (pixels.isEmpty())
        return;
    uchar* line = direct_.bits + pixels.top() * direct_.stride + pixels.left() * 4;
    const int rows = pixels.height();
    // Vertical lines are one to three pixels wide and thousands of rows
    // long: a general fill per row would cost several times the stores.
    switch (pixels.width()) {
    case 1:
        for (int y = 0; y < rows; ++y, line += direct_.stride)
            reinterpret_cast<QRgb*>(line)[0] = colour;
        return;
    case 2:
        for (int y = 0; y < rows; ++y, line += direct_.stride) {
            auto* row = reinterpret_cast<QRgb*>(line);
            row[0] = row[1] = colour;
        }
        return;
    case 3:
        for (int y = 0; y < rows; ++y, line += direct_.stride) {
            auto* row = reinterpret_cast<QRgb*>(line);
            row[0] = row[1] = row[2] = colour;
        }
        return;
    default:
        for (int y = 0; y < rows; ++y, line += direct_.stride) {
            auto* row = reinterpret_cast<QRgb*>(line);
            std::fill(row, row + pixels.width(), colour);
        }
        return;
    }
}

void QtCanvas::ArcTo(const Rect& box, Point startRadial, Point endRadial) {
    const QRectF rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const qreal start = ArcAngle(rect, startRadial);
    qreal sweep = ArcAngle(rect, endRadial) - start;
    // Always counter-clockwise; equal radials give the whole ellipse.
    while (sweep <= 0)
        sweep += 360;
    // The path runs from the current point to the arc's start, then along
    // the arc inside the box; the pen reaches half its width beyond.
    const int reach = std::max(1, state_.pen.width);
    const QRect bounds = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))
                             .normalized()
                             .united(QRect(state_.current.x, state_.current.y, 1, 1))
                             .adjusted(-reach, -reach, reach, reach);
    if (Visible(bounds)) {
        QPainterPath path(QPointF(state_.current.x, state_.current.y));
        path.arcTo(rect, start, sweep);
        PreparePainter();
        painter_.strokePath(path, qpen_);
    }
    const QPointF end = ArcPoint(rect, start + sweep);
    state_.current = {static_cast<int>(std::lround(end.x())),
                      static_cast<int>(std::lround(end.y()))};
}

void QtCanvas::Polygon(const std::vector<Point>& corners) {
    if (corners.empty())
        return;
    // Bounds first: most polygons lie outside what shows.
    int left = corners.front().x, right = left, top = corners.front().y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!Visible(QRect(QPoint(left, top), QPoint(right, bottom))))
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(corners.size()));
    for (const Point& p : corners)
        polygon.append(QPoint(p.x, p.y));
    PreparePainter();
    painter_.drawPolygon(polygon, Qt::WindingFill);
}

void QtCanvas::Rectangle(const Rect& r) {
    const Rect n = r.Normalized();
    if (n.IsEmpty() || !Visible(QRect(n.left, n.top, n.Width(), n.Height())))
        return;
    if (state_.pen.style == PenStyle::None) {
        if (state_.brush.solid)
            painter_.fillRect(QRect(n.left, n.top, n.Width(), n.Height()),
                              ToQColor(state_.brush.color));
        return;
    }
    // The outline runs along the first and the last pixel inside the
    // rectangle: right and bottom are exclusive.
    PreparePainter();
    painter_.drawRect(QRect(n.left, n.top, n.Width() - 1, n.Height() - 1));
}

void QtCanvas::DrawText(const Rect& r, const std::string& text, FontKind font, HAlign h, VAlign v,
                        Color color) {
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Text never leaves its rectangle.
    if (text.empty() || rect.isEmpty() || !Visible(rect))
        return;
    const QFont& qfont = CanvasFont(font);
    const int height = CanvasFontHeight(font);
    LabelText* cached = CachedLabelText(font, text);
    QString string;
    int width = 0;
    if (cached) {
        width = cached->Width();
    } else {
        string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        width = QFontMetrics(qfont).horizontalAdvance(string);
    }
    // Whole pixels, as the old drawing code placed text.
    const int x = h == HAlign::Left    ? rect.left()
                  : h == HAlign::Right ? rect.left() + rect.width() - width
                                       : rect.left() + (rect.width() - width) / 2;
    const int y = v == VAlign::Top      ? rect.top()
                  : v == VAlign::Bottom ? rect.top() + rect.height() - height
                                        : rect.top() + (rect.height() - height) / 2;
    const bool overflows = width > rect.width() || height > rect.height();
    if (overflows) {
        painter_.save();
        painter_.setClipRect(rect, Qt::IntersectClip);
    }
    if (cached && pixelAligned_) {
        // Images get the text as a ready picture: blending a small image is
        // far cheaper than blending each glyph again.
        painter_.drawImage(QPoint(x, y) + LabelText::Offset(),
                           cached->Picture(qRgb(color.r, color.g, color.b)));
    } else {
        painter_.setFont(qfont);
        painter_.setPen(ToQColor(color));
        if (cached)
            painter_.drawStaticText(QPoint(x, y), cached->Text());
        else
            painter_.drawText(QPoint(x, y + QFontMetrics(qfont).ascent()), string);
        // Back to the canvas's pen at once: vector devices write each change
        // of the painter's state into the file.
        painter_.setPen(CurrentQPen());
        painterPenStale_ = false;
    }
    if (overflows)
        painter_.restore();
}

} // namespace vok::render
