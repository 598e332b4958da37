// The whole view's shrink against Qt's smooth scaling, which it stands in for.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "render/AreaShrink.h"

using vok::render::ShrinkGreyByAreaAverage;

namespace {

// Grey noise with black lines across it, the kind of picture the whole
// view shrinks, only harder: every pixel differs from its neighbours.
QImage GreyPicture(QSize size, unsigned seed) {
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int level = static_cast<int>(rng() % 256);
            image.setPixel(x, y, qRgb(level, level, level));
        }
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 20; ++i) {
        const int x = static_cast<int>(rng() % static_cast<unsigned>(size.width()));
        const int y = static_cast<int>(rng() % static_cast<unsigned>(size.height()));
        painter.drawLine(x, 0, x, y);
        painter.drawLine(0, y, x, y);
    }
    return image;
}

QImage Shrunk(const QImage& source, QSize size) {
    QImage target(size, QImage::Format_RGB32);
    target.fill(Qt::red);
    ShrinkGreyByAreaAverage(source, target);
    return target;
}

struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (int c : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                d.largest = std::max(d.largest, std::abs(c));
                total += std::abs(c);
            }
        }
    d.mean = total / (3.0 * a.width() * a.height());
    return d;
}

// Each result pixel as the plain definition has it, in double precision:
// the source pixels it covers, each weighted by the area it covers.
QImage ExactAverage(const QImage& source, QSize size) {
    QImage result(size, QImage::Format_RGB32);
    const double sx = static_cast<double>(source.width()) / size.width();
    const double sy = static_cast<double>(source.height()) / size.height();
    for (int j = 0; j < size.height(); ++j)
        for (int i = 0; i < size.width(); ++i) {
            double sum = 0;
            for (int y = static_cast<int>(j * sy); y < source.height() && y < (j + 1) * sy; ++y) {
                const double h =
                    std::min<double>(y + 1, (j + 1) * sy) - std::max<double>(y, j * sy);
                for (int x = static_cast<int>(i * sx); x < source.width() && x < (i + 1) * sx;
                     ++x) {
                    const double w =
                        std::min<double>(x + 1, (i + 1) * sx) - std::max<double>(x, i * sx);
                    sum += w * h * qGreen(source.pixel(x, y));
                }
            }
            const int level = static_cast<int>(std::lround(sum / (sx * sy)));
            result.setPixel(i, j, qRgb(level, level, level));
        }
    return result;
}

double Darkness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGreen(image.pixel(x, y));
    return sum;
}

} // namespace

TEST(AreaShrink, AgreesWithQtsSmoothScaling) {
    struct Case {
        QSize from;
        QSize to;
    };
    const Case cases[] = {
        {{300, 200}, {300, 200}},  // the same size: a copy
        {{300, 200}, {150, 100}},  // by two
        {{401, 333}, {112, 93}},   // by about 3.58, as a full chart in a 1024 x 768 view
        {{1000, 700}, {999, 350}}, // hardly across, by two down
        {{640, 480}, {7, 480}},    // a narrow strip
        {{640, 480}, {1, 1}},      // all of it in one pixel
        {{97, 1000}, {13, 17}},    // by more than the usual widths
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        const QImage source = GreyPicture(c.from, seed++);
        const QImage mine = Shrunk(source, c.to);
        const QImage qt = source.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(mine.size(), qt.size());
        const Difference d = Compare(mine, qt);
        EXPECT_LE(d.largest, 3) << c.from.width() << "x" << c.from.height() << " to "
                                << c.to.width() << "x" << c.to.height();
        EXPECT_LT(d.mean, c.to.width() * c.to.height() > 1 ? 0.6 : 1.01)
            << c.from.width() << "x" << c.from.height() << " to " << c.to.width() << "x"
            << c.to.height();
        EXPECT_TRUE(mine.allGray());
        // And against the average worked out in full precision: only the
        // rounding of the last step may differ.
        EXPECT_LE(Compare(mine, ExactAverage(source, c.to)).largest, 1)
            << c.from.width() << "x" << c.from.height() << " to " << c.to.width() << "x"
            << c.to.height();
    }
}

TEST(AreaShrink, KeepsTheInkOfThePicture) {
    // Averaging spreads each dark pixel over the result without losing any.
    const QImage source = GreyPicture({401, 333}, 7);
    const QImage result = Shrunk(source, {112, 93});
    const double perResultPixel = (401.0 * 333.0) / (112.0 * 93.0);
    EXPECT_NEAR(Darkness(result) * perResultPixel, Darkness(source), Darkness(source) * 0.002);
}

TEST(AreaShrink, UniformPicturesStayUniform) {
    for (int level : {0, 137, 255}) {
        QImage source(517, 389, QImage::Format_RGB32);
        source.fill(qRgb(level, level, level));
        const QImage result = Shrunk(source, {144, 109});
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                ASSERT_EQ(result.pixel(x, y), qRgb(level, level, level)) << x << "," << y;
    }
}

