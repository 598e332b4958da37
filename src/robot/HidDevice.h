#pragma once
// The seam between the robot link and the operating system's HID access.
// hidapi stands behind it in the product, the virtual robot in tests and
// demonstrations.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vok {

// One HID device interface found by enumeration.
struct UsbDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t versionNumber = 0;
    std::string serialNumber; // empty when it cannot be read
    std::string devicePath;   // what Open takes
    friend bool operator==(const UsbDeviceInfo&, const UsbDeviceInfo&) = default;
};

// An open device. Closing is the destructor, so a handle can never be used
// after it was closed: whoever still holds it keeps it open.
class IHidDevice {
public:
    virtual ~IHidDevice() = default;
    // Writes one output report (byte 0 the report id); the number of bytes
    // written, or -1.
    virtual int Write(const std::uint8_t* data, std::size_t length) = 0;
    // Reads one input report into data (byte 0 the report id, set by the
    // caller); the number of bytes read, or -1.
    virtual int GetInputReport(std::uint8_t* data, std::size_t length) = 0;
    virtual UsbDeviceInfo Info() const = 0;
};

class IHidBackend {
public:
    virtual ~IHidBackend() = default;
    // Appends every present HID device interface, whatever its ids; the
    // number visited, or -1 when the system cannot list them.
    virtual int Enumerate(std::vector<UsbDeviceInfo>& out) = 0;
    // Opens for reading and writing; null on failure.
    virtual std::unique_ptr<IHidDevice> Open(const std::string& path) = 0;
};

} // namespace vok
