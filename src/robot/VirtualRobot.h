#pragma once
// A robot inside the process, behind the same seam as hidapi. It keeps every
// report it receives, stores data blocks at their target address and commits
// them on the end-of-transfer message (area 0 the 512-byte program, area 1
// the user settings), and answers the initial-information read from its
// settings and its supply voltage. It can be unplugged, made to fail writes
// or reads, and made to hang. Tests use it; the editor and vok-cli offer it
// as --virtual-robot for demonstrations without hardware.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "robot/DeviceWatcher.h"
#include "robot/HidDevice.h"
#include "robot/UsbInterface.h"

namespace vok {

class VirtualRobot final : public IHidBackend {
public:
    // The interface path it enumerates under (a HID device's sysfs form).
    static constexpr const char* kDevicePath = "virtual:/devices/virtual/0003:1209:B0C1.0001";
    static constexpr int PROGRAM_SIZE = 512;
    static constexpr int SETTINGS_SIZE = 32;

    struct Settings {
        std::uint8_t trim1 = 0;
        std::uint8_t trim2 = 0;
        std::uint8_t batteryType = 1;
        std::uint8_t motorType = 0;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    VirtualRobot();
    ~VirtualRobot() override;
    VirtualRobot(const VirtualRobot&) = delete;
    VirtualRobot& operator=(const VirtualRobot&) = delete;

    int Enumerate(std::vector<UsbDeviceInfo>& out) override;
    std::unique_ptr<IHidDevice> Open(const std::string& path) override;

    // --- plugging ---------------------------------------------------------------
    // Pulling it out makes every open handle fail for good; plugging it in
    // again gives a new device that must be opened anew.
    void Unplug();
    void Plug();
    bool IsPlugged() const;
    DeviceEvent ArrivalEvent() const;
    DeviceEvent RemovalEvent() const;

    // --- faults -------------------------------------------------------------------
    void SetFailWrites(bool fail);
    // The next n writes succeed, every one after fails.
    void FailWritesAfter(int n);
    void SetFailReads(bool fail);
    // The next n reads fail, then reads succeed again.
    void FailNextReads(int n);
    // Writes and reads hang until released (or the robot is destroyed).
    void SetBlocking(bool block);
    // The next n writes go through, every one after hangs until released
    // with SetBlocking(false); reads still answer. A robot that stops taking
    // a program midway.
    void HoldWritesAfter(int n);
    // Waits until a write or read hangs.
    bool WaitUntilBlocked(std::chrono::milliseconds timeout) const;

    // --- what the robot holds -----------------------------------------------------
    void SetSettings(const Settings& settings);
    Settings CurrentSettings() const;
    void SetSupplyVoltage(std::uint8_t raw);
    std::array<std::uint8_t, PROGRAM_SIZE> Program() const;
    int ProgramCommits() const;
    int SettingsCommits() const;

    // --- what it received ---------------------------------------------------------
    std::vector<RobotReport> Reports() const;
    std::size_t ReportCount() const;
    bool WaitForReports(std::size_t count, std::chrono::milliseconds timeout) const;
    void ClearReports();
    int ReadCount() const;
    // Every report received, 65 bytes each, in order.
    std::vector<std::uint8_t> Dump() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vok
