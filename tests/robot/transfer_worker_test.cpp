// The worker and the window's handling of what it posts, against the
// virtual robot.

#include <gtest/gtest.h>

#include <thread>

#include "RobotTestHost.h"
#include "codegen/ObjectCode.h"
#include "codegen/TNKProgramManager.h"

namespace vok {
namespace {

using namespace std::chrono_literals;
using testing::AsReport;
using testing::RobotHost;
using testing::Twice;

// The messages one program image makes: its 16 blocks of 32 bytes, then the program area's end of
// transfer. Twice doubles this to the 34 reports the robot takes.
std::vector<RobotMessage> ProgramMessages(const ProgramImage& image) {
    std::vector<RobotMessage> messages;
    for (int i = 0; i < 16; ++i)
        messages.push_back(MakeBlock(image, i));
    messages.push_back(MakeEndOfTransfer(AREA_PROGRAM));
    return messages;
}

TEST(TransferWorker, FlowchartProgramGoesOutAsThirtyFourReports) {
    testing::SmallChart small;
    RobotHost host;
    host.worker->SetChart(&small.chart);
    host.StartConnected();

    host.worker->RequestTransfer(KIND_FLOWCHART);
    // Waiting for the close line covers the whole transfer, because the default after-transfer
    // choice lets the robot go.
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));

    // The image as the chart compiles it, checked independently where it matters.
    ProgramImage image = BuildProgramImage(small.chart);
    // The first four bytes are zero and the start symbol's four instruction bytes fill bytes 4 to
    // 7. So each slot takes four bytes and slot n begins at byte 4n; slot 4, at byte 16, is empty
    // (0xFF).
    EXPECT_EQ(image[0] | image[1] | image[2] | image[3], 0);
    CodePair start;
    for (const auto& object : small.chart.Objects())
        if (object->Kind() == KIND_START)
            start = ObjectCode(*object, small.addresses);
    // A start code of zero would make the instruction byte checks prove nothing.
    ASSERT_NE(start.codeA, 0u);
    EXPECT_EQ(image[4], start.InstructionByte(0));
    EXPECT_EQ(image[7], start.InstructionByte(3));
    EXPECT_EQ(image[16], 0xFF); // slot 4 holds nothing

    auto reports = host.robot.Reports();
    ASSERT_EQ(reports.size(), 34u);
    EXPECT_EQ(reports, Twice(ProgramMessages(image)));
    auto program = host.robot.Program();
    EXPECT_TRUE(std::equal(program.begin(), program.end(), image.begin()));

    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingFlowchart, texts::kTransferFinished,
                                        texts::kRobotClosed}));
    // The window was disabled once for the transfer and given back. The port is closed and the
    // worker Stopped because the robot was let go.
    EXPECT_EQ(host.windowDisables, 1);
    EXPECT_TRUE(host.windowEnabled);
    EXPECT_FALSE(host.usb.IsOpen());
    EXPECT_EQ(host.worker->State(), Stopped);
}

TEST(TransferWorker, EmptyChartIsSentWithoutComplaint) {
    testing::SmallChart small;
    // Deleting every symbol leaves an empty chart. It must send the same 34 reports as
    // EmptyProgramImage rather than be refused.
    small.chart.SelectAll();
    small.chart.DeleteSelection();
    RobotHost host;
    host.worker->SetChart(&small.chart);
    host.StartConnected();
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
    EXPECT_EQ(host.robot.Reports(), Twice(ProgramMessages(EmptyProgramImage())));
}

