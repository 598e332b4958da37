#pragma once
// The real HID access: hidapi on its hidraw backend.

#include "robot/HidDevice.h"

namespace vok {

class HidapiBackend final : public IHidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    // False when hidapi could not start; every enumeration then fails.
    bool Ready() const { return ready_; }

    int Enumerate(std::vector<UsbDeviceInfo>& out) override;
    std::unique_ptr<IHidDevice> Open(const std::string& path) override;

private:
    bool ready_ = false;
};

} // namespace vok
