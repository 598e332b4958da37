/*
 * Picks the robot out of the HID devices by its vendor and product ids, both when listing devices
 * through the backend and when a device-change path names one, in either the Windows interface
 * form or the Linux sysfs form. The open device sits in a shared pointer under the mutex. Acquire
 * hands out a copy, and WriteReport and ReadInputReport work on that copy outside the lock. A
 * close only swaps the pointer out, so a call still running keeps its device alive until it
 * returns.
 */
#include "robot/UsbInterface.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "robot/RobotIds.h"

namespace vok {

namespace {

// Accepts only upper-case hex digits, so callers upper-case the text first. Lower case or any
// other character gives nullopt; "0A1F" gives 10*256 + 1*16 + 15 = 2591.
std::optional<unsigned> ParseHex(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// The four characters after the first occurrence of the key, as a number.
std::optional<unsigned> IdAfter(std::string_view path, std::string_view key) {
    auto at = path.find(key);
    // Only the first occurrence counts, and four characters must follow the key; a path ending in
    // "VID_12" gives nullopt.
    if (at == std::string_view::npos || at + key.size() + 4 > path.size())
        return std::nullopt;
    return ParseHex(path.substr(at + key.size(), 4));
}

// The Windows form: "...VID_1209&PID_B0C1...".
bool IsRobotInterfaceName(std::string_view upper) {
    auto vid = IdAfter(upper, "VID_");
    if (!vid || (*vid & 0xFFFFu) != RobotVendorId)
        return false;
    auto pid = IdAfter(upper, "PID_");
    return pid && (*pid & 0xFFFFu) == RobotProductId;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The Linux form: a HID device's sysfs name "BBBB:VVVV:PPPP.NNNN" anywhere
// in the path, e.g. /sys/devices/.../0003:1209:B0C1.0004/hidraw/hidraw2.
bool IsRobotSysfsPath(std::string_view upper) {
    // A match needs 16 characters from the start: four bus digits, a colon, the vendor, a colon,
    // the product, a dot and at least one digit.
    for (std::size_t at = 0; at + 16 <= upper.size(); ++at) {
        std::string_view s = upper.substr(at);
        // A hex digit just before this spot means it sits inside a longer hex run, such as
        // "10003:", so that run is not taken as the bus field.
        if (at > 0 && IsHex(upper[at - 1]))
            continue;
        if (s[4] != ':' || s[9] != ':' || s[14] != '.')
            continue;
        bool shape = true;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15})
            shape = shape && IsHex(s[i]);
        if (!shape)
            continue;
        auto vid = ParseHex(s.substr(5, 4));
        auto pid = ParseHex(s.substr(10, 4));
        // An empty optional never equals an id, so a failed parse gives no match.
        if (vid == RobotVendorId && pid == RobotProductId)
            return true;
    }
    return false;
}

} // namespace

UsbInterface::UsbInterface(IHidBackend& backend, IDeviceWatcher* watcher)
    : backend_(backend), watcher_(watcher) {}

UsbInterface::~UsbInterface() {
    if (watcher_)
        watcher_->Stop();
    CloseDevice();
}

// The device is closed outside the lock because CloseDevice takes the same non-recursive mutex
// itself and would deadlock here.
void UsbInterface::Initialize() {
    bool again;
    {
        std::lock_guard g(mutex_);
        again = initialized_;
    }
    if (again) {
        if (watcher_)
            watcher_->Stop();
        CloseDevice();
    }
    std::lock_guard g(mutex_);
    initialized_ = true;
}

bool UsbInterface::IsInitialized() const {
    std::lock_guard g(mutex_);
    return initialized_;
}

int UsbInterface::EnumerateDevices(std::vector<UsbDeviceInfo>& list) {
    std::vector<UsbDeviceInfo> all;
    // Appends to the caller's list without clearing it; the count returned includes interfaces
    // that are not the robot.
    int visited = backend_.Enumerate(all);
    if (visited < 0)
        return -1;
    for (auto& info : all)
        if (info.vendorId == RobotVendorId && info.productId == RobotProductId)
            list.push_back(std::move(info));
    return visited;
}

bool UsbInterface::OpenDevice(const std::string& path, UsbDeviceInfo& attributes) {
    // Closing before the open means a failed open leaves nothing open.
    CloseDevice();
    std::shared_ptr<IHidDevice> device = backend_.Open(path);
    if (!device)
        return false;
    attributes = device->Info();
    // The requested path replaces whatever path the device reported.
    attributes.devicePath = path;
    std::lock_guard g(mutex_);
    device_ = std::move(device);
    return true;
}

bool UsbInterface::IsOpen() const {
    std::lock_guard g(mutex_);
    return device_ != nullptr;
}

bool UsbInterface::CloseDevice() {
    std::shared_ptr<IHidDevice> old;
    {
        std::lock_guard g(mutex_);
        // The old device is released after the lock is dropped, so its destructor never runs under
        // the mutex.
        old.swap(device_);
    }
    // The device closes here, or when a read or write still running on the
    // worker lets go of it.
    return old != nullptr;
}

bool UsbInterface::RegisterNotification() {
    if (!IsInitialized() || !watcher_)
        return false;
    // Stopping first lets a second registration restart the watcher.
    watcher_->Stop();
    return watcher_->Start();
}

int UsbInterface::ClassifyDeviceChange(unsigned eventType, const DeviceBroadcast* data,
                                       std::string& path) {
    // The path is cleared first, so every result of 0 leaves it empty.
    path.clear();
    if (!data || data->deviceType != DBT_DEVTYP_DEVICEINTERFACE)
        return 0;
    if (eventType != DBT_DEVICEARRIVAL && eventType != DBT_DEVICEREMOVECOMPLETE)
        return 0;
    if (!IsRobotPath(data->name))
        return 0;
    path = data->name;
    return eventType == DBT_DEVICEARRIVAL ? 1 : 2;
}

bool UsbInterface::IsRobotPath(std::string_view path) {
    std::string upper(path);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Any "VID_" picks the Windows form, even for another vendor; the sysfs form is then not
    // tried.
    if (upper.find("VID_") != std::string::npos)
        return IsRobotInterfaceName(upper);
    return IsRobotSysfsPath(upper);
}

std::shared_ptr<IHidDevice> UsbInterface::Acquire() const {
    std::lock_guard g(mutex_);
    return device_;
}

bool UsbInterface::WriteReportTo(IHidDevice& device, const RobotMessage& message) {
    // The report starts zeroed, so byte 0, the report id, stays 0 and the message fills bytes 1 to
    // 64.
    RobotReport report{};
    std::copy(message.begin(), message.end(), report.begin() + 1);
    // The robot takes every message twice in a row.
    for (int i = 0; i < 2; ++i)
        if (device.Write(report.data(), report.size()) != static_cast<int>(REPORT_SIZE))
            return false;
    return true;
}

bool UsbInterface::ReadInputReportFrom(IHidDevice& device, RobotReport& report) {
    report.fill(0);
    // Any non-negative count counts as success; bytes a short read leaves untouched stay zero.
    return device.GetInputReport(report.data(), report.size()) >= 0;
}

bool UsbInterface::WriteReport(const RobotMessage& message) {
    auto device = Acquire();
    // The local copy keeps the device open through the write even if CloseDevice runs on another
    // thread.
    return device && WriteReportTo(*device, message);
}

bool UsbInterface::ReadInputReport(RobotReport& report) {
    report.fill(0);
    auto device = Acquire();
    return device && ReadInputReportFrom(*device, report);
}

} // namespace vok
