// The printed report's page: where the date, the header, the comment and the
// chart go on the paper, the text a PDF of it holds, and that a tall chart
// and a long comment never overlap.

#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "render/ReportPrint.h"
#include "render/ReportPrintDate.h"
#include "render/report_print_tools.h"
#include "support/Engine.h"

namespace {

using namespace vok;
using namespace vok::render;
using vok::testing::Engine;

REPORT_HEADER SampleReport() {
    REPORT_HEADER r;
    r.school = "A";
    r.grade = "1";
    r.klass = "2";
    r.number = "3";
    r.name = "B";
    r.title = "C";
    r.comment = "よくできました";
    return r;
}

// A chart that reaches the sheet's bottom-right corner: the start at the top
// left, a forward symbol and the end at the bottom right.
void BuildTallChart(CFlowObjectManager& chart) {
    chart.CreateSymbol(KIND_START, 0, 24);
    chart.CreateSymbol(KIND_FWD, 960, 1200);
    chart.CreateSymbol(KIND_END, SHEET_WIDTH - SYMBOL_WIDTH, SHEET_HEIGHT - SYMBOL_HEIGHT);
    chart.ClearSelection();
}

// Thirty short lines: the comment block grows a long way up the page.
std::string ThirtyLineComment() {
    std::string comment;
    for (int i = 1; i <= 30; ++i) {
        if (i > 1)
            comment += "\n";
        comment += "行" + std::to_string(i);
    }
    return comment;
}

class ReportPrint : public ::testing::Test {
protected:
    QString Pdf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Prints into a PDF file of the given paper with no unprintable strips
    // (or with margins standing for them), at 1200 dots per inch.
    bool PrintPdf(const QString& path, const REPORT_HEADER& report, const CFlowObjectManager& chart,
                  ReportPageLayout* layout, QMarginsF strips = {},
                  QPageSize::PageSizeId paper = QPageSize::A4) {
        const QPageLayout page(QPageSize(paper), QPageLayout::Portrait, strips,
                               QPageLayout::Millimeter);
        QPdfWriter probe(QString{});
        probe.setResolution(1200);
        probe.setPageLayout(page);
        metrics_ = MetricsOf(probe);
        const QByteArray pdf =
            PrintReportToPdf(page, 1200, QStringLiteral("test"),
                             ReportPageContent{report, "2024年01月05日", chart}, layout);
        if (pdf.isEmpty())
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
    }

