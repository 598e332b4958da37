/*
 * Simulates the robot as an HID backend. Enumerate and Open hand out VirtualDevice handles that
 * share one State under a single mutex. A write records the raw report and feeds its message to
 * Receive, which stages data blocks and commits them when an end of transfer arrives. A read
 * returns an information report built from the current settings and supply voltage. The control
 * methods inject failures, hang calls, unplug the robot and wait for activity. An epoch number
 * stops handles opened before an unplug from working, and one condition variable wakes every
 * waiter.
 */
#include "robot/VirtualRobot.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "robot/RobotIds.h"
#include "robot/RobotProtocol.h"

namespace vok {

struct VirtualRobot::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;

    bool plugged = true;
    int epoch = 0; // which plug-in an open handle belongs to
    bool shutdown = false;

    bool failWrites = false;
    int writesBeforeFailure = -1; // -1: no limit
    bool failReads = false;
    int readsToFail = 0;
    bool blocking = false;
    int writesBeforeHold = -1; // -1: no limit
    // How many Write or GetInputReport calls are hanging in WaitWhileBlocked right now.
    int blocked = 0;

    Settings settings;
    std::uint8_t supplyVoltage = 150;
    std::array<std::uint8_t, PROGRAM_SIZE> staging{};
    std::array<std::uint8_t, PROGRAM_SIZE> program{};
    int blocksSinceCommit = 0;
    int programCommits = 0;
    int settingsCommits = 0;

    // Every accepted write as a raw 65-byte report, report id included.
    std::vector<RobotReport> reports;
    int reads = 0;

    State() {
        staging.fill(0xFF);
        program.fill(0xFF);
    }

    // Hangs while the robot is made to; false when it went away meanwhile.
    bool WaitWhileBlocked(std::unique_lock<std::mutex>& lock, int openedEpoch, bool write) {
        // Reads are held only by blocking; writes are also held once the write countdown has
        // reached 0.
        auto held = [&] { return blocking || (write && writesBeforeHold == 0); };
        if (held()) {
            // The notify lets WaitUntilBlocked see the new count.
            ++blocked;
            changed.notify_all();
            // Shutdown also ends the wait, so the destructor frees calls that are still hanging.
            changed.wait(lock, [&] { return !held() || shutdown; });
            --blocked;
        }
        // Checked after any wait: a handle from before an unplug fails even after a re-plug.
        return plugged && epoch == openedEpoch && !shutdown;
    }

    void Receive(const std::uint8_t* message) {
        if (message[0] == MSG_DATA_BLOCK) {
            // The address is little-endian in bytes 1 and 2, the length is in byte 3 and the
            // payload starts at byte 4, so at most 60 bytes fit. Bytes 0x10 and 0x01 give address
            // 272.
            const int address = message[1] | (message[2] << 8);
            const int length = message[3];
            if (length > static_cast<int>(MESSAGE_SIZE) - 4 || address + length > PROGRAM_SIZE)
                return; // beyond what this robot keeps
            // The first block after a commit resets staging to 0xFF, so each commit holds only one
            // transfer's blocks; a block that arrives twice just rewrites the same bytes.
            if (blocksSinceCommit++ == 0)
                staging.fill(0xFF);
            std::copy(message + 4, message + 4 + length, staging.begin() + address);
        } else if (message[0] == MSG_END_OF_TRANSFER) {
            // Every message comes twice; the second end finds nothing new.
            if (blocksSinceCommit == 0)
                return;
            // Reset before the area check, so an unknown area or a failed settings check discards
            // the staged blocks.
            blocksSinceCommit = 0;
            if (message[3] == AREA_PROGRAM) {
                program = staging;
                ++programCommits;
            } else if (message[3] == AREA_SETTINGS) {
                // Checks the pairs (0,1) through (10,11): each odd byte must be the complement of
                // the byte before it, so 0x12 needs 0xED. Only bytes 4, 6, 8 and 10 become
                // settings.
                for (int i = 0; i < 12; i += 2)
                    if (static_cast<std::uint8_t>(~staging[i]) != staging[i + 1])
                        return; // a value that does not match its complement
                settings = Settings{staging[4], staging[6], staging[8], staging[10]};
                ++settingsCommits;
            }
        }
    }
};

