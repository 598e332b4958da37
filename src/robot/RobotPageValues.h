#pragma once
// The values of the window that the transfer worker needs, mirrored by the
// window into atomics so that the worker never reads a widget: the
// after-transfer choice and the settings page's trackbar, battery and motor
// items.

#include <atomic>

namespace vok {

inline constexpr int AFTER_TRANSFER_KEEP = 0;   // "転送後取り外さない"
inline constexpr int AFTER_TRANSFER_DETACH = 1; // "転送後取り外す"

struct RobotPageValues {
    std::atomic<int> afterTransfer{AFTER_TRANSFER_DETACH};
    std::atomic<int> trimPosition{0};
    std::atomic<int> batteryItem{0};
    std::atomic<int> motorItem{0};

    // What hiding the robot controls does to them.
    void ResetRobotValues() {
        trimPosition = 0;
        batteryItem = 0;
        motorItem = 0;
    }
};

} // namespace vok
