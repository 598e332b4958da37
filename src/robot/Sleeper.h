#pragma once
// The worker's fixed pauses go through this seam so that tests and the
// benchmark can run them fast; the product sleeps for real.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace vok {

class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void Sleep(int milliseconds) = 0;
};

class SystemSleeper final : public ISleeper {
public:
    void Sleep(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

// Counts what was asked for and sleeps only a fraction of it (nothing with
// divisor 0), so a pass of the worker loop still yields the processor.
class ScaledSleeper final : public ISleeper {
public:
    explicit ScaledSleeper(int divisor) : divisor_(divisor) {}
    void Sleep(int milliseconds) override {
        requested_.fetch_add(milliseconds);
        if (divisor_ > 0)
            std::this_thread::sleep_for(
                std::chrono::microseconds(1000LL * milliseconds / divisor_));
    }
    std::int64_t RequestedMilliseconds() const { return requested_.load(); }
    void Reset() { requested_ = 0; }

private:
    int divisor_;
    std::atomic<std::int64_t> requested_{0};
};

} // namespace vok