namespace {

class VirtualDevice final : public IHidDevice {
public:
    VirtualDevice(std::shared_ptr<VirtualRobot::State> state, int epoch)
        : state_(std::move(state)), epoch_(epoch) {}

    int Write(const std::uint8_t* data, std::size_t length) override {
        std::unique_lock lock(state_->mutex);
        if (!state_->WaitWhileBlocked(lock, epoch_, true) || length == 0 || !data)
            return -1;
        // The hold countdown drops even when the write then fails: HoldWritesAfter(2) lets two
        // writes through and hangs the third.
        if (state_->writesBeforeHold > 0)
            --state_->writesBeforeHold;
        // FailWritesAfter(n) lets n writes pass; 0 fails the next one.
        if (state_->failWrites || state_->writesBeforeFailure == 0)
            return -1;
        if (state_->writesBeforeFailure > 0)
            --state_->writesBeforeFailure;
        RobotReport report{};
        // At most 65 bytes are kept and a shorter write is zero-padded; Receive gets the bytes
        // after the report id.
        std::copy(data, data + std::min(length, REPORT_SIZE), report.begin());
        state_->reports.push_back(report);
        state_->Receive(report.data() + 1);
        state_->changed.notify_all();
        // Returns the length asked for, even beyond 65.
        return static_cast<int>(length);
    }

    int GetInputReport(std::uint8_t* data, std::size_t length) override {
        std::unique_lock lock(state_->mutex);
        if (!state_->WaitWhileBlocked(lock, epoch_, false) || !data)
            return -1;
        // Counted before the failure checks, so ReadCount includes failed reads.
        ++state_->reads;
        state_->changed.notify_all();
        if (state_->failReads)
            return -1;
        if (state_->readsToFail > 0) {
            --state_->readsToFail;
            return -1;
        }
        RobotReport report{};
        report[INFO_TRIM1] = state_->settings.trim1;
        report[INFO_TRIM2] = state_->settings.trim2;
        report[INFO_BATTERY] = state_->settings.batteryType;
        report[INFO_VOLTAGE] = state_->supplyVoltage;
        report[INFO_MOTOR] = state_->settings.motorType;
        const std::size_t n = std::min(length, REPORT_SIZE);
        std::copy(report.begin(), report.begin() + n, data);
        return static_cast<int>(n);
    }

    UsbDeviceInfo Info() const override {
        return UsbDeviceInfo{RobotVendorId, RobotProductId, 0x0100, "VIRTUAL-0001",
                             VirtualRobot::kDevicePath};
    }

private:
    std::shared_ptr<VirtualRobot::State> state_;
    int epoch_;
};

} // namespace

VirtualRobot::VirtualRobot() : state_(std::make_shared<State>()) {}

// Handles share State, so it outlives the robot; after shutdown every call returns -1.
VirtualRobot::~VirtualRobot() {
    std::lock_guard g(state_->mutex);
    state_->shutdown = true;
    state_->changed.notify_all();
}

int VirtualRobot::Enumerate(std::vector<UsbDeviceInfo>& out) {
    std::lock_guard g(state_->mutex);
    if (!state_->plugged)
        return 0;
    out.push_back(
        UsbDeviceInfo{RobotVendorId, RobotProductId, 0x0100, "VIRTUAL-0001", kDevicePath});
    return 1;
}

std::unique_ptr<IHidDevice> VirtualRobot::Open(const std::string& path) {
    std::lock_guard g(state_->mutex);
    if (!state_->plugged || path != kDevicePath)
        return nullptr;
    // The handle is tied to the current epoch.
    return std::make_unique<VirtualDevice>(state_, state_->epoch);
}

void VirtualRobot::Unplug() {
    std::lock_guard g(state_->mutex);
    state_->plugged = false;
    // Bumps the epoch even when the robot is already unplugged; Plug bumps it only on a real
    // re-plug.
    ++state_->epoch;
    state_->changed.notify_all();
}

