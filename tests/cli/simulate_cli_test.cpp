// vok-cli simulate run as a program: the summary, the trace, the exit
// status of each ending, the robot's set-up from the command line or the
// chart, and what a wrong command line or an unreadable field gets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using Outcome = vok::testing::CliRun;
using vok::testing::Lines;

using vok::testing::ReadFile;

std::string Example(const char* name) {
    return std::string(VOK_SOURCE_DIR) + "/examples/" + name;
}

// One column of a trace row.
std::string Column(const std::string& row, int index) {
    std::istringstream in(row);
    std::string cell;
    for (int i = 0; i <= index; ++i)
        std::getline(in, cell, ',');
    return cell;
}

class Simulate : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }

    std::string File(const std::string& name) const { return dir_.File(name); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }

    Outcome Run(const std::vector<std::string>& args) const { return vok::testing::RunProgram(VOK_CLI_PATH, args); }

    // A 512-byte image: start, then the given instructions from address 2 on
    // (four bytes each), end at address 1.
    std::string Image(const std::vector<std::vector<std::uint8_t>>& instructions) const {
        std::string image(512, '\xFF');
        auto put = [&](int address, const std::vector<std::uint8_t>& bytes) {
            for (std::size_t i = 0; i < 4; ++i)
                image[static_cast<std::size_t>(4 * (address + 1)) + i] = static_cast<char>(bytes[i]);
        };
        image[0] = image[1] = image[2] = image[3] = 0;
        put(0, {0xC1, 0x00, 0x02, 0x02});
        put(1, {0xC2, 0x00, 0x01, 0x01});
        for (std::size_t i = 0; i < instructions.size(); ++i)
            put(static_cast<int>(2 + i), instructions[i]);
        return image;
    }

    vok::testing::TempDir dir_;
};