TEST(AreaShrink, LeavesOtherPicturesToQt) {
    const QImage source = GreyPicture({120, 80}, 3);
    // Larger than the source: that is no shrink.
    EXPECT_EQ(Shrunk(source, {130, 40}),
              source.scaled(130, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QImage withAlpha = source.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Shrunk(withAlpha, {50, 30}),
              withAlpha.scaled(50, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32));
}

TEST(AreaShrink, InBandsGivesTheShrinkOfTheWholePicture) {
    struct Case {
        QSize from;
        QSize to;
    };
    const Case cases[] = {
        {{1921, 2689}, {515, 720}}, // a full sheet in the work area: many bands
        {{401, 333}, {112, 93}},    // one band
        {{97, 1000}, {13, 17}},     // bands that each hold few result rows
        {{640, 480}, {640, 480}},   // the same size
        {{640, 480}, {1, 1}},       // all of it in one pixel, however tall the band
    };
    unsigned seed = 11;
    for (const Case& c : cases) {
        const QImage source = GreyPicture(c.from, seed++);
        const QImage whole = Shrunk(source, c.to);
        QImage banded(c.to, QImage::Format_RGB32);
        banded.fill(Qt::red);
        std::vector<int> painted(static_cast<std::size_t>(c.from.height()), 0);
        int bands = 0;
        const bool shrunk =
            vok::render::ShrinkGreyInBands(c.from, banded, [&](QImage& band, int top) {
                ++bands;
                ASSERT_EQ(band.width(), c.from.width());
                ASSERT_EQ(band.format(), QImage::Format_RGB32);
                ASSERT_GE(top, 0);
                ASSERT_LE(top + band.height(), c.from.height());
                band.fill(Qt::red); // what a band held before must not count
                QPainter painter(&band);
                painter.drawImage(QPoint(0, -top), source);
                for (int y = top; y < top + band.height(); ++y)
                    ++painted[static_cast<std::size_t>(y)];
            });
        const std::string name = std::to_string(c.from.width()) + "x" +
                                 std::to_string(c.from.height()) + " to " +
                                 std::to_string(c.to.width()) + "x" + std::to_string(c.to.height());
        ASSERT_TRUE(shrunk) << name;
        EXPECT_EQ(banded, whole) << name;
        // Every row made, none made more than twice (neighbouring bands
        // share at most the rows under one result row's edge).
        EXPECT_EQ(*std::min_element(painted.begin(), painted.end()), 1) << name;
        EXPECT_LE(*std::max_element(painted.begin(), painted.end()), 2) << name;
        if (c.from.height() > 2000) {
            EXPECT_GT(bands, 4) << name << ": a full sheet is never made at once";
        }
    }
}

TEST(AreaShrink, InBandsLeavesWhatIsNoShrink) {
    QImage target(130, 40, QImage::Format_RGB32);
    target.fill(Qt::red);
    bool asked = false;
    EXPECT_FALSE(
        vok::render::ShrinkGreyInBands({120, 80}, target, [&](QImage&, int) { asked = true; }));
    QImage withAlpha(50, 30, QImage::Format_ARGB32);
    EXPECT_FALSE(
        vok::render::ShrinkGreyInBands({120, 80}, withAlpha, [&](QImage&, int) { asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
}

// Shrinking a second picture over the shrink of a first, with only the
// part of the bands over the columns where the two differ painted again,
// gives the shrink of the second; bands with nothing changed are neither
// painted nor written.
TEST(AreaShrink, ReshrinkPaintsOnlyWhatChanged) {
    const QSize from(1921, 2689);
    const QSize to(515, 720);
    const QImage first = GreyPicture(from, 21);
    QImage second = first;
    const QRect changedRect(300, 1200, 40, 90);
    {
        QPainter painter(&second);
        painter.fillRect(changedRect, Qt::black);
    }
    QImage target(to, QImage::Format_RGB32);
    ASSERT_TRUE(vok::render::ShrinkGreyInBands(from, target, [&first](QImage& band, int top) {
        QPainter painter(&band);
        painter.drawImage(QPoint(0, -top), first);
    }));
    ASSERT_EQ(target, Shrunk(first, to));

    qint64 paintedPixels = 0;
    int asked = 0;
    const auto paintSecond = [&](QImage& part, QPoint topLeft) {
        ASSERT_EQ(part.format(), QImage::Format_RGB32);
        ASSERT_GE(topLeft.x(), 0);
        ASSERT_LE(topLeft.x() + part.width(), from.width());
        paintedPixels += static_cast<qint64>(part.width()) * part.height();
        part.fill(Qt::red); // what the part held before must not count
        QPainter painter(&part);
        painter.drawImage(-topLeft, second);
    };
    ASSERT_TRUE(vok::render::ReshrinkGreyInBands(
        from, target,
        [&](int top, int rows) {
            ++asked;
            const bool crosses = top <= changedRect.bottom() && top + rows > changedRect.top();
            return crosses ? vok::render::ColumnSpan{changedRect.left(), changedRect.right() + 1}
                           : vok::render::ColumnSpan{};
        },
        paintSecond));
    EXPECT_EQ(target, Shrunk(second, to));
    EXPECT_GT(asked, 4);
    EXPECT_GT(paintedPixels, 0);
    EXPECT_LT(paintedPixels, static_cast<qint64>(from.width()) * from.height() / 50);

    // Nothing said to change: the target keeps every pixel it had.
    QImage kept(to, QImage::Format_RGB32);
    kept.fill(Qt::blue);
    const QImage blue = kept.copy();
    paintedPixels = 0;
    ASSERT_TRUE(vok::render::ReshrinkGreyInBands(
        from, kept, [](int, int) { return vok::render::ColumnSpan{}; }, paintSecond));
    EXPECT_EQ(paintedPixels, 0);
    EXPECT_EQ(kept, blue);

    // A change at the right edge, where the last result pixels' weights
    // reach past the picture.
    QImage third = second;
    {
        QPainter painter(&third);
        painter.fillRect(QRect(from.width() - 3, 0, 3, from.height()), Qt::black);
    }
    second = third;
    ASSERT_TRUE(vok::render::ReshrinkGreyInBands(
        from, target,
        [&](int, int) { return vok::render::ColumnSpan{from.width() - 3, from.width()}; },
        paintSecond));
    EXPECT_EQ(target, Shrunk(third, to));
}
