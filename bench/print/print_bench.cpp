// The printed report of a full chart with a long comment: the page laid out
// and drawn into a PDF in memory, as vok-cli print and the editor's print to
// a file make it.
//
// --write-full-chart PATH saves that chart with its report header as a
// chart file instead, for timing vok-cli print on it as a whole process:
//   /usr/bin/time -v vok-cli print PATH -o report.pdf

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <cstring>
#include <iostream>
#include <string>

#include "document/ChartFile.h"
#include "engine/FullChart.h"
#include "render/ReportPrint.h"

namespace {

using vok::bench::FullChart;

vok::REPORT_HEADER FullReport() {
    vok::REPORT_HEADER r;
    r.school = "テヌカ市立第一小学校";
    r.grade = "6";
    r.klass = "3";
    r.number = "28";
    r.name = "山田太郎";
    r.title = "センサーで迷路をぬける";
    for (int i = 1; i <= 30; ++i)
        r.comment += "右のセンサーが反応したら左に曲がり、左のセンサーなら右に曲がる。\n";
    return r;
}

void BM_PrintFullChartToPdf(benchmark::State& state) {
    FullChart full;
    const vok::REPORT_HEADER report = FullReport();
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = vok::render::PrintReportToPdf(
            a4, 1200, QStringLiteral("bench"),
            vok::render::ReportPageContent{report, "2024年01月05日", full.chart});
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintFullChartToPdf)->Unit(benchmark::kMillisecond);

int WriteFullChart(const char* path) {
    FullChart full;
    if (!vok::WriteChartFile(full.chart, path, FullReport())) {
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
