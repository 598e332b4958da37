/*
 * Watches hidraw devices through a libudev netlink monitor. Start creates the udev context and the
 * monitor, and when either step fails it leaves a reason in why_ and returns false. Stop releases
 * both, so the watcher can be started again. ReadEvents drains every pending device and turns add
 * and remove actions into arrival and removal events that carry the device's sysfs path.
 */
#include "robot/hidapi/UdevDeviceWatcher.h"

#include <libudev.h>

#include <cstring>

namespace vok {

UdevDeviceWatcher::~UdevDeviceWatcher() {
    Stop();
}

bool UdevDeviceWatcher::Start() {
    // Releases any earlier monitor first, so calling Start twice does not leak it.
    Stop();
    udev_ = udev_new();
    if (!udev_) {
        why_ = "udev is not available; the robot is found by rescan only";
        return false;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        why_ = "the udev monitor cannot be started; the robot is found by rescan only";
        // Also frees the udev context made above, which leaves the watcher not running with the
        // reason kept.
        Stop();
        return false;
    }
    why_.clear();
    return true;
}

void UdevDeviceWatcher::Stop() {
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
}

int UdevDeviceWatcher::FileDescriptor() const {
    // -1 while stopped, meaning there is no descriptor to watch.
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

std::vector<DeviceEvent> UdevDeviceWatcher::ReadEvents() {
    std::vector<DeviceEvent> events;
    if (!monitor_)
        return events;
    // The monitor's socket is non-blocking: this returns null once drained.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* path = udev_device_get_syspath(device);
        unsigned type = 0;
        // Other actions, and devices without a sys path, give no event. Every received device is
        // unreferenced either way.
        if (action && std::strcmp(action, "add") == 0)
            type = DBT_DEVICEARRIVAL;
        else if (action && std::strcmp(action, "remove") == 0)
            type = DBT_DEVICEREMOVECOMPLETE;
        if (type != 0 && path)
            events.push_back(DeviceEvent{type, DeviceBroadcast{DBT_DEVTYP_DEVICEINTERFACE, path}});
        udev_device_unref(device);
    }
    return events;
}

} // namespace vok
