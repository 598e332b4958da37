// The whole view and pictures of the whole chart.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/FullChart.h"
#include "model/GridSheet.h"
#include "render/AreaShrink.h"
#include "render/ChartView.h"
#include "render/QtCanvas.h"
#include "render/RecordedDrawing.h"
#include "support/Engine.h"

using namespace vok;
using vok::testing::Engine;

namespace {

const QRgb kWhite = qRgb(255, 255, 255) & 0xFFFFFFu;
const QRgb kBlack = qRgb(0, 0, 0) & 0xFFFFFFu;

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFFu;
}

QImage WholeView(const CFlowObjectManager& chart, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    render::PaintWholeView(painter, image.rect(), chart);
    return image;
}

// The smallest rectangle holding every pixel that is not white.
QRect Drawn(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) != kWhite)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A start at the top left and an end far down and right, joined by a line.
void TallChart(Engine& e) {
    const ObjectId start = e.chart.CreateSymbol(KIND_START, 24, 24);
    const ObjectId end = e.chart.CreateSymbol(KIND_END, 600, 1992); // extent 696 x 2040
    e.Link(start, CONNECTOR_NEXT, end);
    e.chart.SelectAll();
}

// The whole view made the plain way: the chart drawn whole at one pixel per
// unit on white, then shrunk by area averaging, at the top-left corner of a
// white area.
QImage WholeViewDrawnWhole(const CFlowObjectManager& chart, QSize size) {
    QImage view(size, QImage::Format_RGB32);
    view.fill(Qt::white);
    const Rect extent = chart.GetExtent();
    const int w = std::min(extent.right + 1, SHEET_IMAGE_WIDTH);
    const int h = std::min(extent.bottom + 1, SHEET_IMAGE_HEIGHT);
    const double divisor = std::max({1.0, static_cast<double>(h) / (size.height() - GRID_CELL),
                                     static_cast<double>(w) / (size.width() - GRID_CELL)});
    QImage full(w, h, QImage::Format_RGB32);
    full.fill(Qt::white);
    {
        QPainter painter(&full);
        render::QtCanvas canvas(painter);
        chart.Draw(canvas, false, false, false);
    }
    QImage shrunk(static_cast<int>(w / divisor), static_cast<int>(h / divisor),
                  QImage::Format_RGB32);
    render::ShrinkGreyByAreaAverage(full, shrunk);
    QPainter painter(&view);
    painter.drawImage(QPoint(0, 0), shrunk);
    return view;
}

// Where two pictures of one size first differ, or "" when they do not.
std::string FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (At(a, x, y) != At(b, x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(At(a, x, y)) + " against " +
                       std::to_string(At(b, x, y));
    return "";
}

// One step of a series of changes to the chart, each painted in turn.
struct ChartChange {
    const char* name;
    std::function<void()> change;
};

} // namespace

TEST(WholeView, IsPixelForPixelTheShrinkOfTheChartDrawnWhole) {
    // Charts at the editor's limits, with many and with no bend points, and
    // a tall narrow one; areas from the work area's own to small and odd
    // ones, so that the rows a band holds and where bands meet vary.
    bench::FullChart bent;
    bench::FullChart straight(0);
    Engine tall;
    TallChart(tall);
    tall.chart.ClearSelection();
    const struct {
        const char* name;
        const CFlowObjectManager& chart;
    } charts[] = {{"bent", bent.chart}, {"straight", straight.chart}, {"tall", tall.chart}};
    const QSize areas[] = {{1024, 724}, {1000, 700}, {640, 480}, {333, 517}, {1921, 901}, {61, 97}};
    for (const auto& c : charts)
        for (QSize area : areas) {
            const QImage view = WholeView(c.chart, area);
            const QImage expected = WholeViewDrawnWhole(c.chart, area);
            ASSERT_EQ(view.size(), expected.size());
            EXPECT_EQ(FirstDifference(view, expected), "")
                << c.name << " chart in " << area.width() << " x " << area.height();
        }
}

