/*
 * Makes the field into bytes in one of two forms: a single picture, PNG or SVG, of the field, the
 * robot's way and its final pose; or an A4 PDF that prints the field at 1:1 on tiled pages.
 * RenderFieldPicture takes its area in millimetres from PictureArea and a scale that keeps the
 * longer side within 1600 pixels and never enlarges, then paints through PaintPicture.
 * RenderFieldPdf takes the page plan from PlanFieldTiles, draws each tile with PaintTile at 1200
 * dpi, and passes the finished bytes through RestoreKanjiInPdfText. A step that fails returns an
 * empty string.
 */
#include "render/FieldPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "render/FieldDrawing.h"
#include "render/FieldTiles.h"
#include "render/PngWriter.h"
#include "render/RenderTexts.h"
#include "render/ReportPrint.h"
#include "sim/RobotModel.h"

namespace vok {

namespace {

using render::FieldTile;
using render::FieldTiling;

constexpr double kMaxPicturePixels = 1600;
constexpr double kPictureMarginMm = 30;
constexpr int kPdfResolution = 1200;

// The size is passed explicitly, so binary data with zero bytes is copied whole.
std::string ToBytes(const QByteArray& data) {
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the picture shows, in mm: a walled field whole; on an open floor,
// which goes on without end, what stands on it and where the robot went.
// The robot at each end of its way stays in view, with a margin.
QRectF PictureArea(const sim::Field& field, const std::vector<sim::Pose>& path, const sim::Pose& finalPose) {
    QRectF area;
    // The first rectangle added becomes the area; each later one widens it.
    auto add = [&area](const QRectF& r) { area = area.isNull() ? r : area.united(r); };
    if (field.walledEdges) {
        add(QRectF(0, 0, field.width, field.height));
    } else {
        for (const sim::FieldRect& w : field.walls)
            add(QRectF(w.x, w.y, w.width, w.height));
        // Obstacles and lights are both circles, so one loop takes each one's bounding square from
        // both lists.
        for (const auto* circles : {&field.obstacles, &field.lights}) {
            for (const sim::FieldCircle& c : *circles)
                add(QRectF(c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius));
        }
        // Beacons count as a 40 mm square around their centre; their reach rings may extend past
        // the picture.
        for (const sim::Beacon& b : field.beacons)
            add(QRectF(b.x - 20, b.y - 20, 40, 40));
    }
    // The distance from the pose's point to a front corner of the body, used as the radius of a
    // square around each pose.
    const double reach = std::hypot(sim::model::BODY_FRONT_MM, sim::model::BODY_HALF_WIDTH_MM);
    auto include = [&](const sim::Pose& p) { add(QRectF(p.x - reach, p.y - reach, 2 * reach, 2 * reach)); };
    for (const sim::Pose& p : path)
        include(p);
    include(finalPose);
    include(field.start);
    // 30 mm more on every side: a walled 2000 × 1500 field with the robot inside gives 2060 × 1560
    // mm.
    return area.adjusted(-kPictureMarginMm, -kPictureMarginMm, kPictureMarginMm, kPictureMarginMm);
}

void PaintPicture(QPainter& painter, const QRectF& area, double scale, const sim::Field& field,
                  const std::vector<sim::Pose>& path, const sim::Pose& finalPose) {
    // The background is filled in device pixels before the scale is set; the RGB32 image starts
    // with no defined pixels.
    painter.fillRect(QRectF(0, 0, area.width() * scale, area.height() * scale), Qt::white);
    painter.scale(scale, scale);
    // Translating after scaling works in millimetres, so the area's top-left corner lands at the
    // device's origin.
    painter.translate(-area.topLeft());
    render::DrawField(painter, field, render::FloorImage(field), false);
    render::DrawPath(painter, path);
    render::DrawRobot(painter, finalPose, QColor(210, 0, 0), Qt::SolidLine);
}

QString Arg(const char* format, const QString& a) {
    return QString::fromUtf8(format).arg(a);
}

// One page: the tile's part of the field at 1:1, its frame, the next pages'
// edges in the overlap strips, and the footer.
void PaintTile(QPainter& painter, const FieldTiling& tiling, const FieldTile& tile, const sim::Field& field,
               const QImage& floor, const QString& title, double dotsPerMm) {
    // The tile's printed part in page millimetres, inset by the page margin.
    const QRectF printed(render::kTileMarginMm, render::kTileMarginMm, tile.width, tile.height);
    painter.save();
    // From here on one unit is one millimetre of paper: 1200 / 25.4 is about 47.24 dots per mm.
    painter.scale(dotsPerMm, dotsPerMm);
    painter.save();
    painter.setClipRect(printed);
    // Clipped to the printed part, with field point (tile.x, tile.y) at the margin's corner; the
    // labels are on for the printed course.
    painter.translate(render::kTileMarginMm - tile.x, render::kTileMarginMm - tile.y);
    render::DrawField(painter, field, floor, true);
    // Drops the clip and translation, so the frame and footer are drawn in page millimetres.
    painter.restore();

    // These pens are not cosmetic, so their widths are millimetres on paper: a 0.2 mm frame.
    QPen frame(Qt::black, 0.2);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(printed);
    QPen dashed(Qt::black, 0.3, Qt::DashLine);
    const double labelPoints = 7;
    if (tile.rightPage) {
        // The dashed line stands an overlap's width inside the area's right edge; its label ends 1
        // mm to its left, 5 mm below the top.
        const double x = render::kTileMarginMm + tiling.areaWidth - render::kTileOverlapMm;
        painter.setPen(dashed);
        painter.drawLine(QPointF(x, printed.top()), QPointF(x, printed.bottom()));
        render::DrawLabel(painter, QPointF(x - 1, printed.top() + 5),
                          Arg(render::texts::kTileEdgeOf, QString::number(tile.rightPage)) + QStringLiteral(" →"),
                          labelPoints, Qt::AlignRight);
    }
    if (tile.belowPage) {
        // Likewise across the page, the label starting 3 mm in and 1.5 mm above the line.
        const double y = render::kTileMarginMm + tiling.areaHeight - render::kTileOverlapMm;
        painter.setPen(dashed);
        painter.drawLine(QPointF(printed.left(), y), QPointF(printed.right(), y));
        render::DrawLabel(painter, QPointF(printed.left() + 3, y - 1.5),
                          Arg(render::texts::kTileEdgeOf, QString::number(tile.belowPage)) + QStringLiteral(" ↓"),
                          labelPoints, Qt::AlignLeft);
    }

    // The footer: which page, how to join them, and a 10 cm bar to check the scale.
    const double footerTop = tiling.pageHeight - render::kTileFooterMm;
    const double left = render::kTileMarginMm;
    // Each arg fills the lowest-numbered placeholder left, giving title, page, page count, then
    // row and column counted from 1.
    const QString page = QString::fromUtf8(render::texts::kTilePage)
                             .arg(title)
                             .arg(tile.page)
                             .arg(tiling.tiles.size())
                             .arg(tile.row + 1)
                             .arg(tile.column + 1);
    auto text = [&](double y, const QString& line) {
        render::DrawLabel(painter, QPointF(left, y), line, 8, Qt::AlignLeft);
    };
    // Footer lines are 5 mm apart.
    text(footerTop + 5, page);
    text(footerTop + 10, QString::fromUtf8(render::texts::kTileHowToJoin));
    text(footerTop + 15, QString::fromUtf8(render::texts::kTileScale));
    QPen bar(Qt::black, 0.5);
    painter.setPen(bar);
    const double barY = footerTop + 18;
    // A 100 mm bar with 3 mm ticks at both ends, to measure against a ruler.
    painter.drawLine(QPointF(left, barY), QPointF(left + 100, barY));
    for (const double x : {left, left + 100})
        painter.drawLine(QPointF(x, barY - 1.5), QPointF(x, barY + 1.5));
    painter.restore();
}

} // namespace

std::string RenderFieldPicture(const sim::Field& field, const std::vector<sim::Pose>& path,
                               const sim::Pose& finalPose, PictureFormat format) {
    const QRectF area = PictureArea(field, path, finalPose);
    // The longer side is capped at 1600 pixels and never enlarged: a 3200 × 2000 mm area gives 0.5
    // and 1600 × 1000 pixels, while an 800 mm area stays at 1.
    const double scale = std::min(1.0, kMaxPicturePixels / std::max(area.width(), area.height()));
    const QSize size(static_cast<int>(std::ceil(area.width() * scale)), static_cast<int>(std::ceil(area.height() * scale)));
    if (format == PictureFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        // A size too large to allocate gives a null image, and then empty bytes.
        if (image.isNull())
            return {};
        {
            // The painter ends with this block, so the image is finished before it is encoded.
            QPainter painter(&image);
            PaintPicture(painter, area, scale, field, path, finalPose);
        }
        return render::EncodePng(image);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // View box and size match, so one SVG unit is one picture pixel.
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg))
        return {};
    PaintPicture(painter, area, scale, field, path, finalPose);
    painter.end();
    return ToBytes(data);
}

std::string RenderFieldPdf(const sim::Field& field, const std::string& title) {
    const FieldTiling tiling = render::PlanFieldTiles(field.width, field.height);
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QString::fromUtf8(render::texts::kTileDocument) + QStringLiteral(" ") + Utf8(title));
        writer.setCreator(QStringLiteral("vok-cli"));
        // No printer margins: page coordinates start at the paper's edge, and PaintTile keeps its
        // own margin.
        const QPageLayout layout(QPageSize(QPageSize::A4),
                                 tiling.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0));
        if (!writer.setPageLayout(layout))
            return {};
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        // The floor is decoded once and shared by every page.
        const QImage floor = render::FloorImage(field);
        const double dotsPerMm = kPdfResolution / 25.4;
        for (const FieldTile& tile : tiling.tiles) {
            // The writer opens with one page, which the tile numbered 1 uses; each later tile asks
            // for a new one.
            if (tile.page > 1 && !writer.newPage())
                return {};
            PaintTile(painter, tiling, tile, field, floor, Utf8(title), dotsPerMm);
        }
        painter.end();
    }
    buffer.close();
    render::RestoreKanjiInPdfText(data);
    return ToBytes(data);
}

} // namespace vok
