/*
 * Tests the USB layer that finds the robot, opens it, writes to it and reads from it, using
 * backends whose behaviour each test controls. Path recognition and device-change classification
 * are checked as static functions. The other tests drive a UsbInterface over one of two backends:
 * ScriptedBackend returns a fixed device list, fixed write results and a write count, while
 * VirtualRobot records the reports it receives and can block, fail reads or be unplugged. The
 * notification test shows that Initialize must come before RegisterNotification, and that calling
 * Initialize again stops the watcher and closes the device. The hidapi and udev tests build only
 * with VOK_HAVE_HIDAPI and accept either outcome the machine allows.
 */
#include <atomic>
#include <cctype>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "RobotTestHost.h"
#include "robot/RobotIds.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"

#ifdef VOK_HAVE_HIDAPI
#include "robot/hidapi/HidapiBackend.h"
#include "robot/hidapi/UdevDeviceWatcher.h"
#endif

namespace vok {
namespace {

using namespace std::chrono_literals;
using testing::FakeWatcher;

// One case of the path test: a device path, and whether IsRobotPath is expected to accept it.
struct PathCase {
    const char* path;
    bool robot;
};

// Readable, stable names for the test list.
void PrintTo(const PathCase& c, std::ostream* os) {
    // Keeps at most 48 letters and digits of the path, so "/dev/hidraw0" prints as
    // "other_devhidraw0".
    std::string name;
    for (const char* p = c.path; *p && name.size() < 48; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    *os << (c.robot ? "robot_" : "other_") << name;
}

class RobotPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(RobotPath, IsRecognisedByItsIds) {
    // The path is streamed into the failure message, because the printed name drops its
    // punctuation.
    EXPECT_EQ(UsbInterface::IsRobotPath(GetParam().path), GetParam().robot) << GetParam().path;
}

// Covers both path styles. Backslash forms with VID_ and PID_ fields pass in either letter case,
// and so do sysfs paths whose 0003:vendor:product part carries the same ids. A different product
// id, a different vendor id, a missing PID_ field, a cut-off id, a bare hidraw node and the empty
// string must each be refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, RobotPath,
    ::testing::Values(
        PathCase{
            R"(\\?\hid#vid_1209&pid_b0c1#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
            true},
        PathCase{R"(\\?\HID#VID_1209&PID_B0C1#7&1A2B3C&0&0000)", true},
        PathCase{R"(\\?\HID#VID_1209&PID_B0C2#7&1A2B3C&0&0000)", false},
        PathCase{R"(\\?\HID#VID_046D&PID_B0C1#7&1A2B3C&0&0000)", false},
        PathCase{R"(\\?\HID#VID_1209&MI_00#7&1A2B3C)", false}, // no PID_
        PathCase{R"(\\?\HID#VID_1209&PID_B0)", false},         // cut short
        PathCase{"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:1209:B0C1.0004/hidraw/"
                 "hidraw2",
                 true},
        PathCase{"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:1209:b0c1.000a/hidraw/"
                 "hidraw2",
                 true},
        PathCase{"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:046D:C52B.0001/hidraw/"
                 "hidraw0",
                 false},
        PathCase{"/dev/hidraw0", false}, PathCase{"", false}));

// ClassifyDeviceChange is expected to give 1 for an arrival and 2 for a completed removal, only
// for a device-interface broadcast whose name is a robot path, and 0 for anything else. The out
// path receives the name on a nonzero result and is emptied otherwise. It starts as "left over" so
// both outcomes prove it was written.
TEST(DeviceChange, OnlyArrivalAndRemovalOfTheRobotCount) {
    const std::string robot = "/sys/devices/x/0003:1209:B0C1.0004/hidraw/hidraw2";
    const std::string mouse = "/sys/devices/x/0003:046D:C52B.0001/hidraw/hidraw0";
    struct Case {
        unsigned type;
        unsigned deviceType;
        std::string name;
        int result;
    };
    // A mouse in either direction, a robot name under another device type, and an event other than
    // arrival or removal all classify as 0.
    const Case cases[] = {
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, robot, 1},
        {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, robot, 2},
        {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, mouse, 0},
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, mouse, 0},
        {DBT_DEVICEARRIVAL, 2 /* volume */, robot, 0},
        {0x0007 /* nodes changed */, DBT_DEVTYP_DEVICEINTERFACE, robot, 0},
    };
    for (const Case& c : cases) {
        std::string path = "left over";
        DeviceBroadcast data{c.deviceType, c.name};
        EXPECT_EQ(UsbInterface::ClassifyDeviceChange(c.type, &data, path), c.result);
        EXPECT_EQ(path, c.result ? c.name : "");
    }
    std::string path = "left over";
    // A null broadcast must give 0 and an emptied path, not a read through the pointer.
    EXPECT_EQ(UsbInterface::ClassifyDeviceChange(DBT_DEVICEARRIVAL, nullptr, path), 0);
    EXPECT_EQ(path, "");
}