TEST_F(Simulate, TellsHowTheRunEndedAndWhereTheRobotStands) {
    const Outcome run = Run({"simulate", Example("square-drive.xml"), "--trace", File("t.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> summary = Lines(run.out);
    ASSERT_EQ(summary.size(), 2u) << run.out;
    // Four sides of 1 s and 0.5 s, a stop of 0.1 s, start and end: 612 ticks.
    EXPECT_EQ(summary[0], "エンドに着きました（6.12 秒）");
    EXPECT_THAT(summary[1], StartsWith("ロボットの位置: x 100"));
    EXPECT_THAT(summary[1], HasSubstr(" mm、y 100"));
    const std::vector<std::string> trace = Lines(ReadFile(File("t.csv")));
    ASSERT_EQ(trace.size(), 1 + 612u);
    EXPECT_EQ(trace[0], "time_s,slot,x_mm,y_mm,heading_deg,left_mm_s,right_mm_s,touch_right,touch_left,port3,port4,"
                        "ir_receiver,light");
    // The built-in empty field puts the robot at (1000, 1000) facing up.
    EXPECT_EQ(trace[1], "0.00,1,1000.00,1000.00,0.00,0.0,0.0,0,0,0,0,0,0");
    EXPECT_EQ(trace[2], "0.01,3,1000.00,997.50,0.00,250.0,250.0,0,0,0,0,0,0");
    EXPECT_THAT(trace.back(), StartsWith("6.11,2,"));
    // The summary's place is the last row's pose.
    EXPECT_THAT(summary[1], HasSubstr(Column(trace.back(), 2).substr(0, 5)));
}

TEST_F(Simulate, AMachineCodeFileRunsAsTheChartItCameFrom) {
    const std::string bin = File("square.bin");
    ASSERT_EQ(Run({"compile", Example("square-drive.xml"), "-o", bin}).status, 0);
    ASSERT_EQ(Run({"simulate", "--bin", bin, "--trace", File("bin.csv")}).status, 0);
    ASSERT_EQ(Run({"simulate", Example("square-drive.xml"), "--trace", File("chart.csv")}).status, 0);
    EXPECT_EQ(ReadFile(File("bin.csv")), ReadFile(File("chart.csv")));
}

TEST_F(Simulate, ARunThatStopsOnAFaultExitsWithOneAndSaysWhyOnStandardError) {
    struct Case {
        std::vector<std::vector<std::uint8_t>> program;
        const char* reason;
    } cases[] = {
        {{{0x41, 0xFF, 0x00, 0x05}}, "スロット 3 の出口がどこにもつながっていません（0.06 秒）"},
        {{{0x99, 0x01, 0x00, 0x05}}, "スロット 3 にロボットの知らない命令があります（0.02 秒）"},
        {{{0xD1, 0x02, 0x00, 0x02}}, "ループが 10 より深くなりました（スロット 3）（0.12 秒）"},
    };
    for (const Case& c : cases) {
        const std::string bin = Write("p.bin", Image(c.program));
        const Outcome run = Run({"simulate", "--bin", bin, "--trace", File("t.csv")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(Lines(run.err), std::vector<std::string>{c.reason});
        EXPECT_THAT(run.out, StartsWith("ロボットの位置: x 1000.0 mm、y "));
        // The trace is written all the same, to the tick that stopped.
        EXPECT_FALSE(ReadFile(File("t.csv")).empty());
    }
}

TEST_F(Simulate, ARunThatNeverEndsStopsAtTheTimeLimit) {
    // Forward for a second, then back to itself: the field's walls hold it.
    const std::string bin = Write("loop.bin", Image({{0x41, 0x02, 0x00, 0x64}}));
    const Outcome run = Run({"simulate", "--bin", bin, "--field", "arena", "--seconds", "2.5", "--trace", "-"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> trace = Lines(run.out);
    ASSERT_EQ(trace.size(), 1 + 250u);
    EXPECT_THAT(trace.back(), StartsWith("2.49,3,"));
    // With the trace on standard output, the summary goes to standard error.
    EXPECT_THAT(run.err, StartsWith("時間になったので止めました（2.50 秒）\nロボットの位置: "));
}

TEST_F(Simulate, TheRobotIsSetUpFromTheCommandLine) {
    // A second forward at medium: the distance shows the motor and battery;
    // trim bends it.
    const std::string bin = Write("fwd.bin", Image({{0x41, 0x01, 0x00, 0x64}}));
    struct Case {
        std::vector<std::string> options;
        const char* wheels; // the second tick's wheel speeds
    } cases[] = {
        {{}, "250.0,250.0"},
        {{"--motor", "B"}, "200.0,200.0"},
        {{"--motor", "c", "--battery", "rechargeable"}, "270.0,270.0"},
        {{"--battery", "dry", "--trim", "-4"}, "240.0,250.0"},
        {{"--trim", "+2"}, "250.0,245.0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"simulate", "--bin", bin, "--trace", File("t.csv")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args).status, 0) << ::testing::PrintToString(c.options);
        const std::vector<std::string> trace = Lines(ReadFile(File("t.csv")));
        ASSERT_GT(trace.size(), 2u);
        EXPECT_EQ(Column(trace[2], 5) + "," + Column(trace[2], 6), c.wheels) << ::testing::PrintToString(c.options);
    }
}

TEST_F(Simulate, PortsThreeAndFourFollowTheChartUnlessSet) {
    // A can right ahead of the robot on an open floor: an infrared sensor on
    // port 3 sees it, a line sensor sees the white floor.
    const std::string field = Write("can.xml", R"(<field width="1000" height="1000" edges="open">
<start x="500" y="500"/><obstacle x="535" y="380" radius="30"/></field>)");
    // The line follower's chart reads port 3 as a line sensor; the machine
    // code file from it cannot tell.
    const std::string chart = Example("line-follow-loop.xml");
    struct Case {
        std::vector<std::string> args;
        const char* port3;
    } cases[] = {
        {{"simulate", chart, "--field", field, "--seconds", "0.05"}, "0"},
        {{"simulate", chart, "--field", field, "--seconds", "0.05", "--port3", "ir"}, "1"},
        {{"simulate", chart, "--field", field, "--seconds", "0.05", "--port3", "IR", "--port4", "line"}, "1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", File("t.csv")});
        ASSERT_EQ(Run(args).status, 0);
        EXPECT_EQ(Column(Lines(ReadFile(File("t.csv"))).at(1), 9), c.port3) << ::testing::PrintToString(c.args);
    }
}

TEST_F(Simulate, WrongCommandLinesAreUsageErrors) {
    const std::string chart = Example("square-drive.xml");
    const std::vector<std::vector<std::string>> cases = {
        {"simulate"},
        {"simulate", "--bin"},
        // Several charts get a line each: no trace, picture or machine code.
        {"simulate", chart, chart, "--trace", File("a.csv")},
        {"simulate", chart, chart, "--picture", File("a.png")},
        {"simulate", "--bin", File("a.bin"), File("b.bin")},
        {"simulate", chart, "--frobnicate"},
        {"simulate", chart, "--field"},
        {"simulate", chart, "--field", "line", "--field", "maze"},
        {"simulate", chart, "--seconds", "0"},
        {"simulate", chart, "--seconds", "-1"},
        {"simulate", chart, "--seconds", "3601"},
        {"simulate", chart, "--seconds", "ten"},
        {"simulate", chart, "--trim", "7"},
        {"simulate", chart, "--trim", "1.5"},
        {"simulate", chart, "--battery", "solar"},
        {"simulate", chart, "--motor", "D"},
        {"simulate", chart, "--port3", "touch"},
        {"simulate", chart, "--port4", ""},
        {"simulate", chart, "--picture", File("a.jpg")},
    };
    for (const auto& args : cases) {
        const Outcome run = Run(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(run.err, HasSubstr("Usage: vok-cli")) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(Simulate, AFieldOrAChartThatCannotBeReadIsRefused) {
    const std::string chart = Example("square-drive.xml");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> err;
    } cases[] = {
        {{"simulate", chart, "--field", "moon"},
         {"フィールドを読み込めません", "vok-cli: moon: ファイルがありません（そういう名前のフィールドはありません: empty, "
                                        "line, maze, arena）"}},
        {{"simulate", chart, "--field", Write("bad.xml", "<field width=\"500\" height=\"500\">\n<start x=\"1\"/></field>")},
         {"フィールドを読み込めません", "vok-cli: " + File("bad.xml") + ": 2 行目: <start> に y がありません"}},
        {{"simulate", File("missing.xml")}, {"正常に読み込めません(構文エラー)", "vok-cli: " + File("missing.xml") + ": not found"}},
        {{"simulate", "--bin", Write("short.bin", "abc")}, {}},
    };
    for (const Case& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.status, 1) << ::testing::PrintToString(c.args);
        if (!c.err.empty()) {
            EXPECT_EQ(Lines(run.err), c.err);
        } else {
            EXPECT_FALSE(run.err.empty());
        }
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(Simulate, HelpListsTheNewCommands) {
    const Outcome help = Run({"--help"});
    EXPECT_THAT(help.out, HasSubstr("simulate CHART.xml... | --bin PROGRAM.bin [--field NAME|FILE]"));
}

} // namespace
