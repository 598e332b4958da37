// What a recovery copy of a full chart (100 symbols, 150 lines of 9 bend
// points each) costs, split the way the editor splits it:
//
//   cmake --build build/bench --target vok_bench_document
//   build/bench/bench/vok_bench_document --benchmark_filter=Recovery
//   --benchmark_repetitions=20 --benchmark_report_aggregates_only=true
//
// BM_RecoveryTick is all the user-interface thread does every 30 seconds
// when something changed: the report header read, the chart document made
// under the chart's lock, and the snapshot handed to the writer's thread.
// BM_RecoverySnapshotUnderLock is the part of it that holds the chart's
// lock. BM_RecoveryCopyWrite is the writer thread's part, the atomic write
// with its flush: in memory (/dev/shm) and, for the *OnDisk one, on a real
// file system (the current folder, or VOK_BENCH_DISK), where the flush is
// the disk's cost and never the pupil's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchFolders.h"
#include "document/ChartFile.h"
#include "document/EditorContext.h"
#include "document/RecoveryKeeper.h"
#include "document/RecoveryStore.h"
#include "engine/FullChart.h"
#include "model/NameTables.h"
#include "model/Prompts.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace {

using namespace vok;

const REPORT_HEADER kReport{"学校", "5", "2", "17", "名前", "題名", "説明"};

std::string BenchFolder(const char* what, bool onDisk) {
    return bench::Folder(onDisk ? bench::DiskBase() : bench::MemoryBase(),
                         std::string("recovery-") + what);
}

using bench::IsMemoryBacked;

// An editor with a full chart that has unsaved changes.
struct Editor {
    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    SilentPrompts prompts;
    CEditorContext context{ChartServices{ids, addresses, names}, prompts};
    Editor() {
        bench::BuildFullChart(context.Chart(), MAX_BEND_POINTS);
        context.ReportEdited();
    }
};

void BM_RecoveryTick(benchmark::State& state) {
    Editor editor;
    const std::string folder = BenchFolder("tick", false);
    {
        RecoveryStore store(folder);
        if (store.Open() != 0) {
            state.SkipWithError("the folder could not be made");
            return;
        }
        RecoveryKeeper keeper(editor.context, store, [] { return kReport; });
        std::int64_t now = 0;
        for (auto _ : state) {
            state.PauseTiming();
            editor.context.ReportEdited(); // something new to copy
            state.ResumeTiming();
            if (!keeper.Tick(++now))
                state.SkipWithError("no copy was asked for");
        }
        keeper.Finish();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryTick)->Unit(benchmark::kMicrosecond);

void BM_RecoverySnapshotUnderLock(benchmark::State& state) {
    Editor editor;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartDocumentText(editor.context.Chart(), kReport));
}
BENCHMARK(BM_RecoverySnapshotUnderLock)->Unit(benchmark::kMicrosecond);

void RecoveryCopyWrite(benchmark::State& state, bool onDisk) {
    Editor editor;
    const std::string text = ChartDocumentText(editor.context.Chart(), kReport);
    const std::string folder = BenchFolder(onDisk ? "disk" : "memory", onDisk);
    {
        RecoveryStore store(folder);
        if (store.Open() != 0) {
            state.SkipWithError("the folder could not be made");
            return;
        }
        if (onDisk && IsMemoryBacked(folder)) {
            state.SkipWithError(
                "the folder is memory-backed; set VOK_BENCH_DISK to a folder on a disk");
        } else {
            for (auto _ : state)
                if (store.Write(text, "/home/pupil/chart.xml", 1) != 0)
                    state.SkipWithError("the copy could not be written");
        }
        store.RemoveOwn();
    }
    std::filesystem::remove_all(folder);
    state.counters["bytes"] = static_cast<double>(text.size());
}
void BM_RecoveryCopyWrite(benchmark::State& state) {
    RecoveryCopyWrite(state, false);
}
void BM_RecoveryCopyWriteOnDisk(benchmark::State& state) {
    RecoveryCopyWrite(state, true);
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RecoveryCopyWriteOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
