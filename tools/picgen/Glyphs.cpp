// The drawings themselves. Coordinates are 1x pixels; outlines of 2 px sit on
// whole pixels and lines of 1 px on half pixels, so both sets stay crisp.

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace picgen {
namespace {

// ---------------------------------------------------------------- palette

enum class Shape { Terminal, Process, Decision, LoopBegin, LoopEnd };

// Tints per symbol family, so that pupils find start/end, motor operations,
// the sensor and the loop pair by colour as well as by outline.
QColor shapeFill(Shape shape)
{
    // LoopBegin and LoopEnd fall through to one tint, so the two halves of a loop read as one
    // family.
    switch (shape) {
    case Shape::Terminal: return {255, 226, 186};
    case Shape::Process: return {255, 255, 255};
    case Shape::Decision: return {206, 230, 255};
    case Shape::LoopBegin:
    case Shape::LoopEnd: return {211, 240, 205};
    }
    // Reached only if `shape` holds a value outside the enumerators; it also gives the function a
    // return on every path.
    return Qt::white;
}

// Each outline is built from the same inset box, except the decision diamond, which uses its own
// points.
QPainterPath shapePath(Shape shape)
{
    // The outline of each symbol, fitted into the 80 × 36 picture the way the
    // sheet draws it in 96 × 48.
    QPainterPath path;
    // The box is inset 3 px from the picture's edges (x 3..77, y 3..33); `mid` is the vertical
    // centre, 18.
    const qreal l = 3, t = 3, r = 77, b = 33, mid = 18;
    // The cut of the loop corners: (77 − 3) / 8 = 9.25 px along the top or bottom edge.
    const qreal c = (r - l) / 8.0;
    switch (shape) {
    case Shape::Terminal:
        // Radius (33 − 3) / 2 = 15, half the height, so both ends are full semicircles.
        path.addRoundedRect(QRectF(l, t, r - l, b - t), (b - t) / 2, (b - t) / 2);
        break;
    case Shape::Process:
        // Inset one more pixel on each side (x 4..76), so the rectangle is narrower than the
        // terminal.
        path.addRect(QRectF(l + 1, t, r - l - 2, b - t));
        break;
    case Shape::Decision:
        // The diamond reaches almost to the picture's edges, x 1..79 and y 1.5..34.5, instead of
        // using l, t, r, b.
        path.addPolygon(QPolygonF({{1, mid}, {40, 1.5}, {79, mid}, {40, 34.5}, {1, mid}}));
        break;
    case Shape::LoopBegin:
        // The top corners are cut: the outline runs from (12.25, 3) down to (3, 18), along the
        // flat bottom, and back up to (67.75, 3).
        path.addPolygon(QPolygonF({{l + c, t}, {l, mid}, {l, b}, {r, b}, {r, mid}, {r - c, t}, {l + c, t}}));
        break;
    case Shape::LoopEnd:
        // The same cuts placed at the bottom corners instead, so the end symbol mirrors the begin
        // symbol vertically.
        path.addPolygon(QPolygonF({{l, t}, {l, mid}, {l + c, b}, {r - c, b}, {r, mid}, {r, t}, {l, t}}));
        break;
    }
    path.closeSubpath();
    return path;
}

// `shape` and `text` are captured by value, so the closure can be called later for the 1x set, the
// 2x set and the help images.
DrawFn paletteDrawing(Shape shape, QString text)
{
    return [shape, text](QPainter& p, int) {
        // Square caps and miter joins keep the corners of the cut and diamond outlines sharp
        // instead of rounded.
        p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(shapeFill(shape));
        p.drawPath(shapePath(shape));
        p.setPen(Qt::black);
        // Texts of 5 or more characters get 12 px, e.g. "右ツイスト" (5) → 12 and "開始" (2) → 13. The
        // count is in UTF-16 units, which equals the character count for these texts.
        p.setFont(japaneseFont(text.size() >= 5 ? 12 : 13, true));
        // Centred over the whole 80 × 36 picture, not over the shape's inner area.
        p.drawText(QRectF(0, 0, 80, 36), Qt::AlignCenter, text);
    };
}

// ------------------------------------------------------------------- tabs

DrawFn tabDrawing(QString text)
{
    // The 128 × 48 picture holds two 24 px tall states, one above the other.
    return [text](QPainter& p, int) {
        const QColor border(120, 140, 140);
        // Upper picture: the selected tab, joined to the white page below it.
        // Each half is clipped to itself, so no outline bleeds into the other.
        p.save();
        p.setClipRect(QRectF(0, 0, 128, 24));
        {
            QPainterPath path;
            // The path starts and ends on y 24, so the outline has no bottom edge and the tab
            // opens into the page below it.
            path.moveTo(1, 24);
            path.lineTo(1, 5);
            // Each upper corner is rounded by a quadratic curve over 4 px.
            path.quadTo(1, 1, 5, 1);
            path.lineTo(123, 1);
            path.quadTo(127, 1, 127, 5);
            path.lineTo(127, 24);
            p.setPen(QPen(border, 1));
            p.setBrush(Qt::white);
            p.drawPath(path.translated(0.5, 0.5));
            // Drawn after the outline, so the 3 px blue strip covers the top border line between x
            // 3 and 125, inside the rounded corners.
            p.fillRect(QRectF(3, 1, 122, 3), QColor(0, 102, 204));
            p.setPen(Qt::black);
            p.setFont(japaneseFont(13, true));
            // The text box starts at y 3, below the strip, and the text is centred in y 3..24.
            p.drawText(QRectF(0, 3, 128, 21), Qt::AlignCenter, text);
        }
        p.restore();
        // Lower picture: a tab behind, greyer and a little lower, with the
        // page's edge running under it.
        p.save();
        // After the translation, the lower picture uses the same local 0..24 coordinates, and the
        // clip is given in those coordinates.
        p.translate(0, 24);
        p.setClipRect(QRectF(0, 0, 128, 24));
        {
            QPainterPath path;
            // One pixel narrower on each side (x 2..125) and three pixels lower at the top (y 4),
            // so it looks like a tab set behind.
            path.moveTo(2, 23);
            path.lineTo(2, 8);
            path.quadTo(2, 4, 6, 4);
            path.lineTo(121, 4);
            path.quadTo(125, 4, 125, 8);
            path.lineTo(125, 23);
            p.setPen(QPen(QColor(150, 165, 165), 1));
            p.setBrush(QColor(196, 208, 208));
            p.drawPath(path.translated(0.5, 0.5));
            // Drawn after the tab, so this 1 px line on the bottom row runs across the tab's foot,
            // like the page's edge.
            p.fillRect(QRectF(0, 23, 128, 1), border);
            p.setPen(QColor(60, 72, 72));
            p.setFont(japaneseFont(13, false));
            // Regular weight here, against bold for the selected tab.
            p.drawText(QRectF(0, 5, 128, 18), Qt::AlignCenter, text);
        }
        p.restore();
    };
}

// --------------------------------------------------------------- tool bar

const QColor kInk(45, 55, 70);

// A sheet of paper with its top-right corner folded down by `fold` px. With a fold of 0 the ear
// shrinks to a point and the sheet is a plain rectangle.
void page(QPainter& p, QRectF r, qreal fold)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    // This sets kInk as the pen, and the pen stays set for the caller afterwards.
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPath(path);
    // The ear is an open path: the brush fills its triangle, while the pen draws only two sides,
    // and the diagonal comes from the page outline.
    QPainterPath ear;
    ear.moveTo(r.right() - fold, r.top());
    ear.lineTo(r.right() - fold, r.top() + fold);
    ear.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(215, 222, 230));
    p.drawPath(ear);
}

