#pragma once
// How the transfer worker and the device handling reach the main window. The
// worker never touches a window: it posts messages that the window handles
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
#include <vector>

namespace vok {

enum WindowMessage : std::uint32_t {
    WM_TRANSFER_STATUS = 0x8003,
    WM_ROBOT_RESCAN = 0x8004,
    WM_ROBOT_LOST = 0x8005,
    WM_ROBOT_INFO = 0x8014,
};

// wParam of WM_TRANSFER_STATUS.
enum TransferStatus : std::uint32_t {
    STATUS_INFO_READ = 0,
    STATUS_STARTED = 1,
    STATUS_FINISHED = 2,
    STATUS_FINISHED_DETACH = 3,
    STATUS_FAILED = 4,   // the robot did not take a write; lParam the kind
    STATUS_NOT_SENT = 5, // the chart's program would lose symbols; lParam its ProgramFit
};

// lParam of WM_TRANSFER_STATUS 1 and 4.
enum TransferKind : std::uint32_t {
    KIND_FLOWCHART = 0,
    KIND_USER_SETTINGS = 1,
    KIND_MACHINE_CODE = 3,
};

struct PostedMessage {
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

class IRobotWindowPort {
public:
    virtual ~IRobotWindowPort() = default;
    // Queued to the window's thread; never handled inside the call.
    virtual void PostMessage(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam) = 0;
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
        PostedMessage message;
        bool enable = false;
    };

    void PostMessage(WindowMessage message, std::uint32_t wParam, std::uint32_t lParam) override {
        Push(Entry{Kind::Post, PostedMessage{message, wParam, lParam}, false});
    }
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