TEST(TransferWorker, DetachChoiceAfterAFlowchartTransfer) {
    for (int choice : {AFTER_TRANSFER_KEEP, AFTER_TRANSFER_DETACH}) {
        SCOPED_TRACE(choice);
        RobotHost host;
        host.StartConnected();
        host.page.afterTransfer = choice;
        host.worker->RequestTransfer(KIND_FLOWCHART);
        ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
        // The worker posts "finished" just before it goes idle.
        const int expected = choice == AFTER_TRANSFER_KEEP ? Idle : Stopped;
        ASSERT_TRUE(host.PumpUntil([&] { return host.worker->State() == expected; }));
        host.PumpUntil([&] { return host.port.Pending() == 0; });
        // The last event the window handled is the finished report, with the outcome that matches
        // the choice.
        ASSERT_FALSE(host.handled.empty());
        EXPECT_EQ(host.handled.back(),
                  RobotEvent{TransferStatusReport{choice == AFTER_TRANSFER_KEEP
                                                      ? TransferOutcome::Finished
                                                      : TransferOutcome::FinishedAndDetach}});
        EXPECT_EQ(host.usb.IsOpen(), choice == AFTER_TRANSFER_KEEP);
        EXPECT_EQ(host.log.Contains(texts::kRobotClosed), choice == AFTER_TRANSFER_DETACH);
        EXPECT_EQ(host.presence.Information().connected, choice == AFTER_TRANSFER_KEEP);
    }
}

TEST(TransferWorker, UserSettingsGoOutFromThePageAndTheRobotIsAlwaysDetached) {
    RobotHost host;
    // The robot's bytes (6, 0xF9) are trim position -6 in the table. Battery type 2 shows as item
    // 1 and motor type 1 as item 1.
    host.robot.SetSettings({6, 0xF9, 2, 1});
    host.StartConnected();
    // The page shows the robot's values...
    EXPECT_EQ(host.page.trimPosition.load(), -6);
    EXPECT_EQ(host.page.batteryItem.load(), 1);
    EXPECT_EQ(host.page.motorItem.load(), 1);
    ASSERT_FALSE(host.view.values.empty());
    EXPECT_EQ(host.view.values.back(), (testing::RecordingView::Values{-6, 1, 1}));

    // ...and sending it unchanged gives the same bytes back.
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    // A reread first, then reports and log are cleared so only the settings transfer is compared.
    host.presence.RereadInformation();
    ASSERT_TRUE(host.Settle());
    host.robot.ClearReports();
    host.log.lines.clear();
    host.worker->RequestTransfer(KIND_USER_SETTINGS);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));

    RobotMessage block = MakeUserSettingsBlock(-6, 2, 1);
    // One settings block and the settings end of transfer, each written twice. The robot ends with
    // exactly the bytes it started with, committed once.
    EXPECT_EQ(host.robot.Reports(), Twice({block, MakeEndOfTransfer(AREA_SETTINGS)}));
    EXPECT_EQ(block[8], 6);
    EXPECT_EQ(block[10], 0xF9);
    EXPECT_EQ(block[12], 2);
    EXPECT_EQ(block[14], 1);
    EXPECT_EQ(host.robot.CurrentSettings(), (VirtualRobot::Settings{6, 0xF9, 2, 1}));
    EXPECT_EQ(host.robot.SettingsCommits(), 1);
    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingSettings, texts::kTransferFinished,
                                        texts::kRobotClosed}));
    // Detached: the page is reset and hidden.
    EXPECT_EQ(host.page.trimPosition.load(), 0);
    EXPECT_EQ(host.page.batteryItem.load(), 0);
}

TEST(TransferWorker, ChangedPageValuesReachTheRobot) {
    RobotHost host;
    host.StartConnected();
    host.presence.RereadInformation();
    ASSERT_TRUE(host.Settle());
    // Position 4 is the pair (0xFD, 6). Battery item 1 becomes type 2 and motor item 2 becomes
    // type 2.
    host.page.trimPosition = 4;
    host.page.batteryItem = 1;
    host.page.motorItem = 2;
    host.worker->RequestTransfer(KIND_USER_SETTINGS);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));
    EXPECT_EQ(host.robot.CurrentSettings(), (VirtualRobot::Settings{0xFD, 6, 2, 2}));
}

