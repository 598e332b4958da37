// Finding, opening, letting go of and re-finding the robot.

#include <gtest/gtest.h>

#include "RobotTestHost.h"

namespace vok {
namespace {

using namespace std::chrono_literals;
using testing::RobotHost;
using Lines = std::vector<std::string>;

TEST(RobotPresence, StartUpWithTheRobotReadsItsInformation) {
    RobotHost host;
    // Raw settings the virtual robot reports. The view is expected to show them as {2, 1, 2}.
    host.robot.SetSettings({0, 4, 2, 2});
    // The raw supply value 133 is expected to appear below as "2.6 v" and not in red.
    host.robot.SetSupplyVoltage(133);
    host.presence.Start();
    ASSERT_TRUE(host.PumpUntilLogged(texts::kInfoRead));
    EXPECT_EQ(host.log.lines,
              (Lines{texts::kUsbReady, texts::kRobotOpenedAtStart, texts::kInfoRead}));
    EXPECT_TRUE(host.watcher.running);
    EXPECT_GE(host.view.toolBarRefreshes, 1);
    // Counts the ShowControls entries taken from the queue. The window's part arrives only through
    // PumpOne.
    EXPECT_EQ(host.controlsShown, 1);
    ASSERT_EQ(host.view.values.size(), 1u);
    EXPECT_EQ(host.view.values[0], (testing::RecordingView::Values{2, 1, 2}));
    EXPECT_EQ(host.view.information.title, "テヌカ接続中");
    EXPECT_EQ(host.view.information.voltage.voltageLine, " 電源電圧：2.6 v\n\n");
    EXPECT_FALSE(host.view.information.voltage.red);
}

TEST(RobotPresence, StartUpWithoutTheRobotThenPlugItIn) {
    RobotHost host;
    host.robot.Unplug();
    host.presence.Start();
    EXPECT_EQ(host.log.lines, (Lines{texts::kUsbReady, texts::kRobotNotFoundAtStart}));
    EXPECT_EQ(host.view.information.title, "テヌカ未接続");
    EXPECT_TRUE(host.watcher.running); // registered even without a robot
    EXPECT_FALSE(host.worker->IsRunning());

    // Two arrivals in a burst restart the timer: one rescan follows.
    host.robot.Plug();
    DeviceEvent arrival = host.robot.ArrivalEvent();
    EXPECT_TRUE(host.presence.OnDeviceChange(arrival.eventType, &arrival.data));
    EXPECT_TRUE(host.presence.OnDeviceChange(arrival.eventType, &arrival.data));
    // Each arrival restarts timer 12 for 1000 ms, and nothing is queued, so a burst leads to a
    // single rescan when the timer fires.
    EXPECT_EQ(host.timer.started, (std::vector<std::pair<int, int>>{{12, 1000}, {12, 1000}}));
    EXPECT_EQ(host.port.Pending(), 0u);

    // A timer id the presence logic does not own returns false and kills no timer.
    EXPECT_FALSE(host.presence.OnTimer(10));
    EXPECT_TRUE(host.timer.killed.empty());
    EXPECT_TRUE(host.presence.OnTimer(ROBOT_RESCAN_TIMER));
    EXPECT_EQ(host.timer.killed, std::vector<int>{12});
    ASSERT_TRUE(host.PumpUntilLogged(texts::kInfoRead));
    EXPECT_EQ(host.log.lines, (Lines{texts::kUsbReady, texts::kRobotNotFoundAtStart,
                                     texts::kRobotOpenedByRescan, texts::kInfoRead}));
    // The rescan is posted by OnTimer and handled through the queue, so it is the first event
    // handled.
    EXPECT_EQ(host.handled.front(), RobotEvent{RobotRescan{}});
}

TEST(RobotPresence, RescanThatFindsNothing) {
    RobotHost host;
    host.StartConnected();
    host.robot.Unplug();
    host.presence.RescanRobot();
    // StartConnected() cleared the log, so only the rescan's line is present.
    EXPECT_EQ(host.log.lines, Lines{texts::kRobotNotFoundByRescan});
    EXPECT_FALSE(host.worker->IsRunning());
    EXPECT_EQ(host.view.information.title, "テヌカ未接続");
    EXPECT_EQ(host.page.trimPosition.load(), 0);
}

TEST(RobotPresence, UnplugWhileIdleDetaches) {
    RobotHost host;
    host.robot.SetSettings({0, 6, 1, 0});
    host.StartConnected();
    // The trim position comes from the settings {0, 6, 1, 0}, and detaching must reset it to 0.
    ASSERT_EQ(host.page.trimPosition.load(), 3);
    const int hidden = host.view.hidden;

    host.robot.Unplug();
    DeviceEvent removal = host.robot.RemovalEvent();
    host.presence.OnDeviceChange(removal.eventType, &removal.data);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));
    // The removal is turned into RobotLost on the queue. The view and the log change only once it
    // is pumped.
    EXPECT_EQ(host.handled.back(), RobotEvent{RobotLost{}});
    EXPECT_EQ(host.log.lines, Lines{texts::kRobotClosed});
    EXPECT_FALSE(host.usb.IsOpen());
    EXPECT_FALSE(host.worker->IsRunning());
    EXPECT_EQ(host.view.information.title, "テヌカ未接続");
    EXPECT_GT(host.view.hidden, hidden);
    EXPECT_EQ(host.page.trimPosition.load(), 0);
}