// The views keep their last picture for a drawing that has not changed: a
// change between two paints must show, and a change that leaves the drawing
// as it was must leave the picture too. Each step is painted twice over,
// once after the other view, so that a kept picture of either is met.
TEST(WholeView, ShowsEveryChangeBetweenPaints) {
    bench::FullChart full;
    CFlowObjectManager& chart = full.chart;
    const ObjectId first = full.symbols[11];
    const ObjectId second = full.symbols[57];
    const QSize area(1024, 724);
    const ChartChange steps[] = {
        {"as it was", [] {}},
        {"a symbol moved a cell", [&] { chart.MoveObjectsBy({first}, GRID_CELL, 0); }},
        {"moved back", [&] { chart.MoveObjectsBy({first}, -GRID_CELL, 0); }},
        {"selected", [&] { chart.Select(second, true, 0, 0); }},
        {"another moved down", [&] { chart.MoveObjectsBy({second}, 0, GRID_CELL); }},
        {"a symbol deleted", [&] { chart.Select(second, true, 0, 0), chart.DeleteSelection(); }},
    };
    for (const auto& step : steps) {
        step.change();
        const QImage expected = WholeViewDrawnWhole(chart, area);
        EXPECT_EQ(FirstDifference(WholeView(chart, area), expected), "") << step.name;
        EXPECT_EQ(FirstDifference(WholeView(chart, area), expected), "") << step.name << ", again";
        EXPECT_EQ(FirstDifference(WholeView(chart, QSize(640, 480)),
                                  WholeViewDrawnWhole(chart, QSize(640, 480))),
                  "")
            << step.name << ", smaller";
    }
}

// The views paint again only the rows where the chart's drawing changed: a
// series of changes painted at one size, each against the view made whole.
TEST(WholeView, RepaintedAtOneSizeShowsEveryChange) {
    bench::FullChart full;
    CFlowObjectManager& chart = full.chart;
    const ObjectId start = full.symbols[0];
    const ObjectId sensor = full.symbols[11];
    const ObjectId operation = full.symbols[57];
    const QSize area(1024, 724);
    const ChartChange steps[] = {
        {"as it was", [] {}},
        {"a sensor moved a cell", [&] { chart.MoveObjectsBy({sensor}, GRID_CELL, 0); }},
        {"the start moved down across bands",
         [&] { chart.MoveObjectsBy({start}, 0, 5 * GRID_CELL); }},
        {"an operation moved up", [&] { chart.MoveObjectsBy({operation}, 0, -GRID_CELL); }},
        {"selected, which the whole view does not show",
         [&] { chart.Select(operation, true, 0, 0); }},
        {"the operation deleted", [&] { chart.DeleteSelection(); }},
        {"the start moved back", [&] { chart.MoveObjectsBy({start}, 0, -5 * GRID_CELL); }},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(FirstDifference(WholeView(chart, area), WholeViewDrawnWhole(chart, area)), "")
            << step.name;
    }
}

