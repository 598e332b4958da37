#include "robot/TransferJob.h"

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "robot/RobotParts.h"

namespace vok {

namespace {

// Keeps the worker's last report.
class OutcomeView final : public IRobotView {
public:
    void ShowInformation(const InformationDisplay&) override {}
    void ShowRobotValues(int, int, int) override {}
    void HideRobotControls() override {}
    void RefreshToolBar() override {}
    void OnTransferStatus(const TransferStatusReport& report) override {
        outcome = report.outcome;
        fit = report.fit;
    }
    bool Is(TransferOutcome o) const { return outcome == o; }
    bool TransferEnded() const {
        return Is(TransferOutcome::Finished) || Is(TransferOutcome::FinishedAndDetach) ||
               Is(TransferOutcome::Failed) || Is(TransferOutcome::NotSent);
    }
    std::optional<TransferOutcome> outcome;
    ProgramFit fit = ProgramFit::Fits;
};

// The window's timers, run by the message loop below: each fires every
// period until it is killed.
class LoopTimers final : public ITimerPort {
public:
    using Clock = std::chrono::steady_clock;
    void SetTimer(int id, int milliseconds) override {
        const auto period = std::chrono::milliseconds(milliseconds);
        timers_[id] = Timer{period, Clock::now() + period};
    }
    void KillTimer(int id) override { timers_.erase(id); }
    // Fires every timer that is due, once.
    void FireDue(const std::function<void(int)>& fire) {
        const auto now = Clock::now();
        std::vector<int> due;
        for (auto& [id, timer] : timers_)
            if (timer.next <= now) {
                timer.next = now + timer.period;
                due.push_back(id);
            }
        for (int id : due)
            if (timers_.count(id))
                fire(id);
    }

private:
    struct Timer {
        std::chrono::milliseconds period{};
        Clock::time_point next;
    };
    std::map<int, Timer> timers_;
};

// Passes every line on and remembers the last one, which tells why when
// nothing is sent.
class LastLineLog final : public IMessageLog {
public:
    explicit LastLineLog(IMessageLog& out) : out_(out) {}
    void AddLine(const std::string& text) override {
        last = text;
        out_.AddLine(text);
    }
    std::string last;

private:
    IMessageLog& out_;
};

} // namespace

TransferJobResult RunTransferJob(const TransferJob& job, IHidBackend& backend, IMessageLog& out,
                                 IPrompts& prompts) {
    UsbInterface usb(backend);
    RobotMessageQueue port;
    LastLineLog log(out);
    RobotPageValues page;
    CMachineData machine;
    OutcomeView view;
    LoopTimers timer;
    RobotParts robot(
        RobotPartsServices{usb, port, log, prompts, page, machine, view, timer, job.sleeper, {}});
    TransferWorker& worker = robot.worker;
    CRobotPresence& presence = robot.presence;

    // The window's message loop, until the condition holds or time runs out.
    auto pumpUntil = [&](const std::function<bool()>& done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (auto entry = port.Take(std::chrono::milliseconds(20));
                entry && entry->kind == RobotMessageQueue::Kind::Post)
                presence.HandleEvent(entry->event);
            timer.FireDue([&](int id) { presence.OnTimer(id); });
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
    if (!pumpUntil([&] { return view.Is(TransferOutcome::InformationRead) || !usb.IsOpen(); },
                   job.readyTimeoutMs) ||
        !usb.IsOpen()) {
        log.AddLine(texts::kDeviceNotReady);
        result.reason = log.last;
        presence.DetachRobot();
        return result;
    }

    page.afterTransfer = AFTER_TRANSFER_DETACH;
    worker.SetChart(job.chart);
    if (job.machineCode) {
        machine.Load(*job.machineCode);
        worker.RequestTransfer(KIND_MACHINE_CODE);
    } else {
        worker.RequestTransfer(KIND_FLOWCHART);
    }
    pumpUntil([&] { return view.TransferEnded() || !usb.IsOpen(); }, job.transferTimeoutMs);
    if (usb.IsOpen())
        presence.DetachRobot();
    result.outcome = view.outcome;
    if (view.Is(TransferOutcome::NotSent)) {
        // The message area has said so and why; nothing reached the robot.
        result.reason = ProgramFitText(view.fit);
    } else if (!result.Sent()) {
        // Gone or out of time without a word from the worker: say so, as
        // its own failure report would.
        if (!view.Is(TransferOutcome::Failed))
            log.AddLine(texts::kTransferFailed);
        result.outcome = TransferOutcome::Failed;
        result.reason = texts::kTransferFailed;
    }
    return result;
}

} // namespace vok
