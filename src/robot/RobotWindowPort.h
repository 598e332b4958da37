#pragma once
// How the transfer worker and the device handling reach the main window. The
// worker never touches a window: it posts events that the window handles
// later on its own thread, and asks it to disable or enable itself and to
// show the settings page's controls. Every call here may come from the
// worker thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "robot/TransferOutcome.h"

namespace vok {

// The robot's values, read once it is connected: the two trim bytes of its
// straight running, its battery and motor types and the raw supply voltage.
struct RobotInformation {
    std::uint8_t trim1 = 0;
    std::uint8_t trim2 = 0;
    std::uint8_t batteryType = 0;
    std::uint8_t motorType = 0;
    std::uint8_t rawVoltage = 0;
    friend bool operator==(const RobotInformation&, const RobotInformation&) = default;
};

// A robot was plugged in a second ago: search for it again.
struct RobotRescan {
    friend bool operator==(const RobotRescan&, const RobotRescan&) = default;
};

// The robot was pulled out: let it go.
struct RobotLost {
    friend bool operator==(const RobotLost&, const RobotLost&) = default;
};

// What the worker and the device handling post to the window.
using RobotEvent = std::variant<TransferStatusReport, RobotInformation, RobotRescan, RobotLost>;

class IRobotWindowPort {
public:
    virtual ~IRobotWindowPort() = default;
    // Queued to the window's thread; never handled inside the call.
    virtual void Post(const RobotEvent& event) = 0;
    // No pupil input while a transfer runs.
    virtual void EnableMainWindow(bool enable) = 0;
    // The robot settings page shows its controls once the robot's values are in.
    virtual void ShowRobotControls() = 0;
};

// A window port for hosts without a window (the command-line tool, tests):
// every call is queued in order and taken off by the thread that plays the
// window.
class RobotMessageQueue final : public IRobotWindowPort {
public:
    enum class Kind { Post, Enable, ShowControls };
    struct Entry {
        Kind kind = Kind::Post;
        RobotEvent event;
        bool enable = false;
    };

    void Post(const RobotEvent& event) override { Push(Entry{Kind::Post, event, false}); }
    void EnableMainWindow(bool enable) override { Push(Entry{Kind::Enable, {}, enable}); }
    void ShowRobotControls() override { Push(Entry{Kind::ShowControls, {}, false}); }

    // The oldest entry, waiting up to the timeout for one.
    std::optional<Entry> Take(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, timeout, [&] { return !queue_.empty(); }))
            return std::nullopt;
        Entry e = queue_.front();
        queue_.pop_front();
        return e;
    }
    std::size_t Pending() const {
        std::lock_guard g(mutex_);
        return queue_.size();
    }

private:
    void Push(Entry e) {
        {
            std::lock_guard g(mutex_);
            queue_.push_back(e);
        }
        ready_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Entry> queue_;
};

} // namespace vok