// Lists what it is given and opens a device that answers as scripted.
class ScriptedBackend : public IHidBackend {
public:
    // Returned as given, robots and other devices mixed, so any filtering seen in the results is
    // done by UsbInterface.
    std::vector<UsbDeviceInfo> devices;
    // Returned by Enumerate as the count of interfaces looked at. EnumerateDevices passes it
    // through unchanged, -1 included.
    int visited = 0;
    // Returned by every Write. 65 is the length WriteReport accepts, and any other value makes it
    // fail.
    int writeResult = 65;
    // Counts Write calls from every device this backend has opened.
    std::atomic<int> writes{0};

    class Device : public IHidDevice {
    public:
        // Keeps a reference, so the backend must outlive each device it opens.
        explicit Device(ScriptedBackend& b) : b_(b) {}
        int Write(const std::uint8_t*, std::size_t) override {
            ++b_.writes;
            return b_.writeResult;
        }
        int GetInputReport(std::uint8_t* data, std::size_t) override {
            data[5] = 0x55;
            return 65;
        }
        // The path is left empty here, yet OpenDevice reports the path it was given, as the open
        // test expects.
        UsbDeviceInfo Info() const override {
            return {RobotVendorId, RobotProductId, 0x0200, "S1", ""};
        }

    private:
        ScriptedBackend& b_;
    };

    // Appends instead of replacing, and returns visited whatever number of entries it appended.
    int Enumerate(std::vector<UsbDeviceInfo>& out) override {
        out.insert(out.end(), devices.begin(), devices.end());
        return visited;
    }
    // Only the empty path fails, which gives the tests a way to force a failed open.
    std::unique_ptr<IHidDevice> Open(const std::string& path) override {
        return path.empty() ? nullptr : std::make_unique<Device>(*this);
    }
};

// Of the four entries, only those with both the robot vendor id and the robot product id are kept,
// in their original order. The result is the backend's count of 4, not the 2 kept.
TEST(UsbInterface, EnumerationKeepsOnlyRobotsInOrderAndCountsEveryInterface) {
    ScriptedBackend backend;
    backend.devices = {{0x046D, 0xC52B, 1, "", "/dev/hidraw0"},
                       {RobotVendorId, RobotProductId, 0x100, "A", "/dev/hidraw1"},
                       {RobotVendorId, 0x0001, 1, "", "/dev/hidraw2"},
                       {RobotVendorId, RobotProductId, 0x100, "B", "/dev/hidraw3"}};
    backend.visited = 4;
    UsbInterface usb(backend);
    std::vector<UsbDeviceInfo> list;
    EXPECT_EQ(usb.EnumerateDevices(list), 4);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].devicePath, "/dev/hidraw1");
    EXPECT_EQ(list[1].devicePath, "/dev/hidraw3");

    // A failed enumeration comes back as -1 and adds nothing to the list.
    backend.visited = -1;
    list.clear();
    EXPECT_EQ(usb.EnumerateDevices(list), -1);
    EXPECT_TRUE(list.empty());
}

