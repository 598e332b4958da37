// The chart checks of a full chart, as they run before every transfer: well
// under a millisecond, so that nobody waits for them.

#include <benchmark/benchmark.h>

#include <random>

#include "check/ChartCheck.h"
#include "engine/FullChart.h"

using namespace vok;
using vok::bench::FullChart;

static void BM_CheckFullChart(benchmark::State& state) {
    FullChart f;
    if (f.chart.ObjectCount() != 250)
        state.SkipWithError("full chart not built");
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<check::Finding> found = check::CheckChart(f.chart);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckFullChart)->Unit(benchmark::kMicrosecond);

// A hundred symbols with all ten loops, nested and in a row, every loop end
// leading on at random: the loops' bodies are followed from many places.
static void BM_CheckFullChartOfLoops(benchmark::State& state) {
    StandaloneChart world;
    CFlowObjectManager& chart = world.chart;
    std::mt19937 rng(4711);
    std::vector<ObjectId> symbols;
    for (int i = 0; i < 100; ++i) {
        const int kind = i == 0 ? KIND_START
                         : i == 1 ? KIND_END
                         : i < 12 ? KIND_LOOPBEGIN
                         : i < 22 ? KIND_LOOPEND
                         : i < 50 ? KIND_SENSOR
                                  : KIND_FWD + (i % 9);
        symbols.push_back(chart.CreateSymbol(kind, (i % 10) * 192, (i / 10) * 240 + 24));
    }
    bench::LinkAtRandom(chart, symbols, rng, 0);
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<check::Finding> found = check::CheckChart(chart);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckFullChartOfLoops)->Unit(benchmark::kMicrosecond);