TEST(TransferWorker, MachineCodeFileGoesOutUnchangedAndTheBufferIsEmptied) {
    RobotHost host;
    host.StartConnected();
    CMachineData::Bytes bytes;
    for (int i = 0; i < 512; ++i)
        bytes[i] = static_cast<std::uint8_t>(255 - i % 251);
    host.machine.Load(bytes);
    host.worker->RequestMachineCodeTransfer();
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));

    ProgramImage image;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    EXPECT_EQ(host.robot.Reports(), Twice(ProgramMessages(image)));
    EXPECT_EQ(host.robot.Program(), bytes);
    // After the send the machine-code buffer is emptied: nothing loaded and every byte 0xFF.
    EXPECT_EQ(host.machine.Loaded(), 0);
    CMachineData::Bytes empty;
    empty.fill(0xFF);
    EXPECT_EQ(host.machine.Snapshot(), empty);
    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingMachineCode, texts::kTransferFinished,
                                        texts::kRobotClosed}));
}

TEST(TransferWorker, EmptyMachineCodeBufferSendsSixteenBlankMessages) {
    RobotHost host;
    host.StartConnected();
    // With nothing loaded, each of the 16 messages is all 0xFF, header included. The robot records
    // no program commit.
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    host.worker->RequestMachineCodeTransfer();
    ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
    RobotMessage blank;
    blank.fill(0xFF);
    std::vector<RobotMessage> expected(16, blank);
    expected.push_back(MakeEndOfTransfer(AREA_PROGRAM));
    EXPECT_EQ(host.robot.Reports(), Twice(expected));
    EXPECT_EQ(host.robot.ProgramCommits(), 0);
}

TEST(TransferWorker, DeviceNotReadyInEveryCaseThatGivesIt) {
    // Each refused request logs this line once. The unknown-kind case at the end is the exception
    // that logs nothing.
    const std::string notReady = texts::kDeviceNotReady;
    {
        SCOPED_TRACE("no robot at start");
        RobotHost host;
        host.robot.Unplug();
        host.presence.Start();
        host.log.lines.clear();
        host.worker->RequestTransfer(KIND_FLOWCHART);
        // Requests are refused one by one, so two requests give two lines.
        host.worker->RequestTransfer(KIND_FLOWCHART);
        EXPECT_EQ(host.log.lines, (std::vector<std::string>{notReady, notReady}));
    }
    {
        SCOPED_TRACE("after a detach, on the settings page too");
        RobotHost host;
        host.StartConnected();
        // Settings transfers are refused after a detach just as flowchart ones are, and nothing
        // reaches the robot.
        host.presence.DetachRobot();
        host.log.lines.clear();
        host.worker->RequestTransfer(KIND_USER_SETTINGS);
        EXPECT_EQ(host.log.lines, std::vector<std::string>{notReady});
        EXPECT_TRUE(host.robot.Reports().empty());
    }
    {
        SCOPED_TRACE("still reading the robot's information");
        RobotHost host;
        // Reads keep failing, so the worker is still reading the information with the port open. A
        // transfer request then is refused, and the worker does not enter SendFlow.
        host.robot.SetFailReads(true);
        host.presence.Start();
        ASSERT_TRUE(host.usb.IsOpen());
        host.log.lines.clear();
        host.worker->RequestTransfer(KIND_FLOWCHART);
        EXPECT_EQ(host.log.lines, std::vector<std::string>{notReady});
        EXPECT_NE(host.worker->State(), SendFlow);
    }
    {
        SCOPED_TRACE("busy with a transfer");
        RobotHost host;
        host.StartConnected();
        host.robot.SetBlocking(true);
        host.worker->RequestTransfer(KIND_FLOWCHART);
        // The first transfer is stuck in a write, so the second request is refused while it runs.
        ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
        host.worker->RequestTransfer(KIND_FLOWCHART);
        EXPECT_EQ(host.log.lines, std::vector<std::string>{notReady});
        host.robot.SetBlocking(false);
        ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));
        EXPECT_EQ(host.robot.ReportCount(), 34u); // the second request sent nothing
    }
    {
        SCOPED_TRACE("a kind the worker does not know: nothing at all");
        RobotHost host;
        host.StartConnected();
        // Kind 2 matches none the worker knows. It logs nothing and stays Idle, and after a detach
        // it still logs nothing, where a known kind would log kDeviceNotReady.
        host.worker->RequestTransfer(static_cast<TransferKind>(2));
        EXPECT_TRUE(host.log.lines.empty());
        EXPECT_EQ(host.worker->State(), Idle);
        host.robot.Unplug();
        host.presence.DetachRobot();
        host.log.lines.clear();
        host.worker->RequestTransfer(static_cast<TransferKind>(2));
        EXPECT_TRUE(host.log.lines.empty());
    }
}