void VirtualRobot::Plug() {
    std::lock_guard g(state_->mutex);
    if (!state_->plugged) {
        state_->plugged = true;
        ++state_->epoch;
    }
}

bool VirtualRobot::IsPlugged() const {
    std::lock_guard g(state_->mutex);
    return state_->plugged;
}

DeviceEvent VirtualRobot::ArrivalEvent() const {
    return DeviceEvent{DBT_DEVICEARRIVAL, DeviceBroadcast{DBT_DEVTYP_DEVICEINTERFACE, kDevicePath}};
}

DeviceEvent VirtualRobot::RemovalEvent() const {
    return DeviceEvent{DBT_DEVICEREMOVECOMPLETE,
                       DeviceBroadcast{DBT_DEVTYP_DEVICEINTERFACE, kDevicePath}};
}

void VirtualRobot::SetFailWrites(bool fail) {
    std::lock_guard g(state_->mutex);
    state_->failWrites = fail;
    // Clears any countdown set by FailWritesAfter.
    state_->writesBeforeFailure = -1;
}

void VirtualRobot::FailWritesAfter(int n) {
    std::lock_guard g(state_->mutex);
    state_->writesBeforeFailure = std::max(n, 0);
}

void VirtualRobot::SetFailReads(bool fail) {
    std::lock_guard g(state_->mutex);
    state_->failReads = fail;
}

void VirtualRobot::FailNextReads(int n) {
    std::lock_guard g(state_->mutex);
    state_->readsToFail = std::max(n, 0);
}

void VirtualRobot::SetBlocking(bool block) {
    std::lock_guard g(state_->mutex);
    state_->blocking = block;
    // Releasing the block also clears the write hold.
    if (!block)
        state_->writesBeforeHold = -1;
    state_->changed.notify_all();
}

void VirtualRobot::HoldWritesAfter(int n) {
    std::lock_guard g(state_->mutex);
    state_->writesBeforeHold = std::max(n, 0);
    state_->changed.notify_all();
}

bool VirtualRobot::WaitUntilBlocked(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // True once some call hangs in WaitWhileBlocked, which notifies on entry.
    return state_->changed.wait_for(lock, timeout, [&] { return state_->blocked > 0; });
}

void VirtualRobot::SetSettings(const Settings& settings) {
    std::lock_guard g(state_->mutex);
    state_->settings = settings;
}

VirtualRobot::Settings VirtualRobot::CurrentSettings() const {
    std::lock_guard g(state_->mutex);
    return state_->settings;
}

void VirtualRobot::SetSupplyVoltage(std::uint8_t raw) {
    std::lock_guard g(state_->mutex);
    state_->supplyVoltage = raw;
}

std::array<std::uint8_t, VirtualRobot::PROGRAM_SIZE> VirtualRobot::Program() const {
    std::lock_guard g(state_->mutex);
    return state_->program;
}

int VirtualRobot::ProgramCommits() const {
    std::lock_guard g(state_->mutex);
    return state_->programCommits;
}

int VirtualRobot::SettingsCommits() const {
    std::lock_guard g(state_->mutex);
    return state_->settingsCommits;
}

std::vector<RobotReport> VirtualRobot::Reports() const {
    std::lock_guard g(state_->mutex);
    return state_->reports;
}

std::size_t VirtualRobot::ReportCount() const {
    std::lock_guard g(state_->mutex);
    return state_->reports.size();
}

bool VirtualRobot::WaitForReports(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    // Each write adds one report, so a message sent twice adds two.
    return state_->changed.wait_for(lock, timeout, [&] { return state_->reports.size() >= count; });
}

void VirtualRobot::ClearReports() {
    std::lock_guard g(state_->mutex);
    state_->reports.clear();
}

int VirtualRobot::ReadCount() const {
    std::lock_guard g(state_->mutex);
    return state_->reads;
}

std::vector<std::uint8_t> VirtualRobot::Dump() const {
    std::lock_guard g(state_->mutex);
    std::vector<std::uint8_t> bytes;
    // The result is every report's 65 bytes, one after another, in write order.
    bytes.reserve(state_->reports.size() * REPORT_SIZE);
    for (const auto& r : state_->reports)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

} // namespace vok