// Outside the areas where two drawings of the chart are said to differ,
// their pixels are the same, whatever was changed between them: every kind
// of symbol moved, selected, deleted. The areas of a move are a small part
// of the sheet.
TEST(RecordedDrawing, ChangedAreasHoldEveryChangedPixel) {
    bench::FullChart full;
    CFlowObjectManager& chart = full.chart;
    const auto played = [](const render::RecordedDrawing& drawing) {
        QImage image(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        render::QtCanvas canvas(painter);
        drawing.Replay(canvas);
        return image;
    };
    const struct {
        const char* name;
        std::function<void()> change;
        bool small;
    } changes[] = {
        {"the start moved", [&] { chart.MoveObjectsBy({full.symbols[0]}, GRID_CELL, GRID_CELL); },
         true},
        {"the end moved", [&] { chart.MoveObjectsBy({full.symbols[1]}, -GRID_CELL, 0); }, true},
        {"a sensor moved", [&] { chart.MoveObjectsBy({full.symbols[30]}, 0, 2 * GRID_CELL); },
         true},
        {"an operation moved", [&] { chart.MoveObjectsBy({full.symbols[77]}, GRID_CELL, 0); },
         true},
        {"an operation selected", [&] { chart.Select(full.symbols[64], true, 0, 0); }, true},
        {"it deleted", [&] { chart.DeleteSelection(); }, false},
    };
    for (const auto& change : changes) {
        render::RecordedDrawing before;
        chart.Draw(before, true, false, false);
        change.change();
        render::RecordedDrawing after;
        chart.Draw(after, true, false, false);
        const QImage was = played(before);
        const QImage now = played(after);
        QImage inside(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_Grayscale8);
        inside.fill(0);
        {
            QPainter painter(&inside);
            for (const Rect& r : after.ChangedAreas(before))
                painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::white);
        }
        qint64 changed = 0;
        int differing = 0;
        for (int y = 0; y < SHEET_IMAGE_HEIGHT; ++y)
            for (int x = 0; x < SHEET_IMAGE_WIDTH; ++x) {
                const bool mayDiffer = qGray(inside.pixel(x, y)) != 0;
                changed += mayDiffer;
                if (was.pixel(x, y) != now.pixel(x, y)) {
                    ++differing;
                    ASSERT_TRUE(mayDiffer) << change.name << ": (" << x << ", " << y << ")";
                }
            }
        EXPECT_GT(differing, 0) << change.name;
        if (change.small) {
            EXPECT_LT(changed, static_cast<qint64>(SHEET_IMAGE_WIDTH) * SHEET_IMAGE_HEIGHT / 10)
                << change.name;
        }
    }
}