TEST(TransferWorker, InitialInformationIsRetriedUntilItIsRead) {
    RobotHost host;
    // Three failed reads, then a good one: the first read is retried, so there are four reads in
    // all. Controls are shown once and one read line is logged. 124 gives the same line, red flag
    // and advice as the battery type 1 row for 124 in the protocol test.
    host.robot.FailNextReads(3);
    host.robot.SetSupplyVoltage(124);
    host.presence.Start();
    ASSERT_TRUE(host.PumpUntilLogged(texts::kInfoRead));
    EXPECT_EQ(host.robot.ReadCount(), 4);
    EXPECT_EQ(host.controlsShown, 1);
    EXPECT_EQ(host.log.lines, (std::vector<std::string>{
                                  texts::kUsbReady, texts::kRobotOpenedAtStart, texts::kInfoRead}));
    const InformationDisplay& info = host.view.information;
    EXPECT_TRUE(info.connected);
    EXPECT_EQ(info.voltage.voltageLine, " 電源電圧：2.4 v\n\n");
    EXPECT_TRUE(info.voltage.red);
    EXPECT_EQ(info.voltage.adviceLine, " 電池を交換してください\n\n");
}

TEST(TransferWorker, RereadReadsOnceWhileTheRobotIsOpenAndIsNotRetried) {
    RobotHost host;
    host.StartConnected();
    const int reads = host.robot.ReadCount();
    const std::size_t infos = host.view.values.size();

    // 100 reads as 1.9 v. The test first waits for the values view to grow by one, then for the
    // worker to go idle.
    host.robot.SetSupplyVoltage(100);
    host.presence.RereadInformation();
    ASSERT_TRUE(host.PumpUntil([&] { return host.view.values.size() == infos + 1; }));
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(host.robot.ReadCount(), reads + 1);
    EXPECT_EQ(host.view.information.voltage.voltageLine, " 電源電圧：1.9 v\n\n");

    // A failed re-read is not retried: the worker just goes idle.
    host.robot.SetFailReads(true);
    // A failing reread is tried once, so the read count grows by exactly one.
    host.presence.RereadInformation();
    ASSERT_TRUE(host.PumpUntilIdle());
    EXPECT_EQ(host.robot.ReadCount(), reads + 2);
    // No "read" log line for re-reads.
    EXPECT_TRUE(host.log.lines.empty());

    // Once the robot is let go there is nothing to read.
    host.robot.SetFailReads(false);
    host.presence.DetachRobot();
    ASSERT_FALSE(host.usb.IsOpen());
    // After the detach, a reread changes neither the worker state nor the read count.
    const int detached = host.worker->State();
    host.presence.RereadInformation();
    EXPECT_EQ(host.worker->State(), detached);
    ASSERT_TRUE(host.PumpUntil([&] { return host.port.Pending() == 0; }));
    EXPECT_EQ(host.robot.ReadCount(), reads + 2);
}

