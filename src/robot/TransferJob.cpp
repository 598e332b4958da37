#include "robot/TransferJob.h"

#include <chrono>
#include <functional>

#include "robot/RobotPresence.h"
#include "robot/RobotWindowPort.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"

namespace vok {

namespace {

class NoView final : public IRobotView {
public:
    void ShowInformation(const InformationDisplay&) override {}
    void ShowRobotValues(int, int, int) override {}
    void HideRobotControls() override {}
    void RefreshToolBar() override {}
};

class NoTimer final : public ITimerPort {
public:
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
};

// Remembers the last line and which of the interesting ones were seen.
class WatchingLog final : public IMessageLog {
public:
    explicit WatchingLog(IMessageLog& out) : out_(out) {}
    void AddLine(const std::string& text) override {
        last = text;
        infoRead = infoRead || text == texts::kInfoRead;
        finished = finished || text == texts::kTransferFinished;
        failed = failed || text == texts::kTransferFailed;
        out_.AddLine(text);
    }
    std::string last;
    bool infoRead = false;
    bool finished = false;
    bool failed = false;

private:
    IMessageLog& out_;
};

} // namespace

TransferJobResult RunTransferJob(const TransferJob& job, IHidBackend& backend, IMessageLog& out,
                                 IPrompts& prompts) {
    UsbInterface usb(backend);
    RobotMessageQueue port;
    WatchingLog log(out);
    RobotPageValues page;
    CMachineData machine;
    NoView view;
    NoTimer timer;
    TransferWorker worker(TransferWorkerServices{usb, port, log, prompts, page, machine},
                          job.sleeper);
    CRobotPresence presence(RobotPresenceServices{usb, worker, port, log, view, timer, page});

    // The window's message loop, until the condition holds or time runs out.
    auto pumpUntil = [&](const std::function<bool()>& done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (auto entry = port.Take(std::chrono::milliseconds(20));
                entry && entry->kind == RobotMessageQueue::Kind::Post)
                presence.HandleMessage(entry->message);
        }
        return done();
    };

    TransferJobResult result;
    usb.Initialize();
    presence.ConnectRobot(ConnectVariant::StartUp);
    if (!usb.IsOpen()) {
        result.reason = log.last;
        return result;
    }
    if (!pumpUntil([&] { return log.infoRead || !usb.IsOpen(); }, job.readyTimeoutMs) ||
        !usb.IsOpen()) {
        log.AddLine(texts::kDeviceNotReady);
        result.reason = log.last;
        presence.DetachRobot();
        return result;
    }

    page.selectedPage = PAGE_FLOWCHART;
    page.afterTransfer = AFTER_TRANSFER_DETACH;
    worker.SetChart(job.chart);
    if (job.machineCode) {
        machine.Load(*job.machineCode);
        worker.RequestMachineCodeTransfer();
    } else {
        worker.RequestTransfer();
    }
    pumpUntil([&] { return log.finished || log.failed || !usb.IsOpen(); }, job.transferTimeoutMs);
    if (usb.IsOpen())
        presence.DetachRobot();
    if (log.finished && !log.failed) {
        result.status = 0;
    } else {
        if (!log.failed)
            log.AddLine(texts::kTransferFailed);
        result.reason = texts::kTransferFailed;
    }
    return result;
}

} // namespace vok
