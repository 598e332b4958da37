#pragma once
// A device watcher whose arrivals and removals the program itself posts (the
// virtual robot pulled out or plugged in through its folder). The window
// reads them from a pipe's descriptor, exactly as it reads the system's.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "robot/DeviceWatcher.h"

namespace vok {

class PostedDeviceWatcher final : public IDeviceWatcher {
public:
    PostedDeviceWatcher();
    ~PostedDeviceWatcher() override;
    PostedDeviceWatcher(const PostedDeviceWatcher&) = delete;
    PostedDeviceWatcher& operator=(const PostedDeviceWatcher&) = delete;

    bool Start() override;
    void Stop() override;
    bool IsRunning() const override { return running_; }
    std::string Why() const override { return why_; }
    int FileDescriptor() const override { return running_ ? fds_[0] : -1; }
    std::vector<DeviceEvent> ReadEvents() override;

    // Queues an event and wakes the reader; nothing while not running.
    void Post(const DeviceEvent& event);

private:
    int fds_[2] = {-1, -1};
    bool running_ = false;
    std::string why_;
    std::mutex mutex_;
    std::deque<DeviceEvent> pending_;
};

} // namespace vok
