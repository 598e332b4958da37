// Pixels of the chart as the QPainter canvas paints it, at known places.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "model/GridSheet.h"
#include "model/Lines.h"
#include "model/UidGenerator.h"
#include "render/ChartView.h"
#include "render/GridSheetImage.h"
#include "render/QtCanvas.h"
#include "support/Engine.h"

using namespace vok;
using vok::render::NormalViewState;
using vok::testing::Engine;

namespace {

// Each colour drops the alpha byte, so it compares equal to what At returns.
const QRgb kBlack = qRgb(0, 0, 0) & 0xFFFFFFu;
const QRgb kBlue = qRgb(0, 0, 255) & 0xFFFFFFu;
const QRgb kWhite = qRgb(255, 255, 255) & 0xFFFFFFu;
const QRgb kGrid = qRgb(131, 202, 255) & 0xFFFFFFu;
const QRgb kBackground = qRgb(222, 231, 231) & 0xFFFFFFu;

// Paints the chart's normal view into a new image of the given size, scrolled as the state says.
QImage NormalView(const CFlowObjectManager& chart, QSize size = {480, 360},
                  NormalViewState state = {}) {
    QImage image(size, QImage::Format_RGB32);
    // A pixel the view leaves unpainted stays red, which matches none of the colours the tests
    // expect.
    image.fill(Qt::red);
    QPainter painter(&image);
    render::PaintNormalView(painter, image.rect(), chart, state);
    return image;
}

// Masks off alpha: a Format_RGB32 pixel always reads with 0xFF in its top byte.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Pixels in the rectangle (right and bottom exclusive) that text made dark.
struct Ink {
    int count = 0;
    QRect box;
};
// Walks every row and column of the area, counting pixels whose qGray is below 128 and growing the
// box around each. The box starts null, so the first union is just that pixel.
Ink InkIn(const QImage& image, const QRect& area) {
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.count;
                ink.box = ink.box.united(QRect(x, y, 1, 1));
            }
    return ink;
}

} // namespace

TEST(CanvasPixels, UnselectedTerminalOutlineIsBlack) {
    Engine e;
    // The terminal spans 96 across and 48 down, with half-circle ends of radius 24; the points
    // below follow that shape.
    e.chart.CreateSymbol(KIND_START, 96, 96); // L = 96, T = 96
    e.chart.ClearSelection();
    const QImage view = NormalView(e.chart);
    EXPECT_EQ(At(view, 96 + 48, 96 + 1), kBlack) << "top edge";
    EXPECT_EQ(At(view, 96 + 36, 96 + 48), kBlack) << "bottom edge";
    EXPECT_EQ(At(view, 96, 96 + 24), kBlack) << "leftmost point of the left half-circle";
    EXPECT_EQ(At(view, 96 + 96, 96 + 24), kBlack) << "rightmost point of the right half-circle";
    // Hollow: the grid shows inside, and the corners of the bounds stay white.
    EXPECT_EQ(At(view, 96 + 24, 96 + 24), kGrid);
    EXPECT_EQ(At(view, 96 + 3, 96 + 3), kWhite);
    EXPECT_EQ(At(view, 96 + 93, 96 + 45), kWhite);
}

TEST(CanvasPixels, SelectedProcessOutlineIsBlue) {
    Engine e;
    // A new symbol stays selected, so it is drawn blue until the selection is cleared below.
    const ObjectId id = e.chart.CreateSymbol(KIND_FWD, 96, 96); // stays selected
    ASSERT_EQ(e.chart.IsSelected(id), 1);
    const QImage view = NormalView(e.chart);
    // The rectangle runs one pixel right and down of the bounds.
    EXPECT_EQ(At(view, 96 + 1, 96 + 30), kBlue) << "left edge";
    EXPECT_EQ(At(view, 96 + 96, 96 + 30), kBlue) << "right edge";
    EXPECT_EQ(At(view, 96 + 20, 96 + 1), kBlue) << "top edge";
    EXPECT_EQ(At(view, 96 + 20, 96 + 48), kBlue) << "bottom edge";
    EXPECT_EQ(At(view, 96 + 98, 96 + 30), kWhite) << "outside";

    e.chart.ClearSelection();
    const QImage plain = NormalView(e.chart);
    EXPECT_EQ(At(plain, 96 + 1, 96 + 30), kBlack);
    EXPECT_EQ(At(plain, 96 + 96, 96 + 30), kBlack);
}

