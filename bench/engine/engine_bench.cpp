#include <benchmark/benchmark.h>

#include "codegen/TNKProgramManager.h"
#include "engine/FullChart.h"

using namespace vok;
using vok::bench::FullChart;

static void BM_ValidateLinesAndUpdateJoined(benchmark::State& state) {
    FullChart f;
    if (f.chart.ObjectCount() != 250)
        state.SkipWithError("full chart not built");
    for (auto _ : state) {
        auto deleted = f.chart.ValidateLines();
        f.chart.UpdateJoined();
        benchmark::DoNotOptimize(deleted);
    }
}
BENCHMARK(BM_ValidateLinesAndUpdateJoined);

static void BM_HitBody(benchmark::State& state) {
    FullChart f;
    // A point on the first symbol: the hit test walks past everything after it.
    const Rect b = f.chart.FindObject(f.symbols[0])->Bounds();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.chart.HitBody(b.left + 30, b.top + 30));
}
BENCHMARK(BM_HitBody);

static void BM_HitConnectors(benchmark::State& state) {
    FullChart f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.chart.HitConnectors(5, 5)); // misses everything
}
BENCHMARK(BM_HitConnectors);

static void BM_MoveSelectionToEverything(benchmark::State& state) {
    FullChart f;
    f.chart.SelectAll();
    f.chart.Select(f.symbols[0], false, 10, 34);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 2;
        f.chart.MoveSelectionTo(10 + 24 * step, 34);
    }
}
BENCHMARK(BM_MoveSelectionToEverything);

static void BM_BuildImage(benchmark::State& state) {
    FullChart f;
    TNKProgramManager manager;
    for (auto _ : state) {
        manager.BuildImage(f.chart);
        benchmark::DoNotOptimize(manager.Slot(1));
    }
}
BENCHMARK(BM_BuildImage);

// What a small `vok-cli compile` does to the engine: fresh process-wide
// objects, a three-symbol chart and its image. Tables sized for every
// possible id would be filled here each time.
static void BM_SmallChartFromScratch(benchmark::State& state) {
    for (auto _ : state) {
        StandaloneChart world;
        CFlowObjectManager& chart = world.chart;
        const ObjectId start = chart.CreateSymbol(KIND_START, 96, 0);
        const ObjectId fwd = chart.CreateSymbol(KIND_FWD, 96, 96);
        const ObjectId end = chart.CreateSymbol(KIND_END, 96, 192);
        chart.BeginLine(CONNECTOR_NEXT, start, 144, 48);
        chart.FinishLine(fwd, 144, 96);
        chart.BeginLine(CONNECTOR_NEXT, fwd, 144, 144);
        chart.FinishLine(end, 144, 192);
        benchmark::DoNotOptimize(BuildProgramImage(chart));
    }
}
BENCHMARK(BM_SmallChartFromScratch);