    QTemporaryDir dir_;
    PrintDeviceMetrics metrics_; // of the last PDF
};

TEST(ReportTexts, DateHeaderAndCommentAreFormattedAsPrinted) {
    EXPECT_EQ(FormatReportDate(2024, 1, 5), "2024年01月05日");
    EXPECT_EQ(FormatReportDate(0, 0, 0), "0年00月00日");
    EXPECT_EQ(FormatReportDate(2031, 12, 31), "2031年12月31日");
    EXPECT_EQ(ReportHeaderText(SampleReport()),
              QStringLiteral("A\n1年　2組　3番\nB\nC\n\nメインフローチャート"));
    REPORT_HEADER r;
    r.comment = "x\r\ny\rz\n";
    EXPECT_EQ(ReportCommentText(r), QStringLiteral("コメント\nx\ny\nz\n"));
    EXPECT_EQ(ReportCommentText(REPORT_HEADER{}), QStringLiteral("コメント\n"));
}

TEST(ReportTexts, TodayIsTheLocalDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    const std::string expected =
        FormatReportDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const std::string today = TodayReportDate();
    // Around midnight the day may turn between the two calls.
    if (today != expected)
        EXPECT_EQ(today, TodayReportDate());
    else
        EXPECT_EQ(today, expected);
}

// 20 mm from every paper edge, or the printable area's edge where the
// unprintable strip is wider.
TEST(ReportContent, MarginIsMeasuredFromThePaperEdge) {
    struct Case {
        const char* what;
        int left, top, right, bottom; // unprintable strips in pixels at 600 dpi
        QRect expected;
    };
    // A4 at 600 dpi: 4961 x 7016; 20 mm = 472 pixels.
    const int paperW = 4961;
    const int paperH = 7016;
    const std::vector<Case> cases = {
        {"no strips", 0, 0, 0, 0, QRect(QPoint(472, 472), QPoint(4961 - 472 - 1, 7016 - 472 - 1))},
        {"narrow strips", 100, 120, 140, 160,
         QRect(QPoint(372, 352), QPoint(4961 - 240 - 332 - 1, 7016 - 280 - 312 - 1))},
        {"wide strips", 600, 700, 500, 473,
         QRect(QPoint(0, 0), QPoint(4961 - 1100 - 1, 7016 - 1173 - 1))},
        {"one wide side", 0, 1000, 0, 0,
         QRect(QPoint(472, 0), QPoint(4961 - 472 - 1, 7016 - 1000 - 472 - 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintDeviceMetrics m;
        m.dpiX = m.dpiY = 600;
        m.paperWidth = paperW;
        m.paperHeight = paperH;
        m.offsetX = c.left;
        m.offsetY = c.top;
        m.printableWidth = paperW - c.left - c.right;
        m.printableHeight = paperH - c.top - c.bottom;
        EXPECT_EQ(ReportContentRect(m), c.expected);
    }
}

TEST(ReportContent, SmallChartsPrintAtTheScaleOfA600By840Chart) {
    PrintDeviceMetrics m;
    m.dpiX = m.dpiY = 600;
    m.printableWidth = 4800;
    m.printableHeight = 6800;
    EXPECT_DOUBLE_EQ(ReportChartScale(m, 0, 0), std::min(4800.0 / 900, 6800.0 / 1260));
    EXPECT_DOUBLE_EQ(ReportChartScale(m, 600, 840), ReportChartScale(m, 0, 0));
    EXPECT_DOUBLE_EQ(ReportChartScale(m, 1920, 2688), std::min(4800.0 / 2880, 6800.0 / 4032));
    // The window extent is truncated to whole units: 601 x 1.5 = 901.5.
    EXPECT_DOUBLE_EQ(ReportChartScale(m, 601, 0), std::min(4800.0 / 901, 6800.0 / 1260));
}

TEST_F(ReportPrint, PdfHoldsTheDateTheHeaderLinesInOrderAndTheComment) {
    Engine engine;
    engine.chart.CreateSymbol(KIND_START, 48, 48);
    engine.chart.CreateSymbol(KIND_END, 48, 192);
    engine.chart.ClearSelection();
    ReportPageLayout layout;
    ASSERT_TRUE(PrintPdf(Pdf("report.pdf"), SampleReport(), engine.chart, &layout));

    const QStringList lines = vok::testing::PdfLines(Pdf("report.pdf"));
    ASSERT_FALSE(lines.isEmpty());
    // The first line holds the school at the left and the date at the right.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("A"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("2024年01月05日"))) << lines[0].toStdString();
    const QStringList expected = {QStringLiteral("1年　2組　3番"), QStringLiteral("B"),
                                  QStringLiteral("C"), QString(),
                                  QStringLiteral("メインフローチャート")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines.value(i + 1).simplified(), expected[i].simplified())
            << "header line " << i + 2;
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype comment = text.indexOf(QStringLiteral("コメント"));
    EXPECT_GT(comment, text.indexOf(QStringLiteral("メインフローチャート")));
    EXPECT_GT(text.indexOf(QStringLiteral("よくできました")), comment);
    // The chart's labels are printed as text, between header and comment.
    const qsizetype start = text.indexOf(QStringLiteral("開始"));
    EXPECT_GT(start, text.indexOf(QStringLiteral("メインフローチャート")));
    EXPECT_LT(start, comment);

    const QString info = vok::testing::PdfInfo(Pdf("report.pdf"));
    EXPECT_TRUE(info.contains(QStringLiteral("テヌカレポート"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))))
        << info.toStdString();

    // A4 at 1200 dpi, no strips: the content starts 20 mm (944 pixels) in,
    // the date ends on the content's right edge and the comment block ends
    // on its bottom edge.
    const int w = metrics_.printableWidth;
    const int h = metrics_.printableHeight;
    EXPECT_NEAR(w, 9921, 6);
    EXPECT_NEAR(h, 14031, 6);
    EXPECT_EQ(metrics_.paperWidth, w);
    EXPECT_EQ(layout.content, QRect(QPoint(944, 944), QPoint(w - 944 - 1, h - 944 - 1)));
    EXPECT_EQ(layout.header.topLeft(), layout.content.topLeft());
    EXPECT_EQ(layout.date.right(), layout.content.right());
    EXPECT_EQ(layout.date.top(), layout.content.top());
    EXPECT_EQ(layout.comment.bottom(), layout.content.bottom());
    EXPECT_EQ(layout.chartOrigin, QPoint(layout.content.left(), layout.header.bottom() + 1));
    // A small chart keeps the scale of a 600 x 840 chart.
    EXPECT_DOUBLE_EQ(layout.chartScale, std::min(w / 900.0, h / 1260.0));
    EXPECT_DOUBLE_EQ(layout.chartScale, layout.fullScale);
}

TEST_F(ReportPrint, ALongCommentGrowsUpFromTheBottom) {
    Engine engine;
    REPORT_HEADER shortComment = SampleReport();
    REPORT_HEADER longComment = SampleReport();
    longComment.comment = ThirtyLineComment();
    ReportPageLayout a;
    ReportPageLayout b;
    ASSERT_TRUE(PrintPdf(Pdf("a.pdf"), shortComment, engine.chart, &a));
    ASSERT_TRUE(PrintPdf(Pdf("b.pdf"), longComment, engine.chart, &b));
    EXPECT_EQ(a.comment.bottom(), b.comment.bottom());
    EXPECT_GT(b.comment.height(), a.comment.height() * 10);
    // 31 lines against 2: the line height times 29 more.
    EXPECT_NEAR(static_cast<double>(b.comment.height()) / a.comment.height(), 31.0 / 2, 0.5);
}

TEST_F(ReportPrint, ATallChartIsShrunkAboveALongComment) {
    Engine engine;
    BuildTallChart(engine.chart);
    REPORT_HEADER report = SampleReport();
    report.comment = ThirtyLineComment();
    ReportPageLayout layout;
    ASSERT_TRUE(PrintPdf(Pdf("tall.pdf"), report, engine.chart, &layout));

    // At the scale of the isotropic mapping the chart would have run deep
    // into the comment block.
    const Rect extent = engine.chart.GetExtent();
    ASSERT_EQ(extent.bottom, SHEET_HEIGHT);
    EXPECT_GT(layout.chartOrigin.y() + extent.bottom * layout.fullScale, layout.comment.top());
    // It was shrunk, the same for both axes, until it fits.
    EXPECT_LT(layout.chartScale, layout.fullScale);
    EXPECT_GT(layout.chartScale, 0.0);
    EXPECT_LT(layout.chartBox.bottom(), layout.comment.top());
    EXPECT_LE(layout.chartBox.right(), layout.content.right());
    EXPECT_EQ(layout.chartBox.height(),
              static_cast<int>(std::ceil(extent.bottom * layout.chartScale)));
    EXPECT_EQ(layout.chartBox.width(),
              static_cast<int>(std::ceil(extent.right * layout.chartScale)));

    // On the rendered page: the end symbol sits at the chart's bottom right,
    // right of every comment line. Its lowest ink lies above the comment
    // block's top, and the comment's own ink lies below it.
    constexpr int kDpi = 150;
    const QImage page = vok::testing::PdfPicture(Pdf("tall.pdf"), kDpi);
    ASSERT_FALSE(page.isNull());
    const double toPage = kDpi / 1200.0;
    const int commentTop = static_cast<int>(layout.comment.top() * toPage);
    const int chartLeftOfEnd = static_cast<int>(
        (layout.chartOrigin.x() + (SHEET_WIDTH - SYMBOL_WIDTH) * layout.chartScale) * toPage);
    int lowestChartInk = -1;
    int highestCommentInk = page.height();
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!vok::testing::IsInk(page.pixel(x, y)))
                continue;
            if (x >= chartLeftOfEnd - 2 && y > layout.header.bottom() * toPage)
                lowestChartInk = std::max(lowestChartInk, y);
            if (x < chartLeftOfEnd / 2 && y >= commentTop - 2)
                highestCommentInk = std::min(highestCommentInk, y);
        }
    }
    ASSERT_GE(lowestChartInk, 0) << "the end symbol was drawn";
    EXPECT_LT(lowestChartInk, commentTop);
    EXPECT_GE(highestCommentInk, commentTop - 1);
    // The end symbol is drawn down to the bottom of the chart's box.
    EXPECT_GT(lowestChartInk, static_cast<int>(layout.chartBox.bottom() * toPage) - 4);
}