// Every pen width the canvas may be given, on every kind of call that draws
// with the pen: each shape is moved a few pixels between two drawings, and
// every pixel that differs lies in the changed areas.
TEST(RecordedDrawing, ChangedAreasHoldWidePensOfEveryWidth) {
    const auto played = [](const render::RecordedDrawing& drawing) {
        QImage image(160, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        render::QtCanvas canvas(painter);
        drawing.Replay(canvas);
        return image;
    };
    using Shape = std::function<void(ICanvas&, Point)>;
    const struct {
        const char* name;
        Shape draw;
    } shapes[] = {
        {"a level line",
         [](ICanvas& c, Point o) {
             c.MoveTo(o), c.LineTo({o.x + 50, o.y});
         }},
        {"an upright line",
         [](ICanvas& c, Point o) {
             c.MoveTo(o), c.LineTo({o.x, o.y + 50});
         }},
        {"a slanted line",
         [](ICanvas& c, Point o) {
             c.MoveTo(o), c.LineTo({o.x + 37, o.y + 23});
         }},
        {"a line with a corner",
         [](ICanvas& c, Point o) {
             c.MoveTo(o), c.LineTo({o.x, o.y + 30}), c.LineTo({o.x + 40, o.y + 30});
         }},
        {"an outline",
         [](ICanvas& c, Point o) {
             c.Rectangle({o.x, o.y, o.x + 41, o.y + 27});
         }},
        {"an arc",
         [](ICanvas& c, Point o) {
             c.ArcTo({o.x, o.y, o.x + 40, o.y + 40}, {o.x + 40, o.y + 20}, {o.x + 20, o.y});
         }},
        {"a polygon",
         [](ICanvas& c, Point o) {
             c.Polygon(
                 {{o.x, o.y + 20}, {o.x + 25, o.y}, {o.x + 50, o.y + 20}, {o.x + 25, o.y + 40}});
         }},
    };
    for (const auto& shape : shapes)
        for (int width = 1; width <= 9; ++width)
            for (const bool filled : {false, true}) {
                const auto draw = [&](Point at) {
                    render::RecordedDrawing drawing;
                    drawing.SetPen({width, colors::Black, PenStyle::Solid});
                    drawing.SetBrush({filled, colors::Black});
                    // Something that stays, so that the move is found among
                    // calls both drawings share.
                    drawing.Rectangle({120, 120, 150, 150});
                    shape.draw(drawing, at);
                    return drawing;
                };
                const render::RecordedDrawing before = draw({40, 40});
                const render::RecordedDrawing after = draw({43, 42});
                const QImage was = played(before);
                const QImage now = played(after);
                const std::vector<Rect> areas = after.ChangedAreas(before);
                int differing = 0;
                for (int y = 0; y < was.height(); ++y)
                    for (int x = 0; x < was.width(); ++x) {
                        if (was.pixel(x, y) == now.pixel(x, y))
                            continue;
                        ++differing;
                        const bool inside =
                            std::any_of(areas.begin(), areas.end(),
                                        [&](const Rect& r) { return r.Contains(x, y); });
                        ASSERT_TRUE(inside)
                            << shape.name << ", width " << width << (filled ? ", filled" : "")
                            << ": (" << x << ", " << y << ")";
                    }
                EXPECT_GT(differing, 0) << shape.name << ", width " << width;
            }
}

TEST(NormalView, ShowsEveryChangeBetweenPaints) {
    // The sheet's picture is the normal view at scroll position 0 (pinned
    // with vok-cli's pictures); every view is a part of it.
    bench::FullChart full;
    CFlowObjectManager& chart = full.chart;
    const ObjectId symbol = full.symbols[23];
    render::NormalViewState state;
    QSize size(1024, 724);
    const ChartChange steps[] = {
        {"as it was", [] {}},
        {"a symbol moved a cell", [&] { chart.MoveObjectsBy({symbol}, GRID_CELL, 0); }},
        {"selected", [&] { chart.Select(symbol, true, 0, 0); }},
        {"scrolled", [&] { state.firstColumn = 3, state.firstRow = 5; }},
        {"smaller", [&] { size = QSize(700, 500); }},
        {"deselected", [&] { chart.ClearSelection(); }},
        {"moved back", [&] { chart.MoveObjectsBy({symbol}, -GRID_CELL, 0); }},
    };
    for (const auto& step : steps) {
        step.change();
        QImage sheet(SHEET_IMAGE_WIDTH, SHEET_IMAGE_HEIGHT, QImage::Format_RGB32);
        {
            QPainter painter(&sheet);
            render::PaintSheet(painter, chart);
        }
        const QImage expected = sheet.copy(
            QRect(QPoint(state.firstColumn * GRID_CELL, state.firstRow * GRID_CELL), size));
        for (const char* time : {"", ", again"}) {
            QImage view(size, QImage::Format_RGB32);
            {
                QPainter painter(&view);
                render::PaintNormalView(painter, view.rect(), chart, state);
            }
            EXPECT_EQ(FirstDifference(view, expected), "") << step.name << time;
        }
    }
}

TEST(WholeView, SmallChartsAreDrawnAtFullSizeWithoutHighlightsOrMarks) {
    Engine e;
    const ObjectId start = e.chart.CreateSymbol(KIND_START, 48, 48); // selected, free connector
    ASSERT_EQ(e.chart.IsSelected(start), 1);
    const QImage view = WholeView(e.chart, {400, 300});
    EXPECT_EQ(At(view, 48 + 48, 48 + 1), kBlack) << "one pixel per unit, nothing highlighted";
    // No grid, no connector mark under the symbol.
    EXPECT_EQ(At(view, 48 + 48, 48 + 48 + 4), kWhite);
    EXPECT_EQ(At(view, 48, 48), kWhite);
    EXPECT_EQ(Drawn(view).bottom(), 48 + 48);
    EXPECT_EQ(At(view, 399, 299), kWhite) << "the whole area is white";
}

TEST(WholeView, LargeChartsShrinkToFitKeepingTheirAspect) {
    Engine e;
    TallChart(e);
    const Rect extent = e.chart.GetExtent();
    ASSERT_EQ(extent, (Rect{0, 0, 696, 2040}));
    const QSize area(1024, 768);
    const QImage view = WholeView(e.chart, area);
    // divisor = max(2041 / 744, 697 / 1000): the height decides.
    const double divisor = 2041.0 / (768 - 24);
    const QRect drawn = Drawn(view);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_LE(drawn.bottom(), static_cast<int>(2041 / divisor) - 1);
    EXPECT_GE(drawn.bottom(), static_cast<int>(2040 / divisor) - 3);
    EXPECT_LE(drawn.right(), static_cast<int>(697 / divisor) - 1);
    EXPECT_GE(drawn.right(), static_cast<int>(696 / divisor) - 3);
    EXPECT_GE(drawn.top(), static_cast<int>(24 / divisor) - 1);
    // Smooth scaling blends the thin outlines into grey.
    bool grey = false;
    for (int y = drawn.top(); y <= drawn.bottom() && !grey; ++y)
        for (int x = drawn.left(); x <= drawn.right() && !grey; ++x) {
            const QRgb p = At(view, x, y);
            grey = p != kWhite && p != kBlack && qRed(p) == qGreen(p);
        }
    EXPECT_TRUE(grey);
}

TEST(WholeView, IsTheSmoothShrinkOfTheChartAtFullSize) {
    Engine e;
    TallChart(e);
    const Rect extent = e.chart.GetExtent();
    QImage full(extent.right + 1, extent.bottom + 1, QImage::Format_RGB32);
    full.fill(Qt::white);
    {
        QPainter painter(&full);
        render::PaintPlainChart(painter, e.chart, QPoint(0, 0));
    }
    const double divisor = (extent.bottom + 1) / (768.0 - 24);
    const QSize scaled(static_cast<int>(full.width() / divisor),
                       static_cast<int>(full.height() / divisor));
    const QImage expected = full.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage view = WholeView(e.chart, {1024, 768});
    int largest = 0;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            for (int shift : {0, 8, 16})
                largest = std::max(
                    largest, std::abs(static_cast<int>((view.pixel(x, y) >> shift) & 0xFF) -
                                      static_cast<int>((expected.pixel(x, y) >> shift) & 0xFF)));
    EXPECT_LE(largest, 3);
    EXPECT_EQ(At(view, scaled.width(), 0), kWhite) << "white beside the picture";
    EXPECT_EQ(At(view, 0, scaled.height()), kWhite) << "and below it";
}

TEST(WholeView, ALineBeingDrawnKeepsItsBlue) {
    Engine e;
    TallChart(e);
    const ObjectId start = e.chart.HitBody(30, 30).id;
    ASSERT_NE(start, 0);
    e.chart.BeginLine(CONNECTOR_NEXT, start, 72, 72);
    e.chart.TrackLine(600, 1000); // the floating end, drawn blue
    const QImage view = WholeView(e.chart, {1024, 768});
    bool blue = false;
    for (int y = 0; y < 768 && !blue; ++y)
        for (int x = 0; x < 1024 && !blue; ++x) {
            const QRgb p = At(view, x, y);
            blue = qBlue(p) > qRed(p) + 60;
        }
    EXPECT_TRUE(blue);
}

TEST(WholeView, AreasWithoutRoomForTheChartStayWhite) {
    Engine e;
    TallChart(e);
    for (QSize size : {QSize(24, 300), QSize(300, 20), QSize(25, 25)}) {
        const QImage view = WholeView(e.chart, size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_NE(At(view, x, y), qRgb(255, 0, 0)) << "the area is painted";
    }
}

TEST(WholePicture, ExtentWithOneCellAround) {
    Engine e;
    TallChart(e);
    EXPECT_EQ(render::WholePictureRect(e.chart), QRect(QPoint(-24, -24), QPoint(719, 2063)));
    Engine empty;
    EXPECT_EQ(render::WholePictureRect(empty.chart).size(), QSize(48, 48));

    const QRect rect = render::WholePictureRect(e.chart);
    QImage picture(rect.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        render::PaintPlainChart(painter, e.chart, rect.topLeft());
    }
    // The start's top edge at sheet (72, 25), moved by the margin.
    EXPECT_EQ(At(picture, 72 + 24, 25 + 24), kBlack);
    const QRect drawn = Drawn(picture);
    EXPECT_GE(drawn.left(), 24 + 24 - 1);
    EXPECT_LE(drawn.right(), 696 + 24 + 1);
    EXPECT_LE(drawn.bottom(), 2040 + 24 + 1);
}