TEST(UsbInterface, OpenCloseAndAttributes) {
    ScriptedBackend backend;
    UsbInterface usb(backend);
    UsbDeviceInfo attributes;
    EXPECT_FALSE(usb.OpenDevice("", attributes));
    EXPECT_FALSE(usb.IsOpen());
    // The attributes come from the opened device's Info, with the path taken from the argument.
    ASSERT_TRUE(usb.OpenDevice("/dev/hidraw7", attributes));
    EXPECT_EQ(attributes.versionNumber, 0x0200);
    EXPECT_EQ(attributes.devicePath, "/dev/hidraw7");
    EXPECT_TRUE(usb.IsOpen());
    // A failed re-open leaves nothing open.
    EXPECT_FALSE(usb.OpenDevice("", attributes));
    EXPECT_FALSE(usb.IsOpen());
    ASSERT_TRUE(usb.OpenDevice("/dev/hidraw7", attributes));
    // Close succeeds once; a second close has nothing to close and returns false.
    EXPECT_TRUE(usb.CloseDevice());
    EXPECT_FALSE(usb.CloseDevice());
}

// Each WriteReport sends the message twice, and each write counts only when it returns exactly 65.
TEST(UsbInterface, WritesEachMessageTwiceAndNeedsSixtyFiveBytesEachTime) {
    ScriptedBackend backend;
    UsbInterface usb(backend);
    RobotMessage message;
    message.fill(0x11);
    EXPECT_FALSE(usb.WriteReport(message));
    EXPECT_EQ(backend.writes, 0); // nothing open, nothing touched

    UsbDeviceInfo attributes;
    ASSERT_TRUE(usb.OpenDevice("/dev/hidraw7", attributes));
    EXPECT_TRUE(usb.WriteReport(message));
    EXPECT_EQ(backend.writes, 2);

    backend.writeResult = 64; // a short write is a failure, the second is skipped
    EXPECT_FALSE(usb.WriteReport(message));
    // The count goes from 2 to 3, so the failed write was the only one attempted.
    EXPECT_EQ(backend.writes, 3);
    // A backend error (-1) fails in the same way after one write.
    backend.writeResult = -1;
    EXPECT_FALSE(usb.WriteReport(message));
    EXPECT_EQ(backend.writes, 4);
}

// Over VirtualRobot, each report written is what AsReport builds from the message, and it is sent
// twice. A read takes its bytes from the robot's state.
TEST(UsbInterface, ReportsReachTheRobotAsReportIdZeroAndTheMessage) {
    VirtualRobot robot;
    UsbInterface usb(robot);
    std::vector<UsbDeviceInfo> list;
    ASSERT_EQ(usb.EnumerateDevices(list), 1);
    UsbDeviceInfo attributes;
    ASSERT_TRUE(usb.OpenDevice(list[0].devicePath, attributes));
    RobotMessage message;
    // Bytes 0x80 to 0xBF, all different, so a shifted or truncated copy cannot compare equal.
    for (int i = 0; i < 64; ++i)
        message[i] = static_cast<std::uint8_t>(0x80 + i);
    ASSERT_TRUE(usb.WriteReport(message));
    auto reports = robot.Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], testing::AsReport(message));
    EXPECT_EQ(reports[1], testing::AsReport(message));

    RobotReport in;
    // Prefilled with 0xEE, so the checks below only pass on bytes the read actually wrote.
    in.fill(0xEE);
    robot.SetSupplyVoltage(140);
    ASSERT_TRUE(usb.ReadInputReport(in));
    EXPECT_EQ(in[0], 0);
    // Byte 36 carries the supply voltage that was set, here 140.
    EXPECT_EQ(in[36], 140);
    EXPECT_EQ(in[35], 1); // dry cells until told otherwise

    robot.SetFailReads(true);
    EXPECT_FALSE(usb.ReadInputReport(in));
    // Once the robot is unplugged, writes fail and enumeration reports 0 devices rather than -1.
    robot.Unplug();
    EXPECT_FALSE(usb.WriteReport(message));
    list.clear();
    EXPECT_EQ(usb.EnumerateDevices(list), 0);
    EXPECT_TRUE(list.empty());
}