// With no symbols the view shows only the grid on white, with grid points every 24 pixels.
TEST(CanvasPixels, GridDotsOnGridPointsAndNoneBetween) {
    Engine e;
    const QImage view = NormalView(e.chart);
    for (int x : {24, 48, 240, 456})
        for (int y : {24, 72, 336}) {
            EXPECT_EQ(At(view, x, y), kGrid) << x << "," << y;
            EXPECT_EQ(At(view, x, y + 2), kGrid) << "every other pixel down the line";
            EXPECT_EQ(At(view, x, y + 1), kWhite) << "one pixel left out";
            EXPECT_EQ(At(view, x + 1, y), kWhite);
            EXPECT_EQ(At(view, x + 12, y + 12), kWhite) << "inside a cell";
        }
}

TEST(CanvasPixels, GridImageHasTheLinesAndTheFrame) {
    const QImage& sheet = render::GridSheetImage();
    // At 1921 by 2689, the last column and row are 1920 and 2688. The lines run every 24 pixels up
    // to 1896 and 2664; 1920 and 2688 are the next multiples and lie under the frame.
    ASSERT_EQ(sheet.size(), QSize(1921, 2689));
    // Column and row 0 lie under the frame.
    for (int x = 24; x <= 1896; x += 24) {
        // Each line is sampled at one point and at the pixel after it along the line, which must
        // be white because the lines are dotted.
        EXPECT_EQ(At(sheet, x, 1000), kGrid) << x;
        EXPECT_EQ(At(sheet, x, 1001), kWhite) << x;
    }
    for (int y = 24; y <= 2664; y += 24) {
        EXPECT_EQ(At(sheet, 1000, y), kGrid) << y;
        EXPECT_EQ(At(sheet, 1001, y), kWhite) << y;
    }
    // The frame covers the first two and the last column and row.
    for (int y : {3, 1001, 2687}) {
        EXPECT_EQ(At(sheet, 0, y), kGrid);
        EXPECT_EQ(At(sheet, 1, y), kGrid);
        EXPECT_EQ(At(sheet, 1920, y), kGrid);
    }
    for (int x : {3, 1001, 1917})
        EXPECT_EQ(At(sheet, x, 2688), kGrid);
    // Just inside the frame's bottom right corner the sheet is white.
    EXPECT_EQ(At(sheet, 1918, 2686), kWhite);
}