// Only the top, left and right of `r` are used; the lines start half a pixel below the top and are
// spaced 3 px apart, e.g. top 15 gives y 15.5 and 18.5.
void textLines(QPainter& p, QRectF r, int count)
{
    p.setPen(QPen(QColor(140, 150, 165), 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + 0.5 + i * 3;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void glyphNew(QPainter& p)
{
    // The star below is centred at (17.5, 17.5), so it overlaps the lower right of this sheet.
    page(p, QRectF(5.5, 2.5, 12, 18), 4);
    // A small star: something new.
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starts at −90°, which is straight up because y grows downward, and steps 36°. The ten
        // points alternate outer 5.0 and inner 2.2 radii, giving five tips.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double radius = (i % 2) ? 2.2 : 5.0;
        star << QPointF(17.5 + radius * std::cos(a), 17.5 + radius * std::sin(a));
    }
    p.setPen(QPen(QColor(190, 120, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(star);
}

void glyphOpen(QPainter& p)
{
    p.setPen(QPen(QColor(150, 105, 20), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath back;
    // The folder's back is left open: the fill closes it implicitly, but the pen draws only the
    // listed edges.
    back.moveTo(2.5, 19.5);
    back.lineTo(2.5, 5.5);
    back.lineTo(8.5, 5.5);
    back.lineTo(10.5, 7.5);
    back.lineTo(18.5, 7.5);
    back.lineTo(18.5, 10.5);
    p.setBrush(QColor(226, 170, 50));
    p.drawPath(back);
    // A plain sheet (fold 0) drawn between the back and the front flap, so it sticks out of the
    // folder.
    page(p, QRectF(6.5, 4.5, 11, 8), 0);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(6.5, 10.5);
    front.lineTo(21.5, 10.5);
    front.lineTo(17.5, 19.5);
    front.closeSubpath();
    // Set again because page() left kInk as the pen.
    p.setPen(QPen(QColor(150, 105, 20), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(250, 206, 90));
    p.drawPath(front);
}

void glyphSave(QPainter& p)
{
    QPainterPath disk;
    // The body of a disk, with its top-right corner cut off.
    disk.moveTo(3.5, 3.5);
    disk.lineTo(17.5, 3.5);
    disk.lineTo(20.5, 6.5);
    disk.lineTo(20.5, 20.5);
    disk.lineTo(3.5, 20.5);
    disk.closeSubpath();
    p.setPen(QPen(QColor(20, 50, 110), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(50, 105, 190));
    p.drawPath(disk);
    p.setBrush(QColor(205, 212, 222));
    // The grey shutter along the top edge.
    p.drawRect(QRectF(7.5, 3.5, 8, 6));
    // fillRect ignores the pen, so this blue slot in the shutter has no outline.
    p.fillRect(QRectF(12, 4.5, 2, 4), QColor(50, 105, 190));
    p.setBrush(Qt::white);
    // The white label, with two text lines on it.
    p.drawRect(QRectF(6.5, 12.5, 11, 8));
    textLines(p, QRectF(8, 15, 8, 5), 2);
}

void glyphCut(QPainter& p)
{
    // The two blades are crossing lines with round caps.
    p.setPen(QPen(QColor(90, 100, 115), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 3), QPointF(15, 15));
    p.drawLine(QPointF(16, 3), QPointF(9, 15));
    p.setPen(QPen(QColor(200, 30, 40), 2));
    p.setBrush(Qt::NoBrush);
    // The handles are rings with no brush, so the background shows through them.
    p.drawEllipse(QPointF(7.5, 17.5), 3.2, 3.2);
    p.drawEllipse(QPointF(16.5, 17.5), 3.2, 3.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 11), 1.2, 1.2);
}

// The second sheet is offset 6 px right and 5 px down, and it is drawn later so it lies on top of
// the first.
void glyphCopy(QPainter& p)
{
    page(p, QRectF(3.5, 2.5, 11, 14), 3);
    textLines(p, QRectF(5.5, 7, 6, 8), 3);
    page(p, QRectF(9.5, 7.5, 11, 14), 3);
    textLines(p, QRectF(11.5, 12, 6, 8), 3);
}

void glyphPaste(QPainter& p)
{
    p.setPen(QPen(QColor(110, 70, 30), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(190, 135, 70));
    // The clipboard's board first, then the clip at its top, then a sheet over its lower right.
    p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 1.5, 1.5);
    p.setPen(QPen(QColor(80, 85, 95), 1));
    p.setBrush(QColor(200, 205, 212));
    p.drawRoundedRect(QRectF(7.5, 2.5, 6, 4), 1, 1);
    page(p, QRectF(10.5, 9.5, 10, 12), 3);
    textLines(p, QRectF(12.5, 14, 5, 6), 2);
}

void glyphUndo(QPainter& p)
{
    const QColor blue(30, 95, 190);
    p.setPen(QPen(blue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    // The arc runs from the lower right, up and round to the left, and ends on y 6.5 at x 8.
    arc.moveTo(17, 19);
    arc.cubicTo(22, 14, 20, 6, 13, 6.5);
    arc.lineTo(8, 6.5);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // The head's tip is at (3, 6.5), level with the arc's end, and its base at x 9.5 overlaps the
    // arc, so arc and head join.
    p.drawPolygon(QPolygonF({{3, 6.5}, {9.5, 1.5}, {9.5, 11.5}}));
}

// The handle is drawn first so the lens covers its inner end. The horizontal bar is always drawn;
// `plus` adds the vertical one.
void magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(QColor(90, 60, 30), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(225, 240, 252));
    p.drawEllipse(QPointF(10, 10), 6.2, 6.2);
    p.setPen(QPen(QColor(20, 110, 60), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (plus)
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void glyphNormalView(QPainter& p)
{
    // With the plus, as in zooming in.
    magnifier(p, true);
}

void glyphWholeView(QPainter& p)
{
    // The corners of the whole sheet, and the magnifier that shrinks it.
    p.setPen(QPen(QColor(110, 120, 135), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // For each corner, dx and dy point 5 px inward, making an L. For example, corner (22, 2) gives
    // (22, 7) → (22, 2) → (17, 2).
    for (const QPointF& corner : {QPointF(2, 2), QPointF(22, 2), QPointF(2, 22), QPointF(22, 22)}) {
        const qreal dx = corner.x() < 12 ? 5 : -5;
        const qreal dy = corner.y() < 12 ? 5 : -5;
        p.drawPolyline(QPolygonF({corner + QPointF(0, dy), corner, corner + QPointF(dx, 0)}));
    }
    // A minus magnifier, as in shrinking to fit.
    magnifier(p, false);
}

// The two wheels, 2 px wide and 7 px tall, are centred on the body's sides and drawn first. The
// red dot near the top marks the front.
void robotTop(QPainter& p, QRectF body)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(body.left() - 2.5, body.center().y() - 3.5, 2, 7));
    p.drawRect(QRectF(body.right() + 0.5, body.center().y() - 3.5, 2, 7));
    p.setBrush(QColor(255, 190, 30));
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(body.center().x(), body.top() + 2.5), 1.2, 1.2);
}

void glyphTransfer(QPainter& p)
{
    // The robot stands on the right, and the arrow to its left points at it.
    robotTop(p, QRectF(14.5, 8.5, 7, 9));
    const QColor green(20, 150, 70);
    p.setPen(QPen(green, 3, Qt::SolidLine, Qt::FlatCap));
    // The flat-capped shaft ends at x 8, and the head starts at x 7, so the two overlap by a
    // pixel.
    p.drawLine(QPointF(2, 13), QPointF(8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(QPolygonF({{7, 7.5}, {12.5, 13}, {7, 18.5}}));
}

void glyphDetach(QPainter& p)
{
    // The eject mark: take the robot off the link.
    const QColor ink(30, 80, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // A triangle over a bar, drawn without outlines.
    p.drawPolygon(QPolygonF({{12, 3}, {20.5, 12.5}, {3.5, 12.5}}));
    p.drawRect(QRectF(3.5, 15.5, 17, 4));
}

QImage greyed(const QImage& layer)
{
    // Disabled look: grey, pale and half transparent, whatever the colours.
    QImage out = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // The grey lands in 120..205, whatever the colour. Opaque black becomes grey 120 with
            // alpha 255·55/100 = 140, and white becomes 205.
            const int grey = 120 + qGray(c) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 55 / 100);
        }
    }
    return out;
}

// The 24 × 120 picture stacks five 24 px frames, top to bottom: normal, hovered, pressed, disabled
// and focused.
DrawFn toolBarDrawing(void (*glyph)(QPainter&))
{
    return [glyph](QPainter& p, int scale) {
        for (int frame = 0; frame < 5; ++frame) {
            // Saving and restoring per frame keeps each frame's translation, clip, pen and brush
            // from leaking into the next frame.
            p.save();
            p.translate(0, 24 * frame);
            // The clip keeps the pressed frame's shifted glyph, and any stray stroke, inside its
            // own 24 px cell.
            p.setClipRect(QRectF(0, 0, 24, 24));
            switch (frame) {
            case 0:  // normal
                glyph(p);
                break;
            case 1:  // hovered
                p.setPen(QPen(QColor(0, 120, 215), 1));
                p.setBrush(QColor(229, 241, 251));
                p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 2, 2);
                glyph(p);
                break;
            case 2:  // pressed: sunk and moved one pixel
                p.setPen(QPen(QColor(0, 84, 153), 1));
                p.setBrush(QColor(190, 218, 242));
                p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 2, 2);
                p.translate(1, 1);
                glyph(p);
                break;
            case 3: {  // disabled
                // The glyph is drawn into its own layer at the same scale, so greyed() works on
                // device pixels. At 2x the 48 × 48 layer is mapped back onto the 24 × 24 logical
                // cell.
                const QImage layer = render(QSize(24, 24), scale, [glyph](QPainter& lp, int) { glyph(lp); });
                p.drawImage(QRectF(0, 0, 24, 24), greyed(layer));
                break;
            }
            case 4:  // focused
                glyph(p);
                // The dotted focus frame is drawn over the glyph.
                p.setPen(QPen(QColor(20, 20, 20), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(0.5, 0.5, 23, 23));
                break;
            }
            p.restore();
        }
    };
}

// ------------------------------------------------------------------ robot

void drawWheel(QPainter& p, QRectF r)
{
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(55, 55, 60));
    p.drawRoundedRect(r, 8, 8);
    p.setPen(QPen(QColor(110, 110, 118), 2));
    // Treads every 10 px from top + 9 while below bottom − 5. For a wheel at y 120..250, that
    // gives y 129, 139, …, 239: twelve lines.
    for (qreal y = r.top() + 9; y < r.bottom() - 5; y += 10)
        p.drawLine(QPointF(r.left() + 5, y), QPointF(r.right() - 5, y));
}

void drawMotor(QPainter& p, QRectF r)
{
    // A vertical gradient that is light in the middle and darker at the edges, so the motor looks
    // round.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(200, 205, 212));
    g.setColorAt(0.5, QColor(245, 247, 250));
    g.setColorAt(1, QColor(160, 166, 175));
    p.setPen(QPen(QColor(70, 75, 85), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QColor(70, 75, 85));
    p.setFont(japaneseFont(16, true));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("M"));
}

// `u` is the unit vector from `from` to `tip`, and `n` is its normal. The base corners lie `size`
// back along u and ±0.55·size along n. `tip` and `from` must differ, since `len` is the divisor.
void arrowHead(QPainter& p, QPointF tip, QPointF from, qreal size)
{
    const QPointF d = tip - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    p.drawPolygon(QPolygonF({tip, tip - u * size + n * size * 0.55, tip - u * size - n * size * 0.55}));
}

void drawRobot(QPainter& p, int)
{
    // The page lays a trackbar over the top 20 pixels, the battery and motor
    // lists over the lower middle (about x 205–340, y 235–365) and the hint
    // text under y 390; the drawing keeps those places light and plain.
    const QColor outline(55, 70, 90);

    // Forward and the two corrections, above the robot.
    const QColor green(25, 150, 75);
    p.setPen(QPen(green, 8, Qt::SolidLine, Qt::FlatCap));
    // The shaft runs from y 92 up to 52; the head below covers y 26..56, so it overlaps the
    // shaft's end.
    p.drawLine(QPointF(250, 92), QPointF(250, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    // Traced: u = (0, −1) and n = (1, 0), so the base corners are (266.5, 56) and (233.5, 56).
    arrowHead(p, QPointF(250, 26), QPointF(250, 60), 30);
    p.setPen(QColor(200, 40, 30));
    p.setFont(japaneseFont(30, true));
    // The red label sits to the right of the arrow's head.
    p.drawText(QRectF(268, 24, 48, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("前"));

    const QColor grey(150, 158, 168);
    p.setPen(QPen(grey, 3, Qt::DashLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath left;
    // Two dashed curves bend out from above the chassis' front corners, to the left and to the
    // right.
    left.moveTo(204, 86);
    left.quadTo(192, 50, 168, 42);
    QPainterPath right;
    right.moveTo(296, 86);
    right.quadTo(308, 50, 332, 42);
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    // The head's `from` point is slightly off horizontal, so each head points along the end of its
    // curve.
    arrowHead(p, QPointF(152, 41), QPointF(170, 42), 16);
    arrowHead(p, QPointF(348, 41), QPointF(330, 42), 16);

    // Chassis.
    QPainterPath chassis;
    // The chassis spans x 130..370 and y 100..382.
    chassis.addRoundedRect(QRectF(130, 100, 240, 282), 34, 34);
    p.setPen(QPen(outline, 3));
    p.setBrush(QColor(232, 238, 245));
    p.drawPath(chassis);

    // Front bumper with the two touch sensors.
    QPainterPath bumper;
    bumper.moveTo(136, 112);
    // The control point at y 72 bows the bumper above the chassis' top edge.
    bumper.quadTo(250, 72, 364, 112);
    p.setPen(QPen(QColor(90, 96, 106), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bumper);
    p.setPen(QPen(QColor(120, 20, 20), 2));
    p.setBrush(QColor(230, 60, 50));
    // The touch sensors sit near the bumper's two ends.
    p.drawEllipse(QPointF(168, 101), 7, 7);
    p.drawEllipse(QPointF(332, 101), 7, 7);

    // Controller board with its chips and the two line sensors.
    p.setPen(QPen(QColor(20, 80, 40), 2));
    p.setBrush(QColor(60, 140, 85));
    p.drawRoundedRect(QRectF(176, 118, 148, 72), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(35, 35, 40));
    p.drawRect(QRectF(200, 134, 44, 30));
    p.drawRect(QRectF(262, 140, 24, 18));
    p.setBrush(QColor(235, 190, 60));
    // Six pins 7 px apart (x 203..241) under the large chip, which spans x 200..244.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(203 + i * 7, 166, 3, 6));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QPointF(300, 172), 5, 5);
    p.setBrush(QColor(80, 200, 255));
    p.drawEllipse(QPointF(300, 172), 3, 3);

    // Wheels, axles and motors, left and right.
    p.setPen(QPen(QColor(90, 96, 106), 6));
    // The axles run from the wheels' inner edges (x 126 and 374) to the motors' outer edges (x 142
    // and 358).
    p.drawLine(QPointF(126, 185), QPointF(142, 185));
    p.drawLine(QPointF(358, 185), QPointF(374, 185));
    // The wheels lie outside the chassis: x 80..126 on the left and 374..420 on the right.
    drawWheel(p, QRectF(80, 120, 46, 130));
    drawWheel(p, QRectF(374, 120, 46, 130));
    drawMotor(p, QRectF(142, 198, 52, 30));
    drawMotor(p, QRectF(306, 198, 52, 30));

    // Battery holder: a pale frame, so the lists laid over it stay readable.
    p.setPen(QPen(QColor(200, 170, 90), 2, Qt::DashLine));
    p.setBrush(QColor(255, 251, 232));
    // The frame spans x 196..346 and y 232..368, which covers the place the page uses for its
    // lists.
    p.drawRoundedRect(QRectF(196, 232, 150, 136), 8, 8);
    p.setPen(QColor(190, 150, 60));
    p.setFont(japaneseFont(16, true));
    // The plus goes in the top-left corner of the frame and the minus in the bottom-right corner.
    p.drawText(QRectF(200, 234, 20, 20), Qt::AlignCenter, QStringLiteral("+"));
    p.drawText(QRectF(322, 344, 20, 20), Qt::AlignCenter, QStringLiteral("−"));

    // Which side is which.
    p.setPen(QColor(70, 80, 95));
    p.setFont(japaneseFont(24, true));
    // The side labels sit just below each wheel (y 256..292), in the same column as the wheel.
    p.drawText(QRectF(80, 256, 46, 36), Qt::AlignCenter, QStringLiteral("左"));
    p.drawText(QRectF(374, 256, 46, 36), Qt::AlignCenter, QStringLiteral("右"));
}

// ----------------------------------------------------------------- cursor

void drawCursor(QPainter& p, int)
{
    // A symbol being carried: a dashed box, and the arrow whose tip is the
    // hot spot (1, 1).
    p.setPen(QPen(QColor(0, 0, 255), 1, Qt::DashLine));
    // The carried box is white with alpha 200, so what lies under it stays faintly visible.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(QRectF(12.5, 18.5, 18, 11));
    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    // Drawn after the box, so the arrow lies on top. Its first point, (1.5, 1.5), puts the tip on
    // pixel (1, 1), which is the value cursorHotSpot() returns; the two must change together.
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {1.5, 17.5}, {5.5, 13.5}, {8.5, 20.5}, {11, 19.5}, {8.5, 12.5}, {13.5, 12.5}}));
}

// ------------------------------------------------------------------- icon

void drawIcon(QPainter& p, int size)
{
    // Designed on a 256 square; small sizes get fewer, bolder parts.
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient bg(0, 0, 0, 256);
    bg.setColorAt(0, QColor(0, 150, 136));
    bg.setColorAt(1, QColor(0, 105, 92));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    // The inset is 12 design units, or 4 at 24 px and below. At 16 px, 4 units come to 0.25 px.
    const qreal inset = size <= 24 ? 4 : 12;
    p.drawRoundedRect(QRectF(inset, inset, 256 - 2 * inset, 256 - 2 * inset), 44, 44);

    const QColor white(255, 255, 255);
    // Sizes 16, 24 and 32 get a simplified chart: one connector, a rounded box and a diamond.
    if (size <= 32) {
        // Pen 34·0.8 = 27.2 units, which is 1.7 px at 16. At 24 it is 20.8 units, or about 2 px,
        // and at 32 it is 2.6 px.
        const qreal w = size <= 16 ? 34 : 26;
        p.setPen(QPen(white, w * 0.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(128, 80), QPointF(128, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(50, 34, 156, 64), 32, 32);
        p.drawPolygon(QPolygonF({{128, 132}, {214, 180}, {128, 228}, {42, 180}}));
        // The return skips the detailed chart and the robot.
        return;
    }
    p.setPen(QPen(white, 10, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(96, 78), QPointF(96, 102));
    p.drawLine(QPointF(96, 146), QPointF(96, 166));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    // The larger sizes show a terminal, a process box and a diamond, joined by the two short
    // connectors above.
    p.drawRoundedRect(QRectF(40, 38, 112, 44), 22, 22);
    p.drawRect(QRectF(40, 100, 112, 48));
    p.drawPolygon(QPolygonF({{96, 164}, {156, 194}, {96, 224}, {36, 194}}));
    p.setPen(QPen(white, 10, Qt::SolidLine, Qt::FlatCap));
    // A line leads from the diamond's right corner toward the robot's left wheel at x 168.
    p.drawLine(QPointF(156, 194), QPointF(176, 194));

    // The robot seen from above, to the right of the chart.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // The wheels are drawn before the body (x 180..232), so the body covers their inner parts.
    p.drawRoundedRect(QRectF(168, 132, 18, 52), 6, 6);
    p.drawRoundedRect(QRectF(226, 132, 18, 52), 6, 6);
    p.setBrush(QColor(255, 193, 7));
    p.drawRoundedRect(QRectF(180, 112, 52, 96), 14, 14);
    p.setBrush(QColor(220, 50, 40));
    p.drawEllipse(QPointF(206, 126), 7, 7);
}

}  // namespace

QList<Picture> palettePictures()
{
    struct Item {
        const char* file;
        const char* alias;
        Shape shape;
        const char* text;
    };
    // The table's order decides the order of the resource file, the help images and the contact
    // sheet.
    static const Item items[] = {
        {"palette-start", "145", Shape::Terminal, "開始"},
        {"palette-end", "238", Shape::Terminal, "終了"},
        {"palette-forward", "255", Shape::Process, "前進"},
        {"palette-back", "256", Shape::Process, "後進"},
        {"palette-turn-right", "263", Shape::Process, "右旋回"},
        {"palette-turn-left", "262", Shape::Process, "左旋回"},
        {"palette-back-turn-right", "261", Shape::Process, "後右旋回"},
        {"palette-back-turn-left", "260", Shape::Process, "後左旋回"},
        {"palette-twist-right", "265", Shape::Process, "右ツイスト"},
        {"palette-twist-left", "264", Shape::Process, "左ツイスト"},
        {"palette-stop", "257", Shape::Process, "停止"},
        {"palette-sensor", "254", Shape::Decision, "センサ"},
        {"palette-loop-begin", "157", Shape::LoopBegin, "くり返し"},
        {"palette-loop-end", "158", Shape::LoopEnd, "もどる"},
    };
    QList<Picture> out;
    for (const Item& item : items) {
        // The texts are UTF-8 literals, while the file stems and ids are plain ASCII, which is
        // read as Latin-1.
        const QString text = QString::fromUtf8(item.text);
        // Filled in Picture's member order: file, prefix, alias, size, hasDouble, background,
        // draw, caption. The caption is the symbol's own text.
        out.append({QString::fromLatin1(item.file), QStringLiteral("png"), QString::fromLatin1(item.alias),
                    QSize(80, 36), true, Qt::transparent, paletteDrawing(item.shape, text), text});
    }
    return out;
}

QList<Picture> tabPictures()
{
    struct Item {
        const char* file;
        const char* alias;
        const char* text;
    };
    static const Item items[] = {
        {"tab-flowchart", "163", "フローチャート"},
        {"tab-settings", "164", "設定"},
        {"tab-report", "165", "レポート"},
    };
    QList<Picture> out;
    for (const Item& item : items) {
        const QString text = QString::fromUtf8(item.text);
        out.append({QString::fromLatin1(item.file), QStringLiteral("png"), QString::fromLatin1(item.alias),
                    QSize(128, 48), true, Qt::transparent, tabDrawing(text), text});
    }
    return out;
}

QList<Picture> toolBarPictures()
{
    struct Item {
        const char* file;
        const char* alias;
        void (*glyph)(QPainter&);
        const char* tip;
    };
    // Output follows this list's order, not the ids' order: cut (180) comes before copy (179).
    static const Item items[] = {
        {"toolbar-new", "176", glyphNew, "新規作成"},
        {"toolbar-open", "177", glyphOpen, "開く"},
        {"toolbar-save", "178", glyphSave, "上書き保存"},
        {"toolbar-cut", "180", glyphCut, "切り取り"},
        {"toolbar-copy", "179", glyphCopy, "コピー"},
        {"toolbar-paste", "181", glyphPaste, "貼り付け"},
        {"toolbar-undo", "182", glyphUndo, "元にもどす"},
        {"toolbar-normal-view", "184", glyphNormalView, "通常表示"},
        {"toolbar-whole-view", "183", glyphWholeView, "全体表示"},
        {"toolbar-transfer", "187", glyphTransfer, "転送"},
        {"toolbar-detach", "188", glyphDetach, "取り外す"},
    };
    QList<Picture> out;
    for (const Item& item : items)
        out.append({QString::fromLatin1(item.file), QStringLiteral("png"), QString::fromLatin1(item.alias),
                    QSize(24, 120), true, Qt::transparent, toolBarDrawing(item.glyph), QString::fromUtf8(item.tip)});
    return out;
}

Picture robotPicture()
{
    // The only picture with a white background. It is still written as PNG; "bmp" is only its
    // resource prefix.
    return {QStringLiteral("robot-top"), QStringLiteral("bmp"), QStringLiteral("266"), QSize(500, 423), true,
            Qt::white, drawRobot, QStringLiteral("ロボット")};
}

Picture cursorPicture()
{
    // The "cursor" prefix is what makes main write the .hotspot file for this picture.
    return {QStringLiteral("cursor-drag"), QStringLiteral("cursor"), QStringLiteral("136"), QSize(32, 32), true,
            Qt::transparent, drawCursor, QStringLiteral("カーソル")};
}

QPoint cursorHotSpot()
{
    return {1, 1};
}

QList<int> iconSizes()
{
    // Each size becomes icon-N.png; 256 gets the plain id, and the others get an "-N" suffix.
    return {16, 24, 32, 48, 64, 128, 256};
}

QImage renderIcon(int size)
{
    // Scale 1 here, because drawIcon scales itself from `size`, and each size is drawn as a
    // picture of its own.
    return render(QSize(size, size), 1, [size](QPainter& p, int) { drawIcon(p, size); });
}

}  // namespace picgen