TEST(RobotPresence, OtherDevicesComingAndGoingAreIgnored) {
    RobotHost host;
    host.StartConnected();
    // A device path that is not the robot's. Neither its removal nor its arrival may close the
    // link or start the rescan timer.
    DeviceBroadcast mouse{DBT_DEVTYP_DEVICEINTERFACE,
                          "/sys/devices/x/0003:046D:C52B.0001/hidraw/hidraw0"};
    EXPECT_TRUE(host.presence.OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, &mouse));
    EXPECT_TRUE(host.presence.OnDeviceChange(DBT_DEVICEARRIVAL, &mouse));
    EXPECT_EQ(host.port.Pending(), 0u);
    EXPECT_TRUE(host.timer.started.empty());
    EXPECT_TRUE(host.usb.IsOpen());
}

TEST(RobotPresence, DetachWithNothingOpenLogsNothingButResetsTheView) {
    RobotHost host;
    host.robot.Unplug();
    host.presence.Start();
    host.log.lines.clear();
    const int hidden = host.view.hidden;
    const int refreshes = host.view.toolBarRefreshes;
    // A value the detach must reset even though no device is open.
    host.page.trimPosition = 5; // the pupil moved it meanwhile
    host.presence.DetachRobot();
    EXPECT_TRUE(host.log.lines.empty());
    EXPECT_GT(host.view.hidden, hidden);
    EXPECT_GT(host.view.toolBarRefreshes, refreshes);
    EXPECT_EQ(host.page.trimPosition.load(), 0);
    EXPECT_FALSE(host.view.information.connected);
}

TEST(RobotPresence, RescanWhileConnectedReopensWithoutRestartingTheWorker) {
    RobotHost host;
    host.StartConnected();
    // Recorded so the test can show that the later transfer triggers no new information read.
    const int reads = host.robot.ReadCount();
    host.presence.RescanRobot();
    EXPECT_EQ(host.log.lines, Lines{texts::kRobotOpenedByRescan});
    // Still idle: a new worker would be starting and read the robot again.
    EXPECT_EQ(host.worker->State(), Idle);
    EXPECT_TRUE(host.worker->IsRunning());
    EXPECT_TRUE(host.usb.IsOpen());

    // The running worker sends through the re-opened device.
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
    // 16 blocks and the end message, each sent twice, make 34 reports.
    EXPECT_EQ(host.robot.ReportCount(), 34u);
    EXPECT_EQ(host.robot.ReadCount(), reads);
    EXPECT_EQ(host.log.lines, (Lines{texts::kRobotOpenedByRescan, texts::kSendingFlowchart,
                                     texts::kTransferFinished}));
}

TEST(RobotPresence, ReconnectShowsTheLastVoltageUntilNewInformationArrives) {
    RobotHost host;
    host.robot.SetSupplyVoltage(109);
    host.robot.SetSettings({0, 0, 2, 0});
    host.StartConnected();
    host.presence.DetachRobot();
    // Detaching resets the view to the information for "not connected" with zero values.
    EXPECT_EQ(host.view.information, ComposeInformation(false, 0, 0));
    // Reads fail, so the rescan gets no new information and the view still shows the last voltage,
    // 109 shown as "2.1 v", with the charging advice.
    host.robot.SetFailReads(true);
    host.presence.RescanRobot();
    EXPECT_EQ(host.view.information.voltage.voltageLine, " 電源電圧：2.1 v\n\n");
    EXPECT_EQ(host.view.information.voltage.adviceLine, " 充電してください\n\n");
}

} // namespace
} // namespace vok
