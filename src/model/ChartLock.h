#pragma once
// The chart's recursive lock. It knows which thread holds it, so that the
// editor can make sure no dialog or message box ever waits for the pupil
// while the transfer worker would have to wait for the chart.

#include <atomic>
#include <mutex>
#include <thread>

namespace vok {

class ChartLock {
public:
    ChartLock() = default;
    ChartLock(const ChartLock&) = delete;
    ChartLock& operator=(const ChartLock&) = delete;

    void lock() {
        mutex_.lock();
        Entered();
    }
    bool try_lock() {
        if (!mutex_.try_lock())
            return false;
        Entered();
        return true;
    }
    void unlock() {
        if (--depth_ == 0)
            owner_.store(std::thread::id{}, std::memory_order_relaxed);
        mutex_.unlock();
    }

    // True when the calling thread holds the lock, at any depth.
    bool HeldByThisThread() const {
        // Only the holder writes its own id here and clears it before it
        // lets go, so a thread can only ever find its own id while it holds
        // the lock.
        return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    void Entered() {
        if (depth_++ == 0)
            owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0; // changed only by the holder
};

} // namespace vok
