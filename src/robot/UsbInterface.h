#pragma once
// The only door to the robot: finds it among the HID devices by its vendor
// and product id, opens it, writes 64-byte messages and reads the input
// report. It knows nothing of what the messages mean.
//
// The user-interface thread enumerates, opens and closes while the transfer
// worker writes and reads, so the open device is held by a shared handle:
// closing or re-opening drops our reference, and a read or write in flight
// keeps the old device open until it returns. No call can reach a closed
// handle, and a close never waits on a device that hangs.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "robot/DeviceWatcher.h"
#include "robot/HidDevice.h"

namespace vok {

inline constexpr std::size_t MESSAGE_SIZE = 64;
inline constexpr std::size_t REPORT_SIZE = 65;
using RobotMessage = std::array<std::uint8_t, MESSAGE_SIZE>;
using RobotReport = std::array<std::uint8_t, REPORT_SIZE>;

class UsbInterface {
public:
    // The watcher may be null: then there are no notifications.
    explicit UsbInterface(IHidBackend& backend, IDeviceWatcher* watcher = nullptr);
    virtual ~UsbInterface();
    UsbInterface(const UsbInterface&) = delete;
    UsbInterface& operator=(const UsbInterface&) = delete;

    // Starts afresh when called again: notifications off, device closed.
    void Initialize();
    bool IsInitialized() const;

    // Appends every present device with the robot's ids; the number of
    // interfaces visited, or -1 when none could be listed.
    int EnumerateDevices(std::vector<UsbDeviceInfo>& list);
    // Closes any open device first; false leaves nothing open.
    bool OpenDevice(const std::string& path, UsbDeviceInfo& attributes);
    bool IsOpen() const;
    // Whether a device was open.
    bool CloseDevice();

    // Starts the device watcher; false before Initialize or without one.
    bool RegisterNotification();
    IDeviceWatcher* Watcher() const { return watcher_; }

    // 1 robot arrived, 2 robot removed, 0 anything else.
    static int ClassifyDeviceChange(unsigned eventType, const DeviceBroadcast* data,
                                    std::string& path);
    static bool IsRobotPath(std::string_view path);

    // The message as report id 0 and 64 bytes, written twice.
    bool WriteReport(const RobotMessage& message);
    // Zeroes the buffer and reads one 65-byte input report.
    bool ReadInputReport(RobotReport& report);

    // The open device, shared with the caller for the length of one call;
    // null when nothing is open. The worker takes it this way so that it can
    // decide whether to touch the device at all before it writes.
    std::shared_ptr<IHidDevice> Acquire() const;
    static bool WriteReportTo(IHidDevice& device, const RobotMessage& message);
    static bool ReadInputReportFrom(IHidDevice& device, RobotReport& report);

private:
    IHidBackend& backend_;
    IDeviceWatcher* watcher_;
    mutable std::mutex mutex_;
    bool initialized_ = false;
    std::shared_ptr<IHidDevice> device_;
};

} // namespace vok
