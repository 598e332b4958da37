#pragma once
// Arrival and removal of hidraw devices from a libudev monitor. The window
// watches FileDescriptor() in its event loop and hands ReadEvents() to the
// presence logic, which picks out the robot by the ids in the sysfs path.

#include <string>

#include "robot/DeviceWatcher.h"

struct udev;
struct udev_monitor;

namespace vok {

class UdevDeviceWatcher final : public IDeviceWatcher {
public:
    UdevDeviceWatcher() = default;
    ~UdevDeviceWatcher() override;
    UdevDeviceWatcher(const UdevDeviceWatcher&) = delete;
    UdevDeviceWatcher& operator=(const UdevDeviceWatcher&) = delete;

    bool Start() override;
    void Stop() override;
    bool IsRunning() const override { return monitor_ != nullptr; }
    std::string Why() const override { return why_; }
    int FileDescriptor() const override;
    std::vector<DeviceEvent> ReadEvents() override;

private:
    struct udev* udev_ = nullptr;
    struct udev_monitor* monitor_ = nullptr;
    std::string why_;
};

} // namespace vok