TEST(CanvasPixels, CachedGridIsTheGridDrawnDirectly) {
    QImage direct(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
    // Any pixel the direct drawing leaves untouched stays red and cannot match the cached image.
    direct.fill(Qt::red);
    {
        QPainter painter(&direct);
        render::QtCanvas canvas(painter);
        // Both pictures are drawn through QtCanvas, so a difference can only come from the cache.
        DrawGridSheet(canvas);
    }
    EXPECT_TRUE(direct == render::GridSheetImage());
}

TEST(CanvasPixels, ArrowTipOfALine) {
    UidGenerator pool;
    LINE_INFO info;
    info.startValid = info.endValid = 1;
    info.start = {48, 48};
    // Both ends are valid, and the line runs 72 pixels straight down from (48, 48).
    info.end = {48, 120}; // straight down: arrow tip at (48, 120)
    FLOW_LINE line(pool, pool.NewId(), info);
    for (bool highlighted : {false, true}) {
        QImage image(100, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            render::QtCanvas canvas(painter);
            line.Draw(canvas, nullptr, highlighted, false, false);
        }
        const QRgb colour = highlighted ? kBlue : kBlack;
        EXPECT_EQ(At(image, 48, 120), colour) << "the tip";
        EXPECT_EQ(At(image, 48, 122), kWhite) << "nothing beyond the tip";
        // Ten pixels above the tip, the head still reaches 3 pixels left of the line but not 6.
        EXPECT_EQ(At(image, 45, 110), colour) << "the head is filled";
        EXPECT_EQ(At(image, 42, 110), kWhite) << "the head is 8 pixels wide";
        EXPECT_EQ(At(image, 48, 80), colour) << "the segment";
        // At x = 51, three pixels right of the centre, the 3-pixel stroke has ended.
        EXPECT_EQ(At(image, 51, 80), kWhite) << "3 pixels wide";
    }
}

TEST(CanvasPixels, ProcessLabelsSitInTheirHalves) {
    Engine e;
    const ObjectId id = e.chart.CreateSymbol(KIND_FWD, 96, 96);
    e.chart.ClearSelection();
    ASSERT_NE(id, 0);
    const QImage view = NormalView(e.chart);
    // The boxes keep 3 pixels in from the outline and split the symbol at half its height (T + 24
    // and T + 25) and half its width (L + 48 and L + 49).
    const int L = 96, T = 96;
    // Inside the outline, away from its two-pixel lines.
    const Ink upper = InkIn(view, QRect(QPoint(L + 3, T + 3), QPoint(L + 94, T + 24)));
    const Ink lowerLeft = InkIn(view, QRect(QPoint(L + 3, T + 25), QPoint(L + 48, T + 46)));
    const Ink lowerRight = InkIn(view, QRect(QPoint(L + 49, T + 25), QPoint(L + 94, T + 46)));
    // The counts only show that some text lies in each box, not its shape.
    EXPECT_GT(upper.count, 20) << "前進";
    EXPECT_GT(lowerLeft.count, 10) << "中速";
    EXPECT_GT(lowerRight.count, 10) << "5.00 秒";
    // The motion text is centred in the upper half and keeps inside it.
    EXPECT_NEAR(upper.box.center().x(), L + 49, 3);
    EXPECT_LE(upper.box.bottom(), T + 24);
    // The speed text hugs the left side, the time text the right side.
    EXPECT_LT(lowerLeft.box.left(), L + 20);
    EXPECT_GT(lowerRight.box.right(), L + 80);
    EXPECT_GE(lowerLeft.box.top(), T + 25);
}

TEST(CanvasPixels, ArcToGoesCounterClockwiseFromTheCurrentPoint) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        render::QtCanvas canvas(painter);
        canvas.SetPen({2, colors::Black, PenStyle::Solid});
        canvas.MoveTo({80, 10});
        // Top to bottom, counter-clockwise: through the left side.
        canvas.ArcTo({10, 10, 50, 50}, {30, 0}, {30, 60});
        canvas.LineTo({80, 50});
    }
    // The line from (80, 10) to the arc's start at (30, 10) passes through (60, 10).
    EXPECT_EQ(At(image, 60, 10), kBlack) << "line from the current point to the arc's start";
    EXPECT_EQ(At(image, 10, 30), kBlack) << "the left side of the circle";
    EXPECT_EQ(At(image, 50, 30), kWhite) << "not the right side";
    // LineTo starts from the arc's end at (30, 50), so its line to (80, 50) passes through (60,
    // 50).
    EXPECT_EQ(At(image, 60, 50), kBlack) << "the current point ends at the arc's end";
}

