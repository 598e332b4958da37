#pragma once
// A main window without a window: the virtual robot behind a USB interface,
// the worker, the presence logic, and a queue that plays the window's
// message loop. Tests pump it on their own thread, as the window would.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codegen/MachineData.h"
#include "model/FlowObjectManager.h"
#include "model/MessageLog.h"
#include "model/StandaloneChart.h"
#include "robot/RobotPresence.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"
#include "support/ScriptedPrompts.h"

namespace vok::testing {

using namespace std::chrono_literals;

class RecordingLog : public IMessageLog {
public:
    std::vector<std::string> lines;
    void AddLine(const std::string& text) override { lines.push_back(text); }
    bool Contains(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

class RecordingView : public IRobotView {
public:
    InformationDisplay information;
    int informationShown = 0;
    struct Values {
        int position = 0, batteryItem = 0, motorItem = 0;
        friend bool operator==(const Values&, const Values&) = default;
    };
    std::vector<Values> values;
    int hidden = 0;
    int toolBarRefreshes = 0;
    // Each report of the worker with whether the information area showed
    // the robot as connected when it came.
    struct Report {
        TransferStatusReport report;
        bool connected = false;
        friend bool operator==(const Report&, const Report&) = default;
    };
    std::vector<Report> reports;

    void ShowInformation(const InformationDisplay& d) override {
        information = d;
        ++informationShown;
    }
    void ShowRobotValues(int p, int b, int m) override { values.push_back({p, b, m}); }
    void HideRobotControls() override { ++hidden; }
    void RefreshToolBar() override { ++toolBarRefreshes; }
    void OnTransferStatus(const TransferStatusReport& r) override {
        reports.push_back({r, information.connected});
    }
};

class FakeTimer : public ITimerPort {
public:
    std::vector<std::pair<int, int>> started; // (id, ms) per SetTimer
    std::vector<int> killed;
    bool running = false;
    void SetTimer(int id, int ms) override {
        started.emplace_back(id, ms);
        running = true;
    }
    void KillTimer(int id) override {
        killed.push_back(id);
        running = false;
    }
};

class FakeWatcher : public IDeviceWatcher {
public:
    int starts = 0;
    bool running = false;
    bool Start() override {
        ++starts;
        running = true;
        return true;
    }
    void Stop() override { running = false; }
    bool IsRunning() const override { return running; }
    std::string Why() const override { return {}; }
    int FileDescriptor() const override { return -1; }
    std::vector<DeviceEvent> ReadEvents() override { return {}; }
};

// A chart with a start, an end and one forward operation.
struct SmallChart : StandaloneChart {
    SmallChart() {
        chart.CreateSymbol(KIND_START, 48, 48);
        chart.CreateSymbol(KIND_FWD, 48, 144);
        chart.CreateSymbol(KIND_END, 48, 240);
    }
};

struct RobotHost {
    explicit RobotHost(int stopTimeoutMs = 2000)
        : worker(std::make_unique<TransferWorker>(
              TransferWorkerServices{usb, port, log, prompts, page, machine}, sleeper,
              WorkerOptions{stopTimeoutMs})),
          presence(RobotPresenceServices{usb, *worker, port, log, view, timer, page}) {}

    ~RobotHost() {
        robot.SetBlocking(false);
        if (worker)
            worker->StopWorker();
    }

    VirtualRobot robot;
    FakeWatcher watcher;
    UsbInterface usb{robot, &watcher};
    RobotMessageQueue port;
    RecordingLog log;
    ScriptedPrompts prompts;
    RobotPageValues page;
    CMachineData machine;
    std::shared_ptr<ScaledSleeper> sleeper = std::make_shared<ScaledSleeper>(20);
    std::unique_ptr<TransferWorker> worker;
    RecordingView view;
    FakeTimer timer;
    CRobotPresence presence;

    bool windowEnabled = true;
    int windowDisables = 0;
    int controlsShown = 0;
    std::vector<RobotEvent> handled;

    // Handles one queued entry as the window would.
    bool PumpOne(std::chrono::milliseconds wait) {
        auto entry = port.Take(wait);
        if (!entry)
            return false;
        switch (entry->kind) {
        case RobotMessageQueue::Kind::Post:
            handled.push_back(entry->event);
            presence.HandleEvent(entry->event);
            break;
        case RobotMessageQueue::Kind::Enable:
            windowEnabled = entry->enable;
            windowDisables += entry->enable ? 0 : 1;
            break;
        case RobotMessageQueue::Kind::ShowControls:
            ++controlsShown;
            break;
        }
        return true;
    }

    // Pumps until the condition holds; false after the time-out.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            PumpOne(5ms);
        }
        return true;
    }
    bool PumpUntilLogged(const std::string& line) {
        return PumpUntil([&] { return log.Contains(line); });
    }
    bool PumpUntilIdle() {
        return PumpUntil([&] { return worker->State() == Idle; });
    }
    // Waits for the worker to go idle and handles everything it posted.
    bool Settle() {
        return PumpUntilIdle() && PumpUntil([&] { return port.Pending() == 0; });
    }
    // Connects at start-up and waits for the robot's information.
    void StartConnected() {
        presence.Start();
        ASSERT_TRUE(PumpUntilLogged(texts::kInfoRead));
        ASSERT_TRUE(PumpUntilIdle());
        log.lines.clear();
    }
};

// The 65-byte report that carries one message.
inline RobotReport AsReport(const RobotMessage& message) {
    RobotReport r{};
    std::copy(message.begin(), message.end(), r.begin() + 1);
    return r;
}

// Each message as two identical reports, in order.
inline std::vector<RobotReport> Twice(const std::vector<RobotMessage>& messages) {
    std::vector<RobotReport> out;
    for (const auto& m : messages) {
        out.push_back(AsReport(m));
        out.push_back(AsReport(m));
    }
    return out;
}

} // namespace vok::testing