TEST_F(ReportPrint, AChartThatFitsKeepsItsScale) {
    Engine engine;
    BuildTallChart(engine.chart);
    ReportPageLayout layout;
    ASSERT_TRUE(PrintPdf(Pdf("fits.pdf"), SampleReport(), engine.chart, &layout));
    EXPECT_DOUBLE_EQ(layout.chartScale, layout.fullScale);
    EXPECT_DOUBLE_EQ(layout.fullScale,
                     std::min(metrics_.printableWidth / 2880.0, metrics_.printableHeight / 4032.0));
    EXPECT_LT(layout.chartBox.bottom(), layout.comment.top());
}

TEST_F(ReportPrint, WideUnprintableStripsPutTheContentOnThePrintableEdge) {
    Engine engine;
    ReportPageLayout layout;
    ASSERT_TRUE(PrintPdf(Pdf("strips.pdf"), SampleReport(), engine.chart, &layout,
                         QMarginsF(30, 25, 10, 30)));
    // Left 30 mm and top 25 mm are wider than 20 mm; right 10 mm leaves
    // 10 mm more to keep; bottom 30 mm is wider again.
    const int tenMm = static_cast<int>(1200 * 10 / 25.4);
    EXPECT_NEAR(metrics_.offsetX, 2 * 944 - tenMm, 8) << "30 mm";
    EXPECT_EQ(layout.content.left(), 0);
    EXPECT_EQ(layout.content.top(), 0);
    EXPECT_NEAR(metrics_.printableWidth - (layout.content.right() + 1), 944 - tenMm, 8);
    EXPECT_EQ(layout.content.bottom() + 1, metrics_.printableHeight);
}