TEST(TransferWorker, WriteFailureStopsTheTransferAndDetaches) {
    struct Case {
        const char* started;
        TransferKind kind;
    };
    const Case cases[] = {
        {texts::kSendingFlowchart, KIND_FLOWCHART},
        {texts::kSendingSettings, KIND_USER_SETTINGS},
        {texts::kSendingMachineCode, KIND_MACHINE_CODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        RobotHost host;
        host.StartConnected();
        host.page.afterTransfer = AFTER_TRANSFER_KEEP;
        host.robot.FailWritesAfter(1); // the second copy of the first message fails
        host.worker->RequestTransfer(c.kind);
        ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));

        EXPECT_EQ(host.log.lines, (std::vector<std::string>{c.started, texts::kTransferFailed,
                                                            texts::kRobotClosed}));
        EXPECT_TRUE(std::find(host.handled.begin(), host.handled.end(),
                              RobotEvent{TransferStatusReport{TransferOutcome::Failed, c.kind}}) !=
                    host.handled.end());
        ASSERT_FALSE(host.view.reports.empty());
        EXPECT_EQ(host.view.reports.back(),
                  (testing::RecordingView::Report{{TransferOutcome::Failed, c.kind}, false}));
        // Only the first copy of the first message was taken and nothing was committed. Even with
        // KEEP, the failure lets the robot go and gives the window back.
        EXPECT_EQ(host.robot.ReportCount(), 1u);
        EXPECT_EQ(host.robot.ProgramCommits() + host.robot.SettingsCommits(), 0);
        EXPECT_TRUE(host.windowEnabled);
        EXPECT_FALSE(host.usb.IsOpen());
        EXPECT_FALSE(host.presence.Information().connected);
    }
}

TEST(TransferWorker, UnplugDuringATransfer) {
    RobotHost host;
    host.StartConnected();
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    host.robot.SetBlocking(true);
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
    // Unplugged while the worker is blocked in its first write. Once released that write fails, so
    // no report is counted.
    host.robot.Unplug();
    host.robot.SetBlocking(false);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kRobotClosed));
    // The removal notice comes after; the robot is already let go.
    DeviceEvent removal = host.robot.RemovalEvent();
    // The removal notice arrives after the worker already closed the robot. It only turns the
    // title to disconnected, and no prompt appears.
    host.presence.OnDeviceChange(removal.eventType, &removal.data);
    host.PumpUntil([&] { return host.port.Pending() == 0; });

    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingFlowchart, texts::kTransferFailed,
                                        texts::kRobotClosed}));
    EXPECT_EQ(host.robot.ReportCount(), 0u);
    EXPECT_TRUE(host.windowEnabled);
    EXPECT_FALSE(host.usb.IsOpen());
    EXPECT_EQ(host.view.information.title, "テヌカ未接続");
    EXPECT_TRUE(host.prompts.messages.empty());
}

// The watch's ticks as the window's timer gives them.
void Tick(RobotHost& host, int ticks) {
    // Each call stands for one watch period of the window's timer.
    for (int i = 0; i < ticks; ++i)
        host.presence.OnTimer(TRANSFER_WATCH_TIMER);
}

