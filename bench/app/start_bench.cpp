// Start to first paint of the editor's window: the program is started as a
// pupil starts it (offscreen here) and timed until its window, panes
// included, has been painted once; it then ends by itself. The peak memory
// of those runs is reported as peak_MB.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A runtime folder of its own, so that an editor running on the machine does
// not keep the measured one from starting.
void PrepareEnvironment() {
    static std::string runtime;
    if (!runtime.empty())
        return;
    char folder[] = "/tmp/vok-start-bench-XXXXXX";
    if (::mkdtemp(folder))
        runtime = folder;
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Starts the editor and waits for its "painted" line; the seconds it took,
// or a negative number when it never painted. The peak resident set of the
// run goes into peakKb.
double StartOnce(long& peakKb) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char program[] = VOK_EDITOR;
    char virtualRobot[] = "--virtual-robot";
    char quit[] = "--quit-after-first-paint";
    char* argv[] = {program, virtualRobot, quit, nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    std::string output;
    char buffer[64];
    ssize_t n = 0;
    while (output.find("painted\n") == std::string::npos &&
           (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    const auto painted = std::chrono::steady_clock::now();
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    peakKb = std::max(peakKb, usage.ru_maxrss);
    if (output.find("painted\n") == std::string::npos || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(painted - start).count();
}

void BM_StartToFirstPaint(benchmark::State& state) {
    PrepareEnvironment();
    long peakKb = 0;
    for (auto _ : state) {
        const double seconds = StartOnce(peakKb);
        if (seconds < 0) {
            state.SkipWithError("the editor did not paint its window");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
