/*
 * Lays out and draws the one-page printed report. MetricsOf reads the device's resolution, paper
 * and printable area; ReportContentRect turns these into the content rectangle, and
 * ReportChartScale gives the chart's upper-bound scale. DrawReportPage places the date, header and
 * comment text inside that rectangle, then fits the chart between header and comment and plays it
 * through a QtCanvas under a translated, scaled painter. PrintReportPage opens the painter on the
 * device, calls DrawReportPage with that same device's metrics and ends the document. The layout
 * is reset first and filled as each block is placed.
 */
#include "render/ReportPrint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/FlowObjectManager.h"
#include "render/CanvasFonts.h"
#include "render/QtCanvas.h"

namespace vok::render {

namespace {

// Turned into device pixels per axis; at 600 dpi, 600 * 20 / 25.4 = 472.4, truncated to 472.
constexpr double kMarginMillimetres = 20.0;
constexpr double kMillimetresPerInch = 25.4;
constexpr qreal kFontPoints = 9.0;

// Outlines and the 3-pixel pen of lines reach up to two sheet units past the
// chart's extent; the room check counts them so that no ink touches the
// comment block.
constexpr int kInkAllowance = 2;

// Passes the string's own length, so the whole byte string is decoded, not just up to a nul byte.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The fixed-pitch gothic of the chart's labels, at 9 points on the device.
QFont ReportFont() {
    QFont font;
    font.setFamilies(CanvasFont(FontKind::Label).families());
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(kFontPoints);
    return font;
}

} // namespace

QString ReportDocumentName() {
    return QStringLiteral("テヌカレポート");
}

QString ReportHeaderText(const REPORT_HEADER& r) {
    return QStringLiteral("%1\n%2年　%3組　%4番\n%5\n%6\n\nメインフローチャート")
        .arg(FromUtf8(r.school), FromUtf8(r.grade), FromUtf8(r.klass), FromUtf8(r.number),
             FromUtf8(r.name), FromUtf8(r.title));
}

QString ReportCommentText(const REPORT_HEADER& r) {
    QString comment = FromUtf8(r.comment);
    // "\r\n" must go first; replacing lone '\r' first would turn each "\r\n" into two breaks.
    comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    comment.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QStringLiteral("コメント\n") + comment;
}

PrintDeviceMetrics MetricsOf(const QPagedPaintDevice& device) {
    PrintDeviceMetrics m;
    m.dpiX = device.logicalDpiX();
    m.dpiY = device.logicalDpiY();
    m.printableWidth = device.width();
    m.printableHeight = device.height();
    const QPageLayout layout = device.pageLayout();
    // Paper and printable rectangles in device pixels; the printable rectangle's left and top are
    // the unprintable strips on those sides.
    const QRect paper = layout.fullRectPixels(m.dpiX);
    const QRect printable = layout.paintRectPixels(m.dpiX);
    m.paperWidth = paper.width();
    m.paperHeight = paper.height();
    m.offsetX = printable.left();
    m.offsetY = printable.top();
    return m;
}

QRect ReportContentRect(const PrintDeviceMetrics& m) {
    const int marginX = static_cast<int>(m.dpiX * kMarginMillimetres / kMillimetresPerInch);
    const int marginY = static_cast<int>(m.dpiY * kMarginMillimetres / kMillimetresPerInch);
    const int leftStrip = m.offsetX;
    const int topStrip = m.offsetY;
    // The strips on the far sides follow from the difference. Example: paper 4960 wide, printable
    // 4800, offset 80 gives a right strip of 80. With a 472 margin, left = 392 and right = 4800 -
    // 392 = 4408.
    const int rightStrip = m.paperWidth - m.printableWidth - m.offsetX;
    const int bottomStrip = m.paperHeight - m.printableHeight - m.offsetY;
    // Clamped at zero, so a strip wider than the margin puts the content on the printable edge.
    const int left = std::max(0, marginX - leftStrip);
    const int top = std::max(0, marginY - topStrip);
    const int right = m.printableWidth - std::max(0, marginX - rightStrip);
    const int bottom = m.printableHeight - std::max(0, marginY - bottomStrip);
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

double ReportChartScale(const PrintDeviceMetrics& m, int right, int bottom) {
    // Example: right 400, bottom 1000 gives 600 x 1000, window 900 x 1500. On a 4800 x 6800
    // printable area this is min(5.33, 4.53) = 4.53.
    const int w = std::max(kReportChartMinWidth, right);
    const int h = std::max(kReportChartMinHeight, bottom);
    // The window extent of the isotropic mapping, truncated as it was.
    const int windowX = static_cast<int>(w * kReportChartRoomFactor);
    const int windowY = static_cast<int>(h * kReportChartRoomFactor);
    return std::min(static_cast<double>(m.printableWidth) / windowX,
                    static_cast<double>(m.printableHeight) / windowY);
}

void DrawReportPage(QPainter& painter, const PrintDeviceMetrics& metrics, const ReportPageContent& content,
                    ReportPageLayout* layoutOut) {
    ReportPageLayout scratch;
    ReportPageLayout& layout = layoutOut ? *layoutOut : scratch;
    // Cleared even when reused, so no value from an earlier page survives. Without a caller's
    // layout, a scratch one gets the values.
    layout = ReportPageLayout{};

    const QRect area = ReportContentRect(metrics);
    layout.content = area;
    // The chart locks itself for each call, and nothing here waits for
    // anyone while it is locked.
    const Rect extent = content.chart.GetExtent();

    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(ReportFont());
    painter.setPen(Qt::black);
    // Taken after setFont, so measurements match the 9-point font at this device's resolution.
    const QFontMetrics metricsOfFont = painter.fontMetrics();

    const QString date = FromUtf8(content.date);
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, date, &layout.date);

    const int headerFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs;
    const QString header = ReportHeaderText(content.report);
    // Measured at zero height with TextDontClip so the block grows downward. It is then pinned to
    // the content's top-left, where it is drawn.
    layout.header = metricsOfFont.boundingRect(QRect(area.topLeft(), QSize(area.width(), 0)),
                                               headerFlags, header);
    layout.header.moveTopLeft(area.topLeft());
    painter.drawText(layout.header, headerFlags, header);

    const int commentFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
    const QString comment = ReportCommentText(content.report);
    // Measured at the content's width so word wrapping matches the drawn block; only its height is
    // used.
    const QRect measured =
        metricsOfFont.boundingRect(QRect(0, 0, area.width(), 0), commentFlags, comment);
    // Computed by hand because QRect::bottom() is one pixel short of top + height.
    const int areaBottom = area.top() + area.height(); // exclusive
    layout.comment =
        QRect(area.left(), areaBottom - measured.height(), area.width(), measured.height());
    painter.drawText(layout.comment, commentFlags, comment);

    // The chart below the header, at the scale that leaves it two thirds of
    // the printable area at most; shrunk further only when it would reach
    // into the comment block or past the content's right edge.
    const int headerBottom = layout.header.top() + layout.header.height();
    layout.chartOrigin = QPoint(area.left(), headerBottom);
    layout.fullScale = ReportChartScale(metrics, extent.right, extent.bottom);
    double scale = layout.fullScale;
    // A chart whose extent stays at the origin draws nothing and leaves chartBox empty.
    const bool hasChart = extent.right > 0 || extent.bottom > 0;
    if (hasChart) {
        // Example: right edge 1000 needs 1002 units. With roomW 4016, the width ratio is 4016 /
        // 1002 = 4.01, which replaces a full scale of 4.53.
        const int needW = extent.right + kInkAllowance;
        const int needH = extent.bottom + kInkAllowance;
        const int roomW = area.left() + area.width() - layout.chartOrigin.x();
        const int roomH = layout.comment.top() - layout.chartOrigin.y();
        // Header and comment leave no room between them, so the chart is skipped.
        if (roomW <= 0 || roomH <= 0)
            scale = 0;
        else
            scale = std::min(
                {scale, static_cast<double>(roomW) / needW, static_cast<double>(roomH) / needH});
    }
    layout.chartScale = scale;
    if (hasChart && scale > 0) {
        layout.chartBox =
            QRect(layout.chartOrigin, QSize(static_cast<int>(std::ceil(extent.right * scale)),
                                            static_cast<int>(std::ceil(extent.bottom * scale))));
        painter.save();
        painter.translate(layout.chartOrigin);
        painter.scale(scale, scale);
        {
            // Scoped so the canvas restores its render hints before the painter's state is
            // restored.
            QtCanvas canvas(painter);
            content.chart.Draw(canvas, false, false, false);
        }
        painter.restore();
    }
}

bool PrintReportPage(QPagedPaintDevice& device, const ReportPageContent& content, ReportPageLayout* layout) {
    const PrintDeviceMetrics metrics = MetricsOf(device);
    QPainter painter;
    if (!painter.begin(&device)) {
        // On failure the layout still tells where the content would have gone, and nothing else.
        if (layout) {
            *layout = ReportPageLayout{};
            layout->content = ReportContentRect(metrics);
        }
        return false;
    }
    DrawReportPage(painter, metrics, content, layout);
    // The result of end() reports whether the device finished the document.
    return painter.end();
}

} // namespace vok::render