// WriteReport runs on its own thread and blocks inside the robot. CloseDevice must return while
// that write is blocked and must not abort it. Once unblocked, both copies arrive, and later
// writes fail.
TEST(UsbInterface, CloseDuringAWriteNeitherWaitsForItNorCutsItOff) {
    VirtualRobot robot;
    UsbInterface usb(robot);
    UsbDeviceInfo attributes;
    ASSERT_TRUE(usb.OpenDevice(VirtualRobot::kDevicePath, attributes));
    robot.SetBlocking(true);
    RobotMessage message;
    message.fill(0x42);
    std::atomic<bool> written{false};
    std::thread writer([&] { written = usb.WriteReport(message); });
    // Waits until the writer is inside the robot, so the close really overlaps the write. The 5 s
    // bound stops the test from hanging if it never blocks.
    ASSERT_TRUE(robot.WaitUntilBlocked(5s));
    // The close returns at once; the handle stays alive for the write.
    EXPECT_TRUE(usb.CloseDevice());
    EXPECT_FALSE(usb.IsOpen());
    robot.SetBlocking(false);
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(robot.ReportCount(), 2u);
    // After the close nothing reaches the robot.
    EXPECT_FALSE(usb.WriteReport(message));
    EXPECT_EQ(robot.ReportCount(), 2u);
}

TEST(UsbInterface, NotificationsNeedInitialisationAndAWatcher) {
    VirtualRobot robot;
    FakeWatcher watcher;
    UsbInterface usb(robot, &watcher);
    // Before Initialize, registration fails without starting the watcher.
    EXPECT_FALSE(usb.RegisterNotification());
    EXPECT_EQ(watcher.starts, 0);
    usb.Initialize();
    EXPECT_TRUE(usb.RegisterNotification());
    EXPECT_TRUE(watcher.running);

    // Initialising again turns notifications off and closes the robot.
    UsbDeviceInfo attributes;
    ASSERT_TRUE(usb.OpenDevice(VirtualRobot::kDevicePath, attributes));
    usb.Initialize();
    EXPECT_FALSE(watcher.running);
    EXPECT_FALSE(usb.IsOpen());

    // No watcher is given here, so registration fails even after Initialize.
    UsbInterface without(robot);
    without.Initialize();
    EXPECT_FALSE(without.RegisterNotification());
}

#ifdef VOK_HAVE_HIDAPI
// Uses the real hidapi layer, so the results depend on the machine. The checks only require
// consistency: a count of 0 or more, or -1 when the backend is not Ready, and never more robots
// listed than interfaces counted.
TEST(HidapiBackend, EnumeratesAndRefusesABadPathWithoutCrashing) {
    HidapiBackend backend;
    UsbInterface usb(backend);
    std::vector<UsbDeviceInfo> list;
    int visited = usb.EnumerateDevices(list);
    EXPECT_GE(visited, backend.Ready() ? 0 : -1);
    // std::max turns a count of -1 into a bound of 0 for the list size.
    EXPECT_LE(list.size(), static_cast<std::size_t>(std::max(visited, 0)));
    UsbDeviceInfo attributes;
    EXPECT_FALSE(usb.OpenDevice("/nonexistent/hidraw99", attributes));
}

// Start either succeeds with a valid descriptor, which Stop resets to -1, or fails with a
// non-empty reason and no descriptor.
TEST(UdevDeviceWatcher, StartsOrSaysWhyNot) {
    UdevDeviceWatcher watcher;
    if (watcher.Start()) {
        EXPECT_TRUE(watcher.IsRunning());
        EXPECT_GE(watcher.FileDescriptor(), 0);
        watcher.ReadEvents(); // nothing waits; must not block
        watcher.Stop();
        EXPECT_EQ(watcher.FileDescriptor(), -1);
    } else {
        EXPECT_FALSE(watcher.Why().empty());
        EXPECT_EQ(watcher.FileDescriptor(), -1);
    }
}
#endif

} // namespace
} // namespace vok
