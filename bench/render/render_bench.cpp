// Repaint of the work area with a full chart: the visible part in normal
// view and the whole sheet shrunk into the same window (whole view).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "document/ChartFile.h"
#include "engine/FullChart.h"
#include "model/Canvas.h"
#include "model/SymbolDrawing.h"
#include "render/ChartPicture.h"
#include "render/ChartView.h"

namespace {

using vok::bench::FullChart;

// A work area of 1024 x 768 pixels, painted as the window paints it.
void BM_NormalViewVisiblePart(benchmark::State& state) {
    FullChart full;
    QImage target(1024, 768, QImage::Format_RGB32);
    vok::render::NormalViewState view;
    view.firstColumn = static_cast<int>(state.range(0));
    view.firstRow = static_cast<int>(state.range(1));
    for (auto _ : state) {
        QPainter painter(&target);
        vok::render::PaintNormalView(painter, target.rect(), full.chart, view);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_NormalViewVisiblePart)->Args({0, 0})->Args({40, 60})->Unit(benchmark::kMillisecond);

void BM_WholeView(benchmark::State& state) {
    FullChart full;
    QImage target(1024, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        vok::render::PaintWholeView(painter, target.rect(), full.chart);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_WholeView)->Unit(benchmark::kMillisecond);

// vok-cli render's pictures of a full chart, painted and written as PNG
// bytes: the whole sheet, and the chart alone cropped to it.
void BM_SheetPicturePng(benchmark::State& state) {
    FullChart full;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string png = vok::RenderChartPicture(full.chart, vok::PictureView::Sheet, vok::PictureFormat::Png);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SheetPicturePng)->Unit(benchmark::kMillisecond);

void BM_WholePicturePng(benchmark::State& state) {
    FullChart full;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string png = vok::RenderChartPicture(full.chart, vok::PictureView::Whole, vok::PictureFormat::Png);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WholePicturePng)->Unit(benchmark::kMillisecond);

// --write-full-chart PATH saves the full chart as a chart file, for timing
// vok-cli render on it as a whole process.
int WriteFullChart(const char* path) {
    FullChart full;
    vok::REPORT_HEADER report;
    if (!vok::WriteChartFile(full.chart, path, report)) {
        std::cerr << "could not write " << path << '\n';
        return 1;
    }
    return 0;
}

// The text of a Dia diagram: text of XML, escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The way a line is drawn, point by point: a canvas that keeps its pen's
// path and draws nothing.
class PathCanvas final : public vok::ICanvas {
public:
    std::vector<vok::Point> path;
    void Save() override {}
    void Restore() override {}
    void SetPen(const vok::Pen&) override {}
    void SetBrush(const vok::Brush&) override {}
    void MoveTo(vok::Point p) override { path = {p}; }
    void LineTo(vok::Point p) override { path.push_back(p); }
    void ArcTo(const vok::Rect&, vok::Point, vok::Point) override {}
    void Polygon(const std::vector<vok::Point>&) override {} // the arrowhead: Dia draws its own
    void Rectangle(const vok::Rect&) override {}
    void DrawText(const vok::Rect&, const std::string&, vok::FontKind, vok::HAlign, vok::VAlign,
                  vok::Color) override {}
};

// --write-dia-chart PATH saves a chart for Dia that is comparable to the
// full chart: the sheet as a frame, the same 100 symbols as Dia's flowchart
// shapes of the same size and place with the same labels, and the same 150
// lines with their bends and arrowheads. At Dia's 20 pixels a centimetre
// and 0.05 cm a sheet unit, its PNG export is as large as the sheet's
// picture. For timing vok-cli render against `dia --export=x.png PATH`.
int WriteDiaChart(const char* path) {
    FullChart full;
    constexpr double kCm = 0.05;
    std::string dia = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<dia:diagram xmlns:dia=\"http://www.lysator.liu.se/~alla/dia/\">\n"
                      "<dia:layer name=\"Background\" visible=\"true\" active=\"true\">\n";
    int id = 0;
    auto point = [&](double x, double y) {
        char text[64];
        std::snprintf(text, sizeof text, "<dia:point val=\"%.3f,%.3f\"/>", x * kCm, y * kCm);
        return std::string(text);
    };
    auto real = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "<dia:real val=\"%.3f\"/>", v);
        return std::string(text);
    };
    auto shape = [&](const char* type, const vok::Rect& r, const std::string& label) {
        dia += "<dia:object type=\"" + std::string(type) + "\" version=\"0\" id=\"O" + std::to_string(id++) + "\">\n";
        dia += "<dia:attribute name=\"obj_pos\">" + point(r.left, r.top) + "</dia:attribute>\n";
        dia += "<dia:attribute name=\"elem_corner\">" + point(r.left, r.top) + "</dia:attribute>\n";
        dia += "<dia:attribute name=\"elem_width\">" + real((r.right - r.left) * kCm) + "</dia:attribute>\n";
        dia += "<dia:attribute name=\"elem_height\">" + real((r.bottom - r.top) * kCm) + "</dia:attribute>\n";
        dia += "<dia:attribute name=\"show_background\"><dia:boolean val=\"false\"/></dia:attribute>\n";
        dia += "<dia:attribute name=\"text\"><dia:composite type=\"text\">"
               "<dia:attribute name=\"string\"><dia:string>#" + Escaped(label) + "#</dia:string></dia:attribute>"
               "<dia:attribute name=\"font\"><dia:font family=\"sans\" style=\"0\" name=\"Helvetica\"/></dia:attribute>"
               "<dia:attribute name=\"height\">" + real(0.6) + "</dia:attribute>"
               "<dia:attribute name=\"pos\">" + point((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0) + "</dia:attribute>"
               "<dia:attribute name=\"color\"><dia:color val=\"#000000\"/></dia:attribute>"
               "<dia:attribute name=\"alignment\"><dia:enum val=\"1\"/></dia:attribute>"
               "</dia:composite></dia:attribute>\n";
        dia += "</dia:object>\n";
    };
    shape("Flowchart - Box", vok::Rect{0, 0, vok::SHEET_WIDTH, vok::SHEET_HEIGHT}, "");
    for (const auto& object : full.chart.Objects()) {
        if (object->Deleted())
            continue;
        if (!object->IsLine()) {
            const int kind = object->Kind();
            const char* type = kind == vok::KIND_START || kind == vok::KIND_END ? "Flowchart - Terminal"
                               : kind == vok::KIND_SENSOR                     ? "Flowchart - Diamond"
                                                                              : "Flowchart - Box";
            shape(type, object->Bounds(), vok::SymbolLabel(*object));
            continue;
        }
        // The right-angled way the line takes through its bends.
        PathCanvas way;
        object->Draw(way, nullptr, false, false, false);
        dia += "<dia:object type=\"Standard - PolyLine\" version=\"0\" id=\"O" + std::to_string(id++) + "\">\n"
               "<dia:attribute name=\"poly_points\">";
        for (const vok::Point& p : way.path)
            dia += point(p.x, p.y);
        dia += "</dia:attribute>\n";
        dia += "<dia:attribute name=\"line_width\">" + real(3 * kCm) + "</dia:attribute>\n"
               "<dia:attribute name=\"end_arrow\"><dia:enum val=\"3\"/></dia:attribute>\n"
               "<dia:attribute name=\"end_arrow_length\">" + real(0.5) + "</dia:attribute>\n"
               "<dia:attribute name=\"end_arrow_width\">" + real(0.5) + "</dia:attribute>\n"
               "</dia:object>\n";
    }
    dia += "</dia:layer>\n</dia:diagram>\n";
    std::ofstream out(path, std::ios::binary);
    out << dia;
    if (!out) {
        std::cerr << "could not write " << path << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-full-chart") == 0)
        return WriteFullChart(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-dia-chart") == 0)
        return WriteDiaChart(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
