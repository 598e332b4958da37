// Repaint of the work area with a full chart: the visible part in normal
// view and the whole sheet shrunk into the same window (whole view).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <iostream>

#include "document/ChartFile.h"
#include "engine/FullChart.h"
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

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-full-chart") == 0)
        return WriteFullChart(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
