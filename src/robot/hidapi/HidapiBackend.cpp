/*
 * Connects the robot link's HID seam to hidapi. The backend lists the devices hidapi reports as
 * UsbDeviceInfo records and opens one by its path into an HidapiDevice that owns the hidapi handle
 * and closes it when destroyed. Writes and input-report reads pass straight through to hidapi,
 * with its return values unchanged. When hid_init fails at construction, Enumerate returns -1 and
 * Open returns null.
 */
#include "robot/hidapi/HidapiBackend.h"

#include <hidapi/hidapi.h>

#include <cwchar>

namespace vok {

namespace {

// Serial numbers come as wide strings; they are ASCII in practice, anything
// else is carried as UTF-8.
std::string ToUtf8(const wchar_t* text) {
    // Encodes each code point by hand as one byte below 0x80, two below 0x800, three below 0x10000
    // and four up to 0x10FFFF, and drops larger values. For example, 0xE9 becomes 0xC3 (0xC0 |
    // 0xE9 >> 6) followed by 0xA9 (0x80 | 0xE9 & 0x3F).
    std::string out;
    // A null serial number gives an empty string.
    if (!text)
        return out;
    for (; *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

UsbDeviceInfo FromHidapi(const hid_device_info& d) {
    UsbDeviceInfo info;
    info.vendorId = d.vendor_id;
    info.productId = d.product_id;
    info.versionNumber = d.release_number;
    info.serialNumber = ToUtf8(d.serial_number);
    // A null path becomes an empty string, because a std::string cannot be built from a null
    // pointer.
    info.devicePath = d.path ? d.path : "";
    return info;
}

class HidapiDevice final : public IHidDevice {
public:
    // Takes the open hidapi handle for its own, and copying is deleted so that hid_close runs once
    // for each handle.
    HidapiDevice(hid_device* device, UsbDeviceInfo info)
        : device_(device), info_(std::move(info)) {}
    ~HidapiDevice() override { hid_close(device_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    int Write(const std::uint8_t* data, std::size_t length) override {
        return hid_write(device_, data, length);
    }
    int GetInputReport(std::uint8_t* data, std::size_t length) override {
        return hid_get_input_report(device_, data, length);
    }
    UsbDeviceInfo Info() const override { return info_; }

private:
    hid_device* device_;
    UsbDeviceInfo info_;
};

} // namespace

HidapiBackend::HidapiBackend() : ready_(hid_init() == 0) {}

// hid_exit is left out on purpose: a device that a stopped worker still holds
// must be able to close after this backend is gone.
HidapiBackend::~HidapiBackend() = default;

int HidapiBackend::Enumerate(std::vector<UsbDeviceInfo>& out) {
    if (!ready_)
        return -1;
    // Vendor and product 0 ask hidapi for every HID device, so nothing is filtered by id here. out
    // is appended to, not cleared, and the return value counts only the entries added by this
    // call.
    hid_device_info* list = hid_enumerate(0, 0);
    int visited = 0;
    for (hid_device_info* d = list; d; d = d->next, ++visited)
        out.push_back(FromHidapi(*d));
    hid_free_enumeration(list);
    return visited;
}

std::unique_ptr<IHidDevice> HidapiBackend::Open(const std::string& path) {
    if (!ready_)
        return nullptr;
    hid_device* device = hid_open_path(path.c_str());
    if (!device)
        return nullptr;
    UsbDeviceInfo info;
    info.devicePath = path;
    // The caller's path is kept even when hidapi supplies device info. Without that info the
    // record carries only the path.
    if (hid_device_info* d = hid_get_device_info(device)) {
        info = FromHidapi(*d);
        info.devicePath = path;
    }
    return std::make_unique<HidapiDevice>(device, std::move(info));
}

} // namespace vok
