// The worker's reports in typed form, and the order in which the presence
// logic hands them to its host: after its own log line and action.

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "RobotTestHost.h"
#include "robot/TransferOutcome.h"

namespace vok {
namespace {

using namespace std::chrono_literals;
using testing::RobotHost;
using Report = testing::RecordingView::Report;

TEST(TransferOutcome, OnlyATransferTheRobotTookSucceeded) {
    // Only the two finished outcomes count as success. Failed, NotSent, Started and
    // InformationRead do not.
    EXPECT_TRUE(TransferSucceeded(TransferOutcome::Finished));
    EXPECT_TRUE(TransferSucceeded(TransferOutcome::FinishedAndDetach));
    EXPECT_FALSE(TransferSucceeded(TransferOutcome::Failed));
    EXPECT_FALSE(TransferSucceeded(TransferOutcome::NotSent));
    EXPECT_FALSE(TransferSucceeded(TransferOutcome::Started));
    EXPECT_FALSE(TransferSucceeded(TransferOutcome::InformationRead));
}

TEST(TransferOutcome, TheHostHearsEachReportAfterThePresenceLogicActedOnIt) {
    struct Case {
        const char* name;
        std::function<void(RobotHost&)> act;
        std::vector<Report> expected; // with whether the robot still showed as connected
    };
    using O = TransferOutcome;
    // User settings detach even when the page asks to keep the robot. After a failed write the
    // host already sees the robot as disconnected when the report reaches it.
    const Case cases[] = {
        {"flowchart, kept attached",
         [](RobotHost& h) {
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.worker->RequestTransfer(KIND_FLOWCHART);
         },
         {{{O::Started, KIND_FLOWCHART}, true}, {{O::Finished}, true}}},
        {"flowchart, detached",
         [](RobotHost& h) { h.worker->RequestTransfer(KIND_FLOWCHART); },
         {{{O::Started, KIND_FLOWCHART}, true}, {{O::FinishedAndDetach}, false}}},
        {"user settings, detached whatever the choice",
         [](RobotHost& h) {
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.worker->RequestTransfer(KIND_USER_SETTINGS);
         },
         {{{O::Started, KIND_USER_SETTINGS}, true}, {{O::FinishedAndDetach}, false}}},
        {"machine code, kept attached",
         [](RobotHost& h) {
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.worker->RequestTransfer(KIND_MACHINE_CODE);
         },
         {{{O::Started, KIND_MACHINE_CODE}, true}, {{O::Finished}, true}}},
        {"a write fails",
         [](RobotHost& h) {
             h.page.afterTransfer = AFTER_TRANSFER_KEEP;
             h.robot.FailWritesAfter(3);
             h.worker->RequestTransfer(KIND_FLOWCHART);
         },
         {{{O::Started, KIND_FLOWCHART}, true}, {{O::Failed, KIND_FLOWCHART}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RobotHost host;
        host.StartConnected();
        // Connecting yields exactly one InformationRead, already acted on. It is cleared so each
        // case compares only its own reports.
        ASSERT_EQ(host.view.reports, (std::vector<Report>{{{O::InformationRead}, true}}));
        host.view.reports.clear();

        c.act(host);
        // Wait until enough reports have arrived, then drain the port so that any extra post would
        // also show up in the comparison.
        ASSERT_TRUE(host.PumpUntil([&] { return host.view.reports.size() >= c.expected.size(); }));
        host.PumpUntil([&] { return host.port.Pending() == 0; });
        EXPECT_EQ(host.view.reports, c.expected);
    }
}

TEST(TransferOutcome, TheInformationReadIsReportedOnlyOnceAndNotForARereading) {
    RobotHost host;
    // Two failed reads before the first good one still give a single InformationRead. The reread
    // adds one read but no report.
    host.robot.FailNextReads(2);
    host.StartConnected();
    const int reads = host.robot.ReadCount();
    host.presence.RereadInformation();
    ASSERT_TRUE(host.Settle());
    EXPECT_EQ(host.robot.ReadCount(), reads + 1);
    EXPECT_EQ(host.view.reports, (std::vector<Report>{{{TransferOutcome::InformationRead}, true}}));
}

} // namespace
} // namespace vok