TEST(CanvasPixels, NormalViewScrollsAndShowsTheBackgroundBeyondTheSheet) {
    Engine e;
    e.chart.CreateSymbol(KIND_END, 1824, 2640); // the bottom right corner of the sheet
    e.chart.ClearSelection();
    QImage sheet(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
    {
        QPainter painter(&sheet);
        render::PaintNormalView(painter, sheet.rect(), e.chart, {});
    }
    // Scrolled to the last column and row of a 480 x 360 view.
    NormalViewState state;
    state.firstColumn = 70;
    state.firstRow = 104;
    const QImage view = NormalView(e.chart, {480, 360}, state);
    // Columns and rows are 24 pixels each, so the view starts 1680 across and 2496 down the sheet.
    // The sheet therefore ends 241 pixels across and 193 pixels down the view.
    const int dx = 70 * 24, dy = 104 * 24;
    // These points within the sheet must match the whole-sheet painting shifted by that offset.
    // They include the end symbol's top edge and both parts of the frame.
    for (QPoint p : {QPoint(0, 0), QPoint(1824 - dx + 48, 2640 - dy + 1), QPoint(1920 - dx, 100),
                     QPoint(200, 2688 - dy), QPoint(1900 - dx, 2650 - dy)})
        EXPECT_EQ(At(view, p.x(), p.y()), At(sheet, p.x() + dx, p.y() + dy))
            << p.x() << "," << p.y();
    // The first pixel past the sheet's last column or row shows the background, and so does the
    // view's far corner.
    EXPECT_EQ(At(view, 1921 - dx, 10), kBackground);
    EXPECT_EQ(At(view, 10, 2689 - dy), kBackground);
    EXPECT_EQ(At(view, 479, 359), kBackground);
}

TEST(CanvasPixels, StraightWideLinesMatchTheStroker) {
    // The canvas fills horizontal and vertical lines itself; Qt's stroker
    // with round ends is the reference for every length and direction.
    for (int width : {2, 3})
        for (int length : {1, 2, 3, 5, 24, 101})
            for (Point step : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
                // Starting at (120, 120), even a 101-pixel line in any direction stays inside the
                // 240-pixel image.
                const Point a{120, 120};
                const Point b{a.x + step.x * length, a.y + step.y * length};
                QImage filled(240, 240, QImage::Format_RGB32);
                filled.fill(Qt::white);
                QImage stroked = filled;
                {
                    QPainter painter(&filled);
                    // Both painters get the same translation, so the canvas's own fill must follow
                    // the painter's transform to match.
                    painter.translate(3, -2);
                    render::QtCanvas canvas(painter);
                    canvas.SetPen({width, colors::Black, PenStyle::Solid});
                    canvas.MoveTo(a);
                    canvas.LineTo(b);
                }
                {
                    QPainter painter(&stroked);
                    painter.translate(3, -2);
                    // Round caps reach half the pen width past each end, and the canvas's fill has
                    // to do the same.
                    QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                    painter.setPen(pen);
                    painter.drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
                }
                // Equal images mean every pixel matches for this width, length and direction.
                EXPECT_TRUE(filled == stroked)
                    << width << " " << length << " " << step.x << "," << step.y;
            }
}

TEST(CanvasPixels, TextStaysInsideItsRectangle) {
    // "いいえ" in a rectangle too narrow for it: what does not fit is cut off.
    for (bool scaled : {false, true}) {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (scaled)
                painter.scale(1.0001, 1.0001); // takes the general path
            render::QtCanvas canvas(painter);
            // The rectangle is left 50, top 10, right 60, bottom 40, with right and bottom
            // exclusive; the inside check below covers it as columns 50 to 59 and rows 10 to 39.
            // Six characters cannot fit in 10 pixels.
            canvas.DrawText({50, 10, 60, 40}, "いいえいいえ", FontKind::Label, HAlign::Center,
                            VAlign::Center, colors::Black);
        }
        const Ink inside = InkIn(image, QRect(QPoint(50, 10), QPoint(59, 39)));
        const Ink everywhere = InkIn(image, image.rect());
        EXPECT_GT(inside.count, 0) << scaled;
        // Equal counts mean no ink fell outside the rectangle.
        EXPECT_EQ(everywhere.count, inside.count) << scaled;
    }
}
