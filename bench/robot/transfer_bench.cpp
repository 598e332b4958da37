// A flowchart program sent to the virtual robot through the worker's own
// pass. The fixed pauses are counted, not slept, so the time measured is the
// time the transfer takes beyond them: building the image from a full chart
// (100 symbols and their 150 lines, so every link is resolved), the 17
// messages written twice, and the posts. It must stay under 5 ms (median);
// the benchmark fails itself when it does not.

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "codegen/MachineData.h"
#include "engine/FullChart.h"
#include "model/MessageLog.h"
#include "model/NameTables.h"
#include "model/Prompts.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"

namespace {

using namespace vok;

class NullLog : public IMessageLog {
public:
    void AddLine(const std::string&) override {}
};

void BM_ProgramTransferToVirtualRobot(benchmark::State& state) {
    bench::FullChart full;
    const CFlowObjectManager& chart = full.chart;
    int lines = 0;
    chart.ForEachObject([&](const IFLOWOBJECT& o) { lines += o.IsLine() && !o.Deleted(); });
    if (chart.SymbolCount() != MAX_SYMBOLS || lines != 150) {
        state.SkipWithError("the full chart is not full");
        return;
    }
    SilentPrompts prompts;

    VirtualRobot robot;
    UsbInterface usb(robot);
    RobotMessageQueue port;
    NullLog log;
    RobotPageValues page;
    page.afterTransfer = AFTER_TRANSFER_KEEP;
    CMachineData machine;
    auto sleeper = std::make_shared<ScaledSleeper>(0);
    TransferWorker worker(TransferWorkerServices{usb, port, log, prompts, page, machine}, sleeper);
    worker.SetChart(&chart);
    UsbDeviceInfo attributes;
    if (!usb.OpenDevice(VirtualRobot::kDevicePath, attributes)) {
        state.SkipWithError("the virtual robot did not open");
        return;
    }

    std::vector<double> seconds;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        worker.RunPass(SendFlow);
        auto end = std::chrono::steady_clock::now();
        double elapsed = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);

        state.PauseTiming();
        while (port.Take(std::chrono::milliseconds(0))) {
        }
        robot.ClearReports();
        state.ResumeTiming();
    }

    if (robot.ProgramCommits() != static_cast<int>(seconds.size())) {
        state.SkipWithError("not every transfer reached the robot");
        return;
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds.empty() ? 0.0 : seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    state.counters["fixed_sleeps_ms"] =
        static_cast<double>(sleeper->RequestedMilliseconds()) /
        static_cast<double>(std::max<std::size_t>(seconds.size(), 1));
    if (median > 0.005)
        state.SkipWithError("a program transfer takes more than 5 ms beyond its fixed sleeps");
}
BENCHMARK(BM_ProgramTransferToVirtualRobot)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