TEST_F(ReportPrint, OtherPaperSizesScaleTheSamePage) {
    Engine engine;
    BuildTallChart(engine.chart);
    ReportPageLayout a4;
    ReportPageLayout a5;
    ASSERT_TRUE(PrintPdf(Pdf("a4.pdf"), SampleReport(), engine.chart, &a4));
    ASSERT_TRUE(PrintPdf(Pdf("a5.pdf"), SampleReport(), engine.chart, &a5, {}, QPageSize::A5));
    EXPECT_LT(a5.chartScale, a4.chartScale);
    EXPECT_LT(a5.chartBox.bottom(), a5.comment.top());
    EXPECT_TRUE(vok::testing::PdfInfo(Pdf("a5.pdf")).contains(QStringLiteral("(A5)")));
}

TEST_F(ReportPrint, AFileThatCannotBeWrittenIsAFailure) {
    Engine engine;
    QPdfWriter writer(dir_.filePath(QStringLiteral("no/such/folder/report.pdf")));
    EXPECT_FALSE(PrintReportPage(writer, ReportPageContent{SampleReport(), "x", engine.chart}));
}

// The fonts draw "月" and the radical "⽉" with one glyph; the file names the
// glyph by the kanji, so the date and the title read back as printed.
TEST_F(ReportPrint, KanjiReadBackAsPrinted) {
    Engine engine;
    REPORT_HEADER report = SampleReport();
    report.title = "月日角走";
    ASSERT_TRUE(PrintPdf(Pdf("kanji.pdf"), report, engine.chart, nullptr));
    const QString text = vok::testing::PdfText(Pdf("kanji.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("2024年01月05日"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("月日角走"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2F49))) << "radical moon";
}

TEST(RestoreKanji, OnlyTheCharactersOfGlyphsChangeAndTheLengthStays) {
    QByteArray cmap("1 0 obj\n<< /Length 9 >>\nstream\n/CMapName /Adobe-Identity-UCS def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                    "3 beginbfrange\n"
                    "<0001> <0003> [<2F49> <0031> <2F47> ]\n"
                    "<2F49> <2F49> <2F93>\n"
                    "<0007> <0008> <2F00>\n"
                    "endbfrange\n"
                    "3 beginbfchar\n"
                    "<0009> <2F9B>\n"
                    "<000A> <2003>\n"
                    "<2F00> <65E5>\n"
                    "endbfchar\n"
                    "endcmap\n<2F49> outside the map\n");
    const qsizetype length = cmap.size();
    RestoreKanjiInPdfText(cmap);
    EXPECT_EQ(cmap.size(), length);
    // 月 6708, 日 65E5, 角 89D2, 走 8D70; glyph codes untouched; a run of
    // consecutive characters left alone; nothing outside the map changed.
    EXPECT_TRUE(cmap.contains("<0001> <0003> [<6708> <0031> <65E5> ]"));
    EXPECT_TRUE(cmap.contains("<2F49> <2F49> <89D2>"));
    EXPECT_TRUE(cmap.contains("<0007> <0008> <2F00>"));
    EXPECT_TRUE(cmap.contains("<0009> <8D70>"));
    EXPECT_TRUE(cmap.contains("<000A> <3000>")) << "the full-width space";
    EXPECT_TRUE(cmap.contains("<2F00> <65E5>"));
    EXPECT_TRUE(cmap.contains("endcmap\n<2F49> outside the map"));
}

TEST_F(ReportPrint, NothingIsHighlightedAndNoConnectorIsMarked) {
    Engine engine;
    const ObjectId start = engine.chart.CreateSymbol(KIND_START, 48, 48);
    const ObjectId end = engine.chart.CreateSymbol(KIND_END, 48, 192);
    engine.Link(start, CONNECTOR_NEXT, end);
    engine.chart.SelectAll();
    ASSERT_TRUE(PrintPdf(Pdf("plain.pdf"), SampleReport(), engine.chart, nullptr));
    const QImage page = vok::testing::PdfPicture(Pdf("plain.pdf"), 100);
    ASSERT_FALSE(page.isNull());
    int coloured = 0;
    int ink = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c(page.pixel(x, y));
            coloured += c.saturation() > 60;
            ink += vok::testing::IsInk(page.pixel(x, y));
        }
    }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(coloured, 0) << "selection blue or connector marks on the page";
}

} // namespace
