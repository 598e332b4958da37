// One transfer without a window (vok-cli transfer), and machine-code files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "RobotTestHost.h"
#include "robot/MachineCodeFile.h"
#include "robot/TransferJob.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace vok {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDir;
namespace fs = std::filesystem;

// Byte i is i × 3 cut to a char, so byte 1 is 3, which tells a loaded buffer apart from the 0xAA
// fill.
void WriteBytes(const std::string& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i)
        out.put(static_cast<char>(i * 3));
}

TEST(MachineCodeFile, OnlyExactlyFiveHundredTwelveBytesAreTaken) {
    TempDir dir;
    struct Case {
        std::size_t size;
        int result;
    };
    // Only 512 is accepted. One byte short, one over and an empty file all give the size error.
    for (const Case& c : {Case{512, MACHINE_CODE_OK}, Case{511, MACHINE_CODE_SIZE_ERROR},
                          Case{513, MACHINE_CODE_SIZE_ERROR}, Case{0, MACHINE_CODE_SIZE_ERROR}}) {
        SCOPED_TRACE(c.size);
        const std::string path = dir.File("p" + std::to_string(c.size) + ".bin");
        WriteBytes(path, c.size);
        CMachineData::Bytes bytes;
        // Pre-filled with 0xAA so the check below shows whether a rejected file left the buffer
        // untouched.
        bytes.fill(0xAA);
        EXPECT_EQ(ReadMachineCodeFile(path, bytes), c.result);
        EXPECT_EQ(bytes[1], c.result == MACHINE_CODE_OK ? 3 : 0xAA);
    }
    CMachineData::Bytes bytes;
    EXPECT_EQ(ReadMachineCodeFile(dir.File("missing.bin"), bytes), MACHINE_CODE_CANNOT_OPEN);
    EXPECT_STREQ(MachineCodeFileMessage(MACHINE_CODE_SIZE_ERROR), "ファイルサイズエラー");
    EXPECT_STREQ(MachineCodeFileMessage(MACHINE_CODE_CANNOT_OPEN), "ファイルを開けません。");
}

// Bundles a virtual robot, a recording log and scripted prompts. The job's sleeper is replaced
// with a ScaledSleeper before each run.
struct JobSetUp {
    VirtualRobot robot;
    testing::RecordingLog log;
    testing::ScriptedPrompts prompts;
    TransferJob job;
    JobSetUp() { job.sleeper = std::make_shared<ScaledSleeper>(20); }
    TransferJobResult Run() { return RunTransferJob(job, robot, log, prompts); }
};

TEST(TransferJob, SendsTheChartAndLetsTheRobotGo) {
    testing::SmallChart small;
    JobSetUp s;
    s.job.chart = &small.chart;
    // Without a window the whole transfer is one call: open, read the information, send, then
    // close, because the outcome is FinishedAndDetach.
    TransferJobResult result = s.Run();
    EXPECT_EQ(result.Sent(), 1);
    EXPECT_EQ(result.outcome, TransferOutcome::FinishedAndDetach);
    EXPECT_TRUE(result.reason.empty());
    EXPECT_EQ(s.log.lines,
              (Lines{texts::kRobotOpenedAtStart, texts::kInfoRead, texts::kSendingFlowchart,
                     texts::kTransferFinished, texts::kRobotClosed}));
    const ProgramImage image = BuildProgramImage(small.chart);
    auto program = s.robot.Program();
    EXPECT_TRUE(std::equal(program.begin(), program.end(), image.begin()));
    // 34 reports: 16 program blocks plus the end of transfer, each written twice.
    EXPECT_EQ(s.robot.ReportCount(), 34u);
}