TEST(TransferWorker, ARobotThatStopsAnsweringFailsTheTransferAndIsLetGo) {
    struct Case {
        const char* started;
        TransferKind kind;
    };
    const Case cases[] = {
        {texts::kSendingFlowchart, KIND_FLOWCHART},
        {texts::kSendingSettings, KIND_USER_SETTINGS},
        {texts::kSendingMachineCode, KIND_MACHINE_CODE},
    };
    // The number of ticks that makes up the stall time: one fewer leaves the transfer running, and
    // the next one fails it.
    const int stallTicks = TRANSFER_STALL_MS / TRANSFER_WATCH_PERIOD_MS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        RobotHost host;
        host.StartConnected();
        host.page.afterTransfer = AFTER_TRANSFER_KEEP;
        host.robot.SetBlocking(true);
        host.worker->RequestTransfer(c.kind);
        ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
        ASSERT_TRUE(host.PumpUntilLogged(c.started));
        ASSERT_FALSE(host.timer.started.empty());
        // Starting a transfer starts the watch timer with the watch period.
        EXPECT_EQ(host.timer.started.back(),
                  (std::pair<int, int>{TRANSFER_WATCH_TIMER, TRANSFER_WATCH_PERIOD_MS}));

        // Short of the stall time nothing happens.
        Tick(host, stallTicks - 1);
        EXPECT_EQ(host.log.lines, std::vector<std::string>{c.started});
        EXPECT_TRUE(host.usb.IsOpen());
        EXPECT_TRUE(host.worker->Transferring());

        // The tick that reaches the stall time fails the transfer, logs the close, kills the timer
        // once and leaves no worker running.
        Tick(host, 1);
        EXPECT_EQ(host.log.lines, (std::vector<std::string>{c.started, texts::kTransferFailed,
                                                            texts::kRobotClosed}));
        EXPECT_FALSE(host.usb.IsOpen());
        EXPECT_FALSE(host.worker->IsRunning());
        EXPECT_FALSE(host.presence.Information().connected);
        // Let go at once: no wait for the worker and no forced-stop box.
        EXPECT_TRUE(host.prompts.messages.empty());
        EXPECT_EQ(host.timer.killed, std::vector<int>{TRANSFER_WATCH_TIMER});
        ASSERT_FALSE(host.view.reports.empty());
        EXPECT_EQ(host.view.reports.back().report,
                  (TransferStatusReport{TransferOutcome::Failed, c.kind}));
        host.PumpUntil([&] { return host.port.Pending() == 0; });
        EXPECT_TRUE(host.windowEnabled);

        // A robot that answers again later gets nothing more from the worker
        // that was let go, and the window hears nothing more of it.
        host.robot.SetBlocking(false);
        std::this_thread::sleep_for(50ms);
        host.PumpUntil([&] { return host.port.Pending() == 0; });
        // After the release, at most the one blocked write may complete. Nothing is committed and
        // no more log lines appear.
        EXPECT_LE(host.robot.ReportCount(), 1u);
        EXPECT_EQ(host.robot.ProgramCommits() + host.robot.SettingsCommits(), 0);
        EXPECT_EQ(host.log.lines.size(), 3u);
        EXPECT_FALSE(host.worker->IsRunning());
    }
}

TEST(TransferWorker, ASlowRobotThatStillAnswersIsNotGivenUpOn) {
    // One tick short of a stall. Used twice, the total is well past the stall time, so only the
    // reset on each taken report keeps the transfer alive.
    const int almostStalled = TRANSFER_STALL_MS / TRANSFER_WATCH_PERIOD_MS - 1;
    RobotHost host;
    host.StartConnected();
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    // The robot takes four reports, then holds.
    host.robot.HoldWritesAfter(4);
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
    ASSERT_TRUE(host.PumpUntilLogged(texts::kSendingFlowchart));
    Tick(host, almostStalled);
    // Ten more reports, then silence again: the silence counts from the
    // last report the robot took.
    host.robot.HoldWritesAfter(10);
    // 14 = 4 + 10 reports taken. This last report restarts the silence count before the second run
    // of ticks.
    ASSERT_TRUE(host.robot.WaitForReports(14, 5s));
    ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
    Tick(host, almostStalled);
    EXPECT_EQ(host.log.lines, std::vector<std::string>{texts::kSendingFlowchart});
    EXPECT_TRUE(host.worker->Transferring());

    host.robot.SetBlocking(false);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
    Tick(host, almostStalled + 1); // the watch has ended with the transfer
    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingFlowchart, texts::kTransferFinished}));
    EXPECT_TRUE(host.usb.IsOpen());
    EXPECT_EQ(host.robot.ProgramCommits(), 1);
    // The timer was killed exactly once, when the transfer finished. With KEEP the robot stays
    // open, and the program was committed once.
    EXPECT_EQ(host.timer.killed, std::vector<int>{TRANSFER_WATCH_TIMER});
}

