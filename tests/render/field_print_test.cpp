// A field printed at full size over A4 pages and pictured with a run's way:
// the tiling's numbers, the pages as poppler draws them, the picture's
// pixels.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "render/FieldPicture.h"
#include "render/FieldTiles.h"
#include "report_print_tools.h"
#include "sim/FieldFile.h"
#include "support/CliRunner.h"

namespace vok {
namespace {

using render::FieldTiling;
using render::PlanFieldTiles;

TEST(FieldTiles, PagesCoverTheFieldOverlappingByTheStrip) {
    struct Case {
        double width, height;
        bool landscape;
        int columns, rows;
    } cases[] = {
        {100, 100, false, 1, 1},    {190, 265, false, 1, 1},   {191, 265, false, 2, 1},
        {277, 178, true, 1, 1},     {278, 178, false, 2, 1},    {1200, 900, false, 7, 4},  {2000, 150, true, 8, 1},
        {400, 300, true, 2, 2},     {20000, 20000, false, 115, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const FieldTiling t = PlanFieldTiles(c.width, c.height);
        EXPECT_EQ(t.landscape, c.landscape);
        EXPECT_EQ(t.columns, c.columns);
        EXPECT_EQ(t.rows, c.rows);
        ASSERT_EQ(t.tiles.size(), static_cast<std::size_t>(c.columns * c.rows));
        EXPECT_EQ(t.pageWidth, c.landscape ? 297 : 210);
        EXPECT_EQ(t.areaWidth, t.pageWidth - 20);
        EXPECT_EQ(t.areaHeight, t.pageHeight - 10 - 22);
        for (const render::FieldTile& tile : t.tiles) {
            EXPECT_EQ(tile.page, tile.row * t.columns + tile.column + 1);
            EXPECT_GT(tile.width, 0);
            EXPECT_LE(tile.width, t.areaWidth);
            EXPECT_LE(tile.height, t.areaHeight);
            EXPECT_LE(tile.x + tile.width, c.width + 1e-9);
            // The next page starts where this one's overlap strip begins.
            if (tile.column + 1 < t.columns) {
                const render::FieldTile& right = t.tiles[static_cast<std::size_t>(tile.page)];
                EXPECT_EQ(tile.rightPage, right.page);
                EXPECT_DOUBLE_EQ(right.x, tile.x + t.areaWidth - render::kTileOverlapMm);
            } else {
                EXPECT_EQ(tile.rightPage, 0);
                EXPECT_DOUBLE_EQ(tile.x + tile.width, c.width); // the last column reaches the edge
            }
            if (tile.row + 1 < t.rows) {
                EXPECT_EQ(tile.belowPage, tile.page + t.columns);
                EXPECT_DOUBLE_EQ(t.tiles[static_cast<std::size_t>(tile.belowPage - 1)].y,
                                 tile.y + t.areaHeight - render::kTileOverlapMm);
            } else {
                EXPECT_EQ(tile.belowPage, 0);
                EXPECT_DOUBLE_EQ(tile.y + tile.height, c.height);
            }
        }
    }
}

std::string PngBytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

// A field of 400 x 300 mm whose floor, at 1 mm a pixel, is white with two
// black squares: one at (20..40, 30..50), one at (265..275, 30..50), which
// lies in the first page's overlap strip and so on the second page too.
sim::Field TwoSquares() {
    QImage floor(400, 300, QImage::Format_Grayscale8);
    floor.fill(Qt::white);
    QPainter p(&floor);
    p.fillRect(QRect(20, 30, 20, 20), Qt::black);
    p.fillRect(QRect(265, 30, 10, 20), Qt::black);
    p.end();
    const std::string png = PngBytes(floor);
    const sim::FieldRead read = sim::ReadFieldText(
        R"(<field><floor picture="f.png" mm-per-pixel="1"/><start x="200" y="200"/></field>)",
        [&png](const std::string&, std::string& bytes, std::string&) {
            bytes = png;
            return true;
        });
    EXPECT_TRUE(read.ok) << read.problem;
    return read.field;
}

// Page n of a PDF at dpi, in RGB.
QImage PdfPage(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    if (!testing::RunTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                           QString::number(page), QStringLiteral("-l"), QString::number(page),
                           QStringLiteral("-singlefile"), pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString PageText(const QString& pdf, int page) {
    QString text;
    testing::RunTool(QStringLiteral("pdftotext"),
                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                      QStringLiteral("-")},
                     &text);
    return text.simplified();
}

TEST(FieldPrint, PagesShowTheFieldAtFullSizeWithTheirNeighboursEdges) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("field.pdf"));
    {
        const std::string bytes = RenderFieldPdf(TwoSquares(), "squares");
        ASSERT_FALSE(bytes.empty());
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const QString info = testing::PdfInfo(pdf);
    EXPECT_THAT(info.toStdString(), ::testing::HasSubstr("Pages:           4"));
    EXPECT_THAT(info.toStdString(), ::testing::HasSubstr("842 x 595 pts (A4)")); // landscape

    // 5 pixels a millimetre: a field millimetre (x, y) on page 1 lies at
    // paper (10 + x, 10 + y).
    const int dpi = 127;
    auto ink = [](const QImage& page, double xMm, double yMm) {
        return testing::IsInk(page.pixel(static_cast<int>(xMm * 5), static_cast<int>(yMm * 5)));
    };
    const QImage first = PdfPage(pdf, 1, dpi);
    ASSERT_NEAR(first.width(), 1485, 1); // 297 mm
    EXPECT_TRUE(ink(first, 10 + 30, 10 + 40));  // the first square's middle
    EXPECT_TRUE(ink(first, 10 + 21, 10 + 31));  // near its corner
    EXPECT_FALSE(ink(first, 10 + 18, 10 + 40)); // 2 mm left of it
    EXPECT_FALSE(ink(first, 10 + 42, 10 + 40)); // 2 mm right of it
    EXPECT_TRUE(ink(first, 10 + 270, 10 + 40)); // the second, in the overlap strip
    // Page 2 starts at field x 262: the second square again, 8 mm in.
    const QImage second = PdfPage(pdf, 2, dpi);
    EXPECT_TRUE(ink(second, 10 + 270 - 262, 10 + 40));
    EXPECT_FALSE(ink(second, 10 + 30, 10 + 40));

    EXPECT_THAT(PageText(pdf, 1).toStdString(), ::testing::HasSubstr("フィールド squares 1 / 4 ページ（上から 1 段目、左から 1 列目）"));
    EXPECT_THAT(PageText(pdf, 1).toStdString(), ::testing::HasSubstr("2 ページのはし"));
    EXPECT_THAT(PageText(pdf, 1).toStdString(), ::testing::HasSubstr("3 ページのはし"));
    EXPECT_THAT(PageText(pdf, 4).toStdString(), ::testing::HasSubstr("4 / 4 ページ（上から 2 段目、左から 2 列目）"));
    EXPECT_THAT(PageText(pdf, 4).toStdString(), ::testing::Not(::testing::HasSubstr("ページのはし")));
}

TEST(FieldPicture, ShowsTheFieldThePathAndTheFinalPose) {
    const sim::FieldRead arena = sim::LoadField("arena");
    ASSERT_TRUE(arena.ok);
    // Straight up from the start, then a little to the right.
    std::vector<sim::Pose> path;
    for (int i = 0; i <= 100; ++i)
        path.push_back({200, 800.0 - 4 * i, 0});
    const sim::Pose last{300, 400, 90};
    path.push_back(last);
    for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Svg}) {
        const std::string bytes = RenderFieldPicture(arena.field, path, last, format);
        ASSERT_FALSE(bytes.empty());
        QImage picture;
        if (format == PictureFormat::Png) {
            picture = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        } else {
            QSvgRenderer svg(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            ASSERT_TRUE(svg.isValid());
            picture = QImage(svg.viewBoxF().size().toSize(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter p(&picture);
            svg.render(&p);
        }
        SCOPED_TRACE(format == PictureFormat::Png ? "png" : "svg");
        // The whole walled field, 1 pixel a millimetre, with a 30 mm margin.
        ASSERT_EQ(picture.size(), QSize(1560, 1060));
        auto at = [&](double x, double y) { return QColor(picture.pixel(static_cast<int>(x + 30), static_cast<int>(y + 30))); };
        const QColor path1 = at(200, 600);
        EXPECT_GT(path1.blue(), 150);
        EXPECT_LT(path1.red(), 100);
        // The final robot's bumper, red, 60 mm to the right of (300, 400).
        const QColor bumper = at(360, 400);
        EXPECT_GT(bumper.red(), 150);
        EXPECT_LT(bumper.green(), 80);
        // The can, the lamp's light, the wall beyond the edge, the open floor.
        EXPECT_EQ(at(450, 350).name(), QColor(160, 82, 45).name());
        EXPECT_GT(at(1250, 800).red(), 240);
        EXPECT_LT(at(1250, 800).blue(), 200);
        EXPECT_EQ(at(-15, 500).name(), QColor(150, 150, 150).name());
        EXPECT_EQ(at(1000, 300).name(), QColor(Qt::white).name());
    }
}

testing::CliRun RunCli(const std::vector<std::string>& args) {
    return testing::RunProgram(VOK_CLI_PATH, args);
}

TEST(FieldPrintCommand, PrintsABuiltInFieldOrSaysWhyNot) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("line.pdf"));
    const testing::CliRun done = RunCli({"field", "print", "line", "-o", pdf.toStdString()});
    ASSERT_EQ(done.status, 0) << done.err;
    // 1.2 m by 0.9 m: seven columns and four rows of upright pages.
    EXPECT_THAT(testing::PdfInfo(pdf).toStdString(), ::testing::HasSubstr("Pages:           28"));
    EXPECT_THAT(PageText(pdf, 28).toStdString(), ::testing::HasSubstr("フィールド line 28 / 28 ページ"));

    const QString moon = dir.filePath(QStringLiteral("moon.pdf"));
    const testing::CliRun refused = RunCli({"field", "print", "moon", "-o", moon.toStdString()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, ::testing::StartsWith("フィールドを読み込めません\nvok-cli: moon: "));
    EXPECT_FALSE(QFileInfo::exists(moon));

    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"field"}, {"field", "show", "line"}, {"field", "print", "line"}}) {
        EXPECT_EQ(RunCli(wrong).status, 2) << ::testing::PrintToString(wrong);
    }
}

} // namespace
} // namespace vok
