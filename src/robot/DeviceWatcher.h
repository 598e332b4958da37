#pragma once
// Arrival and removal of HID devices, in the shape the presence logic
// classifies: an event type and a broadcast record naming the interface.

#include <string>
#include <vector>

namespace vok {

inline constexpr unsigned DBT_DEVICEARRIVAL = 0x8000;
inline constexpr unsigned DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr unsigned DBT_DEVTYP_DEVICEINTERFACE = 5;

struct DeviceBroadcast {
    unsigned deviceType = DBT_DEVTYP_DEVICEINTERFACE;
    std::string name; // interface path (VID_xxxx&PID_xxxx) or sysfs path
};

struct DeviceEvent {
    unsigned eventType = 0;
    DeviceBroadcast data;
};

class IDeviceWatcher {
public:
    virtual ~IDeviceWatcher() = default;
    // Starts watching; false when the system offers no notifications (the
    // editor then finds the robot by rescan alone). Why() says what failed.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    virtual std::string Why() const = 0;
    // A descriptor that becomes readable when events wait, or -1.
    virtual int FileDescriptor() const = 0;
    // The events that wait now, without blocking.
    virtual std::vector<DeviceEvent> ReadEvents() = 0;
};

} // namespace vok