TEST(TransferWorker, WhatTheLetGoWorkerPostedBeforeItWasLetGoIsNotToldAgain) {
    RobotHost host;
    host.StartConnected();
    host.robot.SetBlocking(true);
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
    ASSERT_TRUE(host.PumpUntilLogged(texts::kSendingFlowchart));
    host.presence.AbandonTransfer(); // as quitting in the middle does
    // Its last word may still be on its way; the pupil has been told.
    host.presence.HandleEvent(TransferStatusReport{TransferOutcome::Failed, KIND_FLOWCHART});
    // The late Failed report is dropped: the log holds only the lines the abandon itself wrote.
    EXPECT_EQ(host.log.lines,
              (std::vector<std::string>{texts::kSendingFlowchart, texts::kTransferFailed,
                                        texts::kRobotClosed}));
    // Nothing to abandon once it is over.
    host.presence.AbandonTransfer();
    EXPECT_EQ(host.log.lines.size(), 3u);
    // The next transfer is told as ever.
    host.robot.SetBlocking(false);
    host.page.afterTransfer = AFTER_TRANSFER_KEEP;
    // Rescan reconnects the robot. Waiting for the read line and then idle lets the next request
    // start from Idle.
    host.presence.RescanRobot();
    ASSERT_TRUE(host.PumpUntilLogged(texts::kInfoRead));
    ASSERT_TRUE(host.PumpUntilIdle());
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.PumpUntilLogged(texts::kTransferFinished));
    EXPECT_EQ(host.log.lines.back(), texts::kTransferFinished);
    EXPECT_EQ(host.robot.ProgramCommits(), 1);
}

