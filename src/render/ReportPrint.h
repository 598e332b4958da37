#pragma once
// The printed report: one page with the date at the top right, the header
// block at the top left, the comment block at the bottom and the chart
// between them, 20 mm away from every paper edge. Drawn on any paged device
// (the printer chosen in the print dialog, a PDF writer), so the editor and
// vok-cli print the same page.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>

#include "model/ReportHeader.h"

class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace vok {
class CFlowObjectManager;
}

namespace vok::render {

// The print job's name, as print queues and PDF viewers show it.
QString ReportDocumentName();

// The header block: school, "grade年　class組　number番", name, title, an
// empty line and "メインフローチャート", one per line.
QString ReportHeaderText(const REPORT_HEADER& report);
// The comment block: "コメント" and the comment below it. Line breaks may be
// "\n", "\r\n" or "\r"; each is one break.
QString ReportCommentText(const REPORT_HEADER& report);

// What the page layout needs to know of the device, in device pixels: the
// resolution, the printable area, the paper and where the printable area
// lies on the paper.
struct PrintDeviceMetrics {
    int dpiX = 0;
    int dpiY = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int paperWidth = 0;
    int paperHeight = 0;
    int offsetX = 0; // printable area's left edge on the paper
    int offsetY = 0; // printable area's top edge on the paper
};
PrintDeviceMetrics MetricsOf(const QPagedPaintDevice& device);

// The rectangle everything is placed in, in printable-area coordinates: 20 mm
// from each paper edge, or the printable area's edge where the unprintable
// strip is wider than that.
QRect ReportContentRect(const PrintDeviceMetrics& metrics);

// Sheet units the chart is given at least, and how much of the printable
// area it may take: at most two thirds of its width and height.
inline constexpr int kReportChartMinWidth = 600;
inline constexpr int kReportChartMinHeight = 840;
inline constexpr double kReportChartRoomFactor = 1.5;

// Device pixels per sheet unit for a chart whose extent reaches right and
// bottom: one scale for both axes, so that max(600, right) x max(840, bottom)
// sheet units, made half as large again, fit the printable area.
double ReportChartScale(const PrintDeviceMetrics& metrics, int right, int bottom);

// Where everything went, in printable-area device pixels.
struct ReportPageLayout {
    QRect content;         // the content rectangle
    QRect date;            // the date line as drawn
    QRect header;          // the header block as measured, at the content's top-left
    QRect comment;         // the comment block, its bottom on the content's bottom
    QPoint chartOrigin;    // where sheet point (0, 0) lies
    double fullScale = 0;  // the chart's scale with all the room above
    double chartScale = 0; // the scale it was drawn at: fullScale, or less when
                           // the chart would otherwise reach the comment block or
                           // the content's right edge; 0 when there is no room
    QRect chartBox;        // the chart's extent as drawn (empty for an empty chart)
};

struct ReportPageContent {
    const REPORT_HEADER& report;
    std::string date;
    const CFlowObjectManager& chart;
};

// Draws one page with a painter already on the device (it sets the
// painter's font, pen and background mode); the metrics are the device's
// (MetricsOf). The layout,
// when asked for, tells where everything went.
void DrawReportPage(QPainter& painter, const PrintDeviceMetrics& metrics, const ReportPageContent& content,
                    ReportPageLayout* layout = nullptr);

// Draws the page: starts the document on the device, draws and ends it. The
// chart is drawn as printed charts are, nothing highlighted and no connector
// marks. False when the device would not start or finish the document (a
// file that cannot be written, a printer that refuses the job). The layout,
// when asked for, is filled as far as the page got.
bool PrintReportPage(QPagedPaintDevice& device, const ReportPageContent& content,
                     ReportPageLayout* layout = nullptr);

// The page as the bytes of a PDF file on that paper at that resolution, with
// the creator named; empty when it could not be made. Its text reads back as
// it was printed, every kanji included.
QByteArray PrintReportToPdf(const QPageLayout& paper, int resolution, const QString& creator,
                            const ReportPageContent& content, ReportPageLayout* layout = nullptr);

// Qt's PDF writer names each glyph by the lowest character that the font
// draws with it. The Japanese fonts draw a kanji and the radical of the same
// shape with one glyph, so "月" and "日" would read back as the radicals
// "⽉" and "⽇", and the full-width space as an em space. This names such
// glyphs by the characters of the printed text again, in place: the file
// keeps its length and layout.
void RestoreKanjiInPdfText(QByteArray& pdf);

} // namespace vok::render
