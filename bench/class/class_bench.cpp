// A class's 200 charts through vok-cli: one process for them all against one
// process for each, in one paired run. Each iteration runs both, one right
// after the other, so that both meet the machine in the same state; the
// benchmark's time is the one process's, and the counters give the cost per
// chart each way and their ratio.
//
//   vok_bench_class                      the paired runs (compile, check, print, render --whole)
//   vok_bench_class --write-class DIR    only writes the 200 charts into DIR, for timing by hand

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "class/ClassCharts.h"

// posix_spawn is handed this environment, so vok-cli sees the benchmark's own variables.
extern char** environ;

namespace {

// Both WriteClassCharts calls and Paired's size check use this count.
constexpr int kPupils = 200;

// Done, or for check: warnings found.
bool Succeeded(int status) {
    // Check's exit status 3, warnings found, counts as success, so a chart with warnings does not
    // stop the benchmark.
    return status == 0 || status == 3;
}

// Runs vok-cli with its output thrown away; its exit status.
int Run(const std::vector<std::string>& args) {
    // The program's path becomes argv[0], followed by the caller's arguments.
    std::vector<std::string> all{VOK_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // posix_spawn needs non-const char pointers; `all` owns the strings and outlives the spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors go to /dev/null, so writing them to a terminal does not count in the time.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // If the spawn fails, status stays -1. On Linux, WIFEXITED does not read that as a normal
    // exit, so the function returns -1.
    int status = -1;
    if (posix_spawn(&pid, VOK_CLI, &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Class {
    std::string dir;
    std::vector<std::string> charts;

    Class() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-class-bench-XXXXXX").string();
        // If no folder can be made, dir stays empty. The charts are then written against the root,
        // and the destructor removes nothing.
        if (::mkdtemp(pattern.data()))
            dir = pattern;
        charts = vok::bench::WriteClassCharts(dir, kPupils);
    }
    ~Class() {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
};

const Class& TheClass() {
    // Built once, the first time any benchmark needs it, and shared by all four; its destructor
    // deletes the folder when the program exits.
    static const Class c;
    return c;
}

void Paired(benchmark::State& state, const std::vector<std::string>& before, const std::vector<std::string>& after,
            const std::vector<std::string>& oneArgs, const char* extension) {
    const Class& c = TheClass();
    if (c.charts.size() != static_cast<std::size_t>(kPupils)) {
        state.SkipWithError("the class's charts could not be written");
        return;
    }
    const std::string out = c.dir + "/out";
    double together = 0;
    double apart = 0;
    for (auto _ : state) {
        // Emptying the output folder keeps files left by the previous iteration from affecting
        // this one.
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        std::vector<std::string> args = before;
        // "OUT" among the fixed arguments becomes one output path; the chart paths and `after`
        // follow.
        for (std::string& a : args)
            if (a == "OUT")
                a = out + "/class";
        args.insert(args.end(), c.charts.begin(), c.charts.end());
        args.insert(args.end(), after.begin(), after.end());
        auto start = std::chrono::steady_clock::now();
        const int status = Run(args);
        const double one = Seconds(start);

        start = std::chrono::steady_clock::now();
        int failed = 0;
        for (std::size_t i = 0; i < c.charts.size(); ++i) {
            std::vector<std::string> each;
            for (const std::string& a : oneArgs)
                each.push_back(a == "CHART" ? c.charts[i] : a == "OUT" ? out + "/" + std::to_string(i) + extension : a);
            failed += !Succeeded(Run(each));
        }
        const double many = Seconds(start);
        // Failures are checked only after both timed parts, so no check falls inside either
        // measurement.
        if (!Succeeded(status) || failed != 0) {
            state.SkipWithError("vok-cli failed");
            return;
        }
        // The manual iteration time is the one-process run; the per-chart runs appear only in the
        // counters.
        state.SetIterationTime(one);
        together += one;
        apart += many;
    }
    // With one iteration, n is 200, so 2 s for the single process gives 10 ms per chart. A ratio
    // below 1 means the single process is cheaper.
    const double n = static_cast<double>(state.iterations()) * kPupils;
    state.counters["ms_per_chart_one_process"] = together / n * 1000;
    state.counters["ms_per_chart_process_each"] = apart / n * 1000;
    state.counters["ratio"] = together / apart;
}

void BM_ClassCompile(benchmark::State& state) {
    Paired(state, {"compile", "-o", "OUT"}, {}, {"compile", "CHART", "-o", "OUT"}, ".bin");
}
BENCHMARK(BM_ClassCompile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClassCheck(benchmark::State& state) {
    Paired(state, {"check"}, {}, {"check", "CHART"}, "");
}
BENCHMARK(BM_ClassCheck)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClassPrint(benchmark::State& state) {
    Paired(state, {"print", "-o", "OUT"}, {}, {"print", "CHART", "-o", "OUT"}, ".pdf");
}
BENCHMARK(BM_ClassPrint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ClassRenderWhole(benchmark::State& state) {
    Paired(state, {"render", "--whole", "-o", "OUT"}, {}, {"render", "--whole", "CHART", "-o", "OUT"}, ".png");
}
BENCHMARK(BM_ClassRenderWhole)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // This mode is handled before benchmark::Initialize, so the benchmark library never sees the
    // flag; it writes the charts and exits without running any benchmark.
    if (argc == 3 && std::strcmp(argv[1], "--write-class") == 0) {
        std::filesystem::create_directories(argv[2]);
        if (vok::bench::WriteClassCharts(argv[2], kPupils).empty()) {
            std::cerr << "could not write the charts into " << argv[2] << '\n';
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