TEST(TransferWorker, AChartWhoseProgramWouldLoseSymbolsIsNotSent) {
    struct Case {
        const char* name;
        int extraStops;
        int extraStarts;
        const char* why;
    };
    // 125 extra stops, or a second start added to the small chart. Both must be refused before any
    // write, each with its own reason line.
    const Case cases[] = {
        {"a symbol at address 127", 125, 0, "図記号が多すぎて、テヌカのプログラムに入りません。"},
        {"two starts", 0, 1, "開始か終了が2個以上あるので、テヌカのプログラムを作れません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SmallChart small; // start, forward (address 2), end
        for (int i = 0; i < c.extraStops; ++i)
            small.chart.CreateSymbol(KIND_STOP, 48, 336);
        for (int i = 0; i < c.extraStarts; ++i)
            small.chart.CreateFromRecord(
                {small.ids.NewId(), KIND_START, 240, 48, small.chart.DefaultSettings(KIND_START)});
        RobotHost host;
        host.worker->SetChart(&small.chart);
        host.StartConnected();
        host.worker->RequestTransfer(KIND_FLOWCHART);
        ASSERT_TRUE(host.PumpUntilLogged(c.why));
        ASSERT_TRUE(host.Settle());

        // The failure line comes before the reason. No report was sent, the window was never
        // disabled, the robot stays open, and the worker is Idle with NotSent reported.
        EXPECT_EQ(host.log.lines, (std::vector<std::string>{texts::kTransferFailed, c.why}));
        EXPECT_EQ(host.robot.ReportCount(), 0u);
        EXPECT_EQ(host.windowDisables, 0);
        // The robot is as it was: still connected, and the worker takes the next request.
        EXPECT_TRUE(host.usb.IsOpen());
        EXPECT_EQ(host.worker->State(), Idle);
        ASSERT_FALSE(host.view.reports.empty());
        EXPECT_EQ(host.view.reports.back().report.outcome, TransferOutcome::NotSent);
    }
}

TEST(TransferWorker, AWorkerThatDoesNotStopInTimeIsLetGoAndTouchesNothingMore) {
    auto host = std::make_unique<RobotHost>(100);
    host->StartConnected();
    host->robot.SetBlocking(true);
    host->worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host->robot.WaitUntilBlocked(5s));
    // Let the "started" post arrive first, so that what comes later stands out.
    ASSERT_TRUE(host->PumpUntilLogged(texts::kSendingFlowchart));
    host->handled.clear();

    host->presence.DetachRobot();
    // The blocked worker cannot stop within the host's wait. Detaching shows the forced-stop
    // message once, closes the robot and still re-enables the window.
    EXPECT_EQ(host->prompts.MessageTexts(), std::vector<std::string>{"スレッド強制停止"});
    EXPECT_FALSE(host->worker->IsRunning());
    EXPECT_FALSE(host->usb.IsOpen());
    EXPECT_TRUE(host->log.Contains(texts::kRobotClosed));
    host->PumpUntil([&] { return host->port.Pending() == 0; });
    EXPECT_TRUE(host->windowEnabled); // the stop gave the window back

    // The hanging worker is forgotten: a new one can start.
    EXPECT_TRUE(host->worker->StartWorker());
    host->worker->StopWorker();
    EXPECT_EQ(host->prompts.messages.size(), 1u);
    host->handled.clear();

    // The old worker owns only its shared state: once the robot lets go of
    // its write, it finishes that one write and ends without a post, a
    // state change or another write, even with the robot open again.
    UsbDeviceInfo attributes;
    // The robot is opened again so the test can show the old thread does not use it.
    ASSERT_TRUE(host->usb.OpenDevice(VirtualRobot::kDevicePath, attributes));
    const std::size_t reportsBefore = host->robot.ReportCount();
    // Once the host drops its worker and sleeper, the test takes the sleeper's expiry as the sign
    // that the old thread ended.
    std::weak_ptr<ScaledSleeper> sleeper = host->sleeper;
    host->worker.reset();
    host->sleeper.reset();
    host->robot.SetBlocking(false);
    // Allows up to 10 s for the old thread to finish its released write and end.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!sleeper.expired() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(sleeper.expired()) << "the let-go worker did not end";
    // Exactly one more report: the write it was blocked in, and no other.
    EXPECT_EQ(host->robot.ReportCount(), reportsBefore + 1);
    // Drains every pending post without waiting. None of them may be a transfer status report.
    while (host->PumpOne(0ms)) {
    }
    for (const RobotEvent& event : host->handled)
        EXPECT_FALSE(std::holds_alternative<TransferStatusReport>(event));
}

TEST(TransferWorker, StopInTheMiddleOfATransferGivesTheWindowBack) {
    RobotHost host;
    host.StartConnected();
    host.robot.SetBlocking(true);
    host.worker->RequestTransfer(KIND_FLOWCHART);
    ASSERT_TRUE(host.robot.WaitUntilBlocked(5s));
    // Releases the blocked write 20 ms in, while DetachRobot waits for the worker on this thread.
    std::thread release([&] {
        std::this_thread::sleep_for(20ms);
        host.robot.SetBlocking(false);
    });
    host.presence.DetachRobot();
    release.join();
    host.PumpUntil([&] { return host.port.Pending() == 0; });
    // The worker stopped within the wait, so no forced-stop message appears. No finished or failed
    // line is logged, and at most the released write was taken.
    EXPECT_TRUE(host.prompts.messages.empty());
    EXPECT_TRUE(host.windowEnabled);
    EXPECT_FALSE(host.log.Contains(texts::kTransferFinished));
    EXPECT_FALSE(host.log.Contains(texts::kTransferFailed));
    EXPECT_LE(host.robot.ReportCount(), 1u);
}

} // namespace
} // namespace vok
