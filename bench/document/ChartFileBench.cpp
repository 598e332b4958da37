// Opening and saving a full chart (100 symbols, 150 lines of 9 bend points
// each), next to expat's bare parse of the same bytes.
//
//   bash scripts/bench.sh
//   build/bench/bench/vok_bench_document --benchmark_repetitions=20
//   --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// The target is a ratio: opening the chart, that is the conforming parse,
// the records and the chart built (BM_ReadChartData), over expat parsing
// the same bytes with no handler set (BM_ExpatBareParse), below 1.5. Take
// each from a process of its own, e.g. with
// --benchmark_filter='^BM_ReadChartData$': run together, the bare parse's
// figure moves with the memory that the benchmarks before it left behind.
// BM_GatherStoredChart is the parse with the records gathered and no chart
// built; BM_ParseWithIdleContent hands every element to a content that
// does nothing; BM_ReadChartFile adds reading the file; BM_CheckWellFormed
// is the parse alone with the entity refusals.
//
// Files for reading go to /dev/shm when it exists, so that those figures show
// the program and not the disk. The two *OnDisk benchmarks write to a real
// file system instead (the current folder, or VOK_BENCH_DISK): there every
// save flushes the file and its folder to the disk, and that cost is the
// disk's, so it is kept apart from the ratios.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <expat.h>

#include "BenchFolders.h"
#include "document/AtomicFile.h"
#include "document/ChartFile.h"
#include "document/StoredChart.h"
#include "document/XMLParser.h"
#include "engine/FullChart.h"
#include "model/NameTables.h"
#include "model/Prompts.h"

namespace {

using namespace vok;

const REPORT_HEADER kReport{"学校", "5", "2", "17", "名前", "題名", "説明"};

// Minor page faults of the process so far: memory that the C library gave
// back to the system and took again costs one for every page touched.
long PageFaults() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Chart {
    SilentPrompts prompts;
    StandaloneChart world;
    CFlowObjectManager& chart = world.chart;
};

using bench::DiskBase;
using bench::Folder;
using bench::IsMemoryBacked;
using bench::MemoryBase;

struct Files {
    std::string memory = Folder(MemoryBase(), "memory");
    std::string disk = Folder(DiskBase(), "disk");
    std::string chart = memory + "/full.xml";
    std::string bytes;
    Files() {
        std::filesystem::create_directories(memory);
        std::filesystem::create_directories(disk);
        Chart c;
        bench::BuildFullChart(c.chart, MAX_BEND_POINTS);
        if (!WriteChartFile(c.chart, chart, kReport))
            std::abort();
        std::ifstream in(chart, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    ~Files() {
        std::filesystem::remove_all(memory);
        std::filesystem::remove_all(disk);
    }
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
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.world.Empty();
        const long before = PageFaults();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadChartFile(c.chart, f.chart, report));
        state.PauseTiming();
        faults += PageFaults() - before;
        objects = c.chart.ObjectCount();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
    if (objects != 250)
        state.SkipWithError("the full chart did not read back whole");
}
BENCHMARK(BM_ReadChartFile)->Unit(benchmark::kMicrosecond);

// Opening the same bytes from memory: the check, the records and the chart.
// Only emptying the chart is left out of the time; the chart of the last
// opening is checked after the loop, so that stopping the clock once more
// does not weigh on every opening.
void BM_ReadChartData(benchmark::State& state) {
    const Files& f = TheFiles();
    Chart c;
    REPORT_HEADER report;
    for (auto _ : state) {
        state.PauseTiming();
        c.world.Empty();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadChartData(c.chart, f.bytes, report));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
    if (c.chart.ObjectCount() != 250)
        state.SkipWithError("the full chart did not read back whole");
}
BENCHMARK(BM_ReadChartData)->Unit(benchmark::kMicrosecond);

// expat over the same bytes with no handler set: the floor of any
// conforming reading.
void BM_ExpatBareParse(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        benchmark::DoNotOptimize(
            XML_Parse(parser, f.bytes.data(), static_cast<int>(f.bytes.size()), XML_TRUE));
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ExpatBareParse)->Unit(benchmark::kMicrosecond);

// The parse with the records gathered, and no chart built.
void BM_GatherStoredChart(benchmark::State& state) {
    const Files& f = TheFiles();
    NameTables names;
    for (auto _ : state) {
        StoredChart stored;
        StoredChartContent content(names, stored);
        benchmark::DoNotOptimize(ParseXml(f.bytes, &content));
    }
}
BENCHMARK(BM_GatherStoredChart)->Unit(benchmark::kMicrosecond);

// The parse with every element's start and end handed to a content that
// does nothing with them and wants no text: the least any reading built on
// those events costs.
class IdleContent final : public IXmlContent {
public:
    IdleContent() { WantText(false); }
    void StartElement(const char*, const XmlAttributes&) override {}
    void EndElement() override {}
    void Text(std::string_view) override {}
};

void BM_ParseWithIdleContent(benchmark::State& state) {
    const Files& f = TheFiles();
    IdleContent content;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseXml(f.bytes, &content));
}
BENCHMARK(BM_ParseWithIdleContent)->Unit(benchmark::kMicrosecond);

void BM_CheckWellFormed(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckWellFormed(f.bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CheckWellFormed)->Unit(benchmark::kMicrosecond);

// Building the document and serialising it.
void BM_ChartDocumentText(benchmark::State& state) {
    const Files& f = TheFiles();
    Chart c;
    REPORT_HEADER report;
    ReadChartFile(c.chart, f.chart, report);
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartDocumentText(c.chart, report));
}
BENCHMARK(BM_ChartDocumentText)->Unit(benchmark::kMicrosecond);

// The atomic replacement alone on a real disk: an unnamed temporary file,
// the bytes, fsync, a name, rename over the old file, fsync of the folder.
void BM_AtomicWriteOnDisk(benchmark::State& state) {
    const Files& f = TheFiles();
    if (IsMemoryBacked(f.disk)) {
        state.SkipWithError(
            "the folder is memory-backed; set VOK_BENCH_DISK to a folder on a disk");
        return;
    }
    const std::string path = f.disk + "/saved.xml";
    for (auto _ : state)
        if (WriteFileAtomically(path, f.bytes) != 0)
            state.SkipWithError("the file could not be written");
}
BENCHMARK(BM_AtomicWriteOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a pupil's save costs end to end: the document and the atomic write.
void BM_WriteChartFileOnDisk(benchmark::State& state) {
    const Files& f = TheFiles();
    if (IsMemoryBacked(f.disk)) {
        state.SkipWithError(
            "the folder is memory-backed; set VOK_BENCH_DISK to a folder on a disk");
        return;
    }
    Chart c;
    REPORT_HEADER report;
    ReadChartFile(c.chart, f.chart, report);
    const std::string path = f.disk + "/saved.xml";
    for (auto _ : state)
        if (!WriteChartFile(c.chart, path, report))
            state.SkipWithError("the file could not be written");
}
BENCHMARK(BM_WriteChartFileOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
