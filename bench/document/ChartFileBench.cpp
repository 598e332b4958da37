// Opening and saving a full chart (100 symbols, 150 lines of 9 bend points
// each), next to what pugixml alone takes to parse and write the same file.
//
//   bash scripts/bench.sh
//   build/bench/bench/vok_bench_document --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// Files go to /dev/shm when it exists, so that the figures show the program
// and not the disk (a save syncs its file to the disk, which on a real disk
// costs whatever the disk takes).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <pugixml.hpp>

#include "document/ChartFile.h"
#include "document/MessageArea.h"
#include "engine/FullChart.h"
#include "model/Prompts.h"

namespace {

using namespace vok;

struct Chart {
    SilentPrompts prompts;
    CMessageArea log;
    StandaloneChart world;
    CFlowObjectManager& chart = world.chart;
};

std::string Folder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (base / ("vok-bench-" + std::to_string(getpid()))).string();
}

struct Files {
    std::string folder = Folder();
    std::string chart = folder + "/full.xml";
    std::string saved = folder + "/saved.xml";
    std::string pugi = folder + "/pugi.xml";
    Files() {
        std::filesystem::create_directories(folder);
        Chart c;
        bench::BuildFullChart(c.chart, MAX_BEND_POINTS);
        if (!WriteChartFile(c.chart, chart, {"学校", "5", "2", "17", "名前", "題名", "説明"}, c.prompts))
            std::abort();
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

const Files& TheFiles() {
    static Files files;
    return files;
}

void BM_ReadChartFile(benchmark::State& state) {
    const Files& f = TheFiles();
    Chart c;
    REPORT_HEADER report;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.world.Empty();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadChartFile(c.chart, f.chart, report, c.prompts, c.log));
        objects = c.chart.ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
    if (objects != 250)
        state.SkipWithError("the full chart did not read back whole");
}
BENCHMARK(BM_ReadChartFile)->Unit(benchmark::kMicrosecond);

void BM_PugixmlLoadFile(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(f.chart.c_str()));
    }
}
BENCHMARK(BM_PugixmlLoadFile)->Unit(benchmark::kMicrosecond);

void BM_WriteChartFile(benchmark::State& state) {
    const Files& f = TheFiles();
    Chart c;
    REPORT_HEADER report;
    ReadChartFile(c.chart, f.chart, report, c.prompts, c.log);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteChartFile(c.chart, f.saved, report, c.prompts));
}
BENCHMARK(BM_WriteChartFile)->Unit(benchmark::kMicrosecond);

void BM_PugixmlSaveFile(benchmark::State& state) {
    const Files& f = TheFiles();
    pugi::xml_document doc;
    doc.load_file(f.chart.c_str(), pugi::parse_default | pugi::parse_declaration);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.save_file(f.pugi.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8));
}
BENCHMARK(BM_PugixmlSaveFile)->Unit(benchmark::kMicrosecond);

// The same two without the file system: building the document and
// serialising it, against serialising a parsed copy.
void BM_ChartDocumentText(benchmark::State& state) {
    const Files& f = TheFiles();
    Chart c;
    REPORT_HEADER report;
    ReadChartFile(c.chart, f.chart, report, c.prompts, c.log);
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartDocumentText(c.chart, report, c.prompts));
}
BENCHMARK(BM_ChartDocumentText)->Unit(benchmark::kMicrosecond);

void BM_PugixmlSaveToString(benchmark::State& state) {
    const Files& f = TheFiles();
    pugi::xml_document doc;
    doc.load_file(f.chart.c_str(), pugi::parse_default | pugi::parse_declaration);
    struct Sink : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    };
    for (auto _ : state) {
        Sink sink;
        doc.save(sink, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(sink.text);
    }
}
BENCHMARK(BM_PugixmlSaveToString)->Unit(benchmark::kMicrosecond);

} // namespace