TEST(TransferJob, EveryWayOfNotSending) {
    {
        SCOPED_TRACE("no robot");
        JobSetUp s;
        // No robot means nothing was attempted: there is no outcome at all, only a reason.
        s.robot.Unplug();
        TransferJobResult result = s.Run();
        EXPECT_EQ(result.Sent(), 0);
        EXPECT_EQ(result.outcome, std::nullopt);
        EXPECT_EQ(result.reason, "テヌカが見つかりませんでした");
    }
    {
        SCOPED_TRACE("the robot never answers");
        JobSetUp s;
        s.robot.SetFailReads(true);
        // Reads always fail, so the 50 ms readiness wait runs out before anything is written, and
        // the robot is still closed at the end.
        s.job.readyTimeoutMs = 50;
        TransferJobResult result = s.Run();
        EXPECT_EQ(result.Sent(), 0);
        EXPECT_EQ(result.outcome, std::nullopt);
        EXPECT_EQ(result.reason, "デバイスの準備が完了していません。");
        EXPECT_EQ(s.robot.ReportCount(), 0u);
        EXPECT_EQ(s.log.lines.back(), texts::kRobotClosed);
    }
    {
        SCOPED_TRACE("a write fails");
        JobSetUp s;
        // The robot takes ten reports and the next write fails, so the program is never committed.
        s.robot.FailWritesAfter(10);
        TransferJobResult result = s.Run();
        EXPECT_EQ(result.Sent(), 0);
        EXPECT_EQ(result.outcome, TransferOutcome::Failed);
        EXPECT_EQ(result.reason, "データ転送に失敗しました。");
        EXPECT_EQ(s.robot.ReportCount(), 10u);
        EXPECT_EQ(s.robot.ProgramCommits(), 0);
    }
    {
        SCOPED_TRACE("the robot stops answering midway");
        JobSetUp s;
        // Writes hang after ten reports instead of failing. The job still ends as Failed, logs the
        // same lines as a success up to the failure line, and asks the user nothing.
        s.robot.HoldWritesAfter(10);
        TransferJobResult result = s.Run();
        EXPECT_EQ(result.Sent(), 0);
        EXPECT_EQ(result.outcome, TransferOutcome::Failed);
        EXPECT_EQ(result.reason, "データ転送に失敗しました。");
        EXPECT_EQ(s.log.lines,
                  (Lines{texts::kRobotOpenedAtStart, texts::kInfoRead, texts::kSendingFlowchart,
                         texts::kTransferFailed, texts::kRobotClosed}));
        EXPECT_EQ(s.robot.ReportCount(), 10u);
        EXPECT_EQ(s.robot.ProgramCommits(), 0);
        EXPECT_TRUE(s.prompts.messages.empty());
    }
    {
        SCOPED_TRACE("the chart's program would lose symbols");
        testing::SmallChart small;
        // 125 extra stop symbols make the program too large. The job finds this before writing
        // anything: NotSent, no reports, and the robot closed.
        for (int i = 0; i < 125; ++i)
            small.chart.CreateSymbol(KIND_STOP, 48, 336);
        JobSetUp s;
        s.job.chart = &small.chart;
        TransferJobResult result = s.Run();
        EXPECT_EQ(result.Sent(), 0);
        EXPECT_EQ(result.outcome, TransferOutcome::NotSent);
        EXPECT_EQ(result.reason, "図記号が多すぎて、テヌカのプログラムに入りません。");
        EXPECT_EQ(s.robot.ReportCount(), 0u);
        EXPECT_EQ(s.log.lines.back(), texts::kRobotClosed);
    }
}

#ifdef VOK_CLI_PATH
// The tool itself, as a script would run it: its exit status, what it said
// on standard error kept in errFile.
int RunCli(const std::vector<std::string>& args, const std::string& errFile) {
    // Stderr is saved to errFile so a failing assertion can print it with ReadFile.
    const testing::CliRun run = testing::RunProgram(VOK_CLI_PATH, args);
    std::ofstream(errFile, std::ios::binary) << run.err;
    return run.status;
}

using testing::ReadFile;

TEST(VokCliTransfer, DumpsWhatTheVirtualRobotReceived) {
    TempDir dir;
    const std::string chart = std::string(VOK_SOURCE_DIR) + "/examples/square-drive.xml";
    const std::string program = dir.File("square.bin");
    // Compiling first gives the 512-byte image that the dumped reports are compared against.
    ASSERT_EQ(RunCli({"compile", chart, "-o", program}, dir.File("err0")), 0);
    const std::string image = ReadFile(program);
    ASSERT_EQ(image.size(), 512u);

    const std::string dump = dir.File("reports.bin");
    ASSERT_EQ(RunCli({"transfer", "--virtual-robot", "--dump", dump, chart}, dir.File("err1")), 0)
        << ReadFile(dir.File("err1"));
    const std::string reports = ReadFile(dump);
    // Each dumped report is 65 bytes: a leading 0, then the 64-byte message. 17 messages written
    // twice make 34 records.
    ASSERT_EQ(reports.size(), 34u * 65u);
    ProgramImage bytes;
    std::copy(image.begin(), image.end(), bytes.begin());
    for (int m = 0; m < 17; ++m) {
        const RobotMessage expected =
            m < 16 ? MakeBlock(bytes, m) : MakeEndOfTransfer(AREA_PROGRAM);
        for (int copy = 0; copy < 2; ++copy) {
            // Message m's two copies are records 2m and 2m + 1. For the end of transfer (m = 16),
            // these start at byte offsets 2080 and 2145.
            const std::string report = reports.substr((2 * m + copy) * 65u, 65);
            EXPECT_EQ(report[0], 0) << m;
            EXPECT_TRUE(std::equal(
                expected.begin(), expected.end(), report.begin() + 1,
                [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }))
                << "message " << m;
        }
    }

    // The same program as a machine-code file gives the same reports.
    const std::string dump2 = dir.File("reports2.bin");
    // Sending the compiled file with --bin must give byte for byte the same dump as sending the
    // chart.
    ASSERT_EQ(
        RunCli({"transfer", "--virtual-robot", "--dump", dump2, "--bin", program}, dir.File("err2")),
        0);
    EXPECT_EQ(ReadFile(dump2), reports);
}

TEST(VokCliTransfer, RefusesAMachineCodeFileOfTheWrongSize) {
    TempDir dir;
    const std::string path = dir.File("short.bin");
    WriteBytes(path, 511);
    const std::string dump = dir.File("reports.bin");
    // A 511-byte file exits with status 1, names the size error on stderr and creates no dump
    // file.
    EXPECT_EQ(RunCli({"transfer", "--virtual-robot", "--dump", dump, "--bin", path}, dir.File("err")),
              1);
    EXPECT_NE(ReadFile(dir.File("err")).find("ファイルサイズエラー"), std::string::npos);
    EXPECT_FALSE(fs::exists(dump));
    // Without --virtual-robot and --bin, the same file given as the chart argument makes the
    // command exit with status 2.
    EXPECT_EQ(RunCli({"transfer", "--dump", dump, path}, dir.File("err")), 2);
}
#endif

} // namespace
} // namespace vok
