// vok-cli's pictures: the sheet's picture is the work area's pixels, and the
// PNG writer gives back every pixel it was given, with a palette when the
// colours fit one.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "render/ChartPicture.h"
#include "render/ChartView.h"
#include "render/PngWriter.h"
#include "support/ChartSketch.h"

using namespace vok;

namespace {

QImage Decoded(const std::string& png) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The first row where two images differ, -1 when every pixel is the same.
int FirstDifferentRow(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                return y;
    return -1;
}

TEST(SheetPicture, IsTheWorkAreasPixelsAtTheTopLeft) {
    // Every kind of symbol, labels over grid lines, free connectors marked,
    // lines with bends.
    vok::testing::ChartSketch c;
    const ObjectId start = c.Start(), end = c.End();
    const ObjectId loop = c.LoopBegin(3), move = c.Move(isa::MOTOR_LTWIST, 125), back = c.LoopEnd();
    const ObjectId touch = c.Sensor("op_sensor31"), stop = c.Move(isa::MOTOR_STOP, 0, isa::SPEED_SLOW);
    c.Chain({start, loop, move, touch, back, end});
    c.Line(touch, stop, CONNECTOR_BRANCH);
    c.chart.ClearSelection();

    const QImage picture =
        Decoded(RenderChartPicture(c.chart, PictureView::Sheet, PictureFormat::Png));
    QImage workArea(picture.size(), QImage::Format_RGB32);
    {
        QPainter painter(&workArea);
        render::PaintNormalView(painter, workArea.rect(), c.chart, render::NormalViewState{});
    }
    ASSERT_EQ(picture.size(), QSize(1921, 2689));
    EXPECT_EQ(FirstDifferentRow(picture, workArea), -1);
}

// An image of `colours` colours, `width` pixels wide and tall enough to hold
// them all, numbered row by row: with an odd width every place in a packed
// byte holds each index.
QImage Coloured(int colours, int width) {
    QImage image(width, colours / width + 7, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const int i = (y * width + x) % colours;
            image.setPixel(x, y, qRgb(i & 0xFF, (i * 7) & 0xFF, i >> 8));
        }
    return image;
}

TEST(PngWriter, GivesBackEveryPixelWithAPaletteWhenTheColoursFitOne) {
    struct Case {
        int colours;
        int bitDepth;  // as the file's header gives it
        int colourType; // 3 palette, 2 RGB
    } cases[] = {
        {1, 1, 3}, {2, 1, 3}, {3, 2, 3}, {4, 2, 3}, {5, 4, 3}, {16, 4, 3}, {17, 8, 3}, {256, 8, 3}, {257, 8, 2},
    };
    for (const Case& c : cases) {
        for (const int width : {1, 13, 300}) {
            SCOPED_TRACE(::testing::Message() << c.colours << " colours, " << width << " wide");
            const QImage image = Coloured(c.colours, width);
            const std::string png = render::EncodePng(image);
            ASSERT_GT(png.size(), 26u);
            EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(png[24])), c.bitDepth);
            EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(png[25])), c.colourType);
            EXPECT_EQ(FirstDifferentRow(Decoded(png), image), -1);
        }
    }
    EXPECT_TRUE(render::EncodePng(QImage()).empty());
    // Grey levels come back as written, whatever the image's own format.
    QImage grey(40, 3, QImage::Format_Grayscale8);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 3; ++y)
            grey.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
    EXPECT_EQ(FirstDifferentRow(Decoded(render::EncodePng(grey)), grey.convertToFormat(QImage::Format_RGB32)), -1);
}

} // namespace
