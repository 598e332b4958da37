// vok-cli over a class's folder: check, compile and simulate given good
// charts among bad files. Each bad file is said in one line and the others
// are done all the same, in the order given.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/TNKProgramManager.h"
#include "support/CliRunner.h"
#include "support/ClassFolder.h"

namespace vok {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::CliRun;
using testing::Lines;

CliRun Cli(const std::vector<std::string>& args) {
    testing::CliOptions options;
    options.asNobody = true; // the folder's secret file stays secret even for root
    return testing::RunProgram(VOK_CLI_PATH, args, options);
}

using vok::testing::Concat;

using vok::testing::ReadFile;

std::string ImageOf(const std::string& path) {
    StandaloneChart fresh;
    REPORT_HEADER report;
    EXPECT_TRUE(ReadChartFile(fresh.chart, path, report));
    const ProgramImage image = BuildProgramImage(fresh.chart);
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

TEST(ClassCheck, SaysEveryFindingThenASummaryForEachChartInTheOrderGiven) {
    testing::ClassFolder folder;
    const std::string a = folder.Path("a-clean.xml");
    const std::string b = folder.Path("b-warning.xml");
    const std::string c = folder.Path("c-error.xml");
    // Given out of the folder's order, answered in the order given.
    const std::vector<std::string> all = folder.All();
    const CliRun run = Cli(Concat({"check", c, a, b}, std::vector<std::string>(all.begin() + 3, all.end())));
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(Lines(run.out), ElementsAre(c + ": 開始がないので、ロボットは何もしません。",  //
                                            c + ": エラー 1、注意 0",                          //
                                            a + ": 問題はありません",                          //
                                            b + ": [2] 前進 0.00 秒: 時間が 0.00 秒なので、ロボットはほとんど動きません。",
                                            b + ": エラー 0、注意 1"));
    EXPECT_THAT(Lines(run.err), ElementsAreArray(folder.Refusals()));
}

TEST(ClassCheck, TheExitStatusSaysTheWorstThatWasFound) {
    testing::ClassFolder folder;
    const std::string a = folder.Path("a-clean.xml");
    const std::string b = folder.Path("b-warning.xml");
    const std::string c = folder.Path("c-error.xml");
    const std::string bad = folder.Path("d-empty.xml");
    struct Case {
        std::vector<std::string> files;
        int status;
    } cases[] = {
        {{a}, 0}, {{a, a}, 0}, {{b}, 3}, {{a, b}, 3}, {{c}, 1}, {{b, c}, 1}, {{a, bad}, 1}, {{bad}, 1},
    };
    for (const Case& k : cases) {
        const CliRun run = Cli(Concat({"check"}, k.files));
        EXPECT_EQ(run.status, k.status) << ::testing::PrintToString(k.files) << run.err;
    }
    // One file that cannot be read is said as every command says it.
    const CliRun one = Cli({"check", bad});
    EXPECT_EQ(one.err, "正常に読み込めません(構文エラー)\nvok-cli: " + bad +
                           ": not well-formed XML (line 1, column 1: no element found)\n");
    EXPECT_EQ(one.out, "");
}

TEST(ClassCheck, JsonForScripts) {
    testing::ClassFolder folder;
    const std::string b = folder.Path("b-warning.xml");
    const std::string c = folder.Path("c-error.xml");
    const std::string bad = folder.Path("f-other.xml");
    const CliRun run = Cli({"check", "--json", b, bad, c, folder.Path("a-clean.xml")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"files\": [\n"
                       "  {\"file\": \"" + b + "\", \"readable\": true, \"errors\": 0, \"warnings\": 1, \"findings\": [\n"
                       "    {\"kind\": \"zero-time\", \"level\": \"warning\", \"address\": 2, \"label\": \"前進 0.00 秒\", "
                       "\"text\": \"時間が 0.00 秒なので、ロボットはほとんど動きません。\"}\n"
                       "  ]},\n"
                       "  {\"file\": \"" + bad + "\", \"readable\": false, \"problem\": \"not a chart (its root element is not <vkx>)\"},\n"
                       "  {\"file\": \"" + c + "\", \"readable\": true, \"errors\": 1, \"warnings\": 0, \"findings\": [\n"
                       "    {\"kind\": \"no-start\", \"level\": \"error\", \"address\": null, \"label\": null, "
                       "\"text\": \"開始がないので、ロボットは何もしません。\"}\n"
                       "  ]},\n"
                       "  {\"file\": \"" + folder.Path("a-clean.xml") + "\", \"readable\": true, \"errors\": 0, \"warnings\": 0, \"findings\": []}\n"
                       "]}\n");
    EXPECT_EQ(run.err, "vok-cli: " + bad + ": not a chart (its root element is not <vkx>)\n");
}

TEST(ClassCompile, WritesAProgramForEachChartIntoTheFolder) {
    testing::ClassFolder folder;
    const std::string programs = folder.Path("out/programs");
    const CliRun run = Cli(Concat({"compile", "-o", programs}, folder.All()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(Lines(run.err), ElementsAreArray(folder.Refusals()));
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(programs))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_THAT(written, ElementsAre("a-clean.bin", "b-warning.bin", "c-error.bin"));
    for (const char* name : {"a-clean", "b-warning", "c-error"})
        EXPECT_EQ(ReadFile(programs + "/" + name + ".bin"), ImageOf(folder.Path(std::string(name) + ".xml"))) << name;

    // Only good charts: status 0, into a folder that is there already.
    const CliRun good = Cli({"compile", folder.Path("a-clean.xml"), folder.Path("c-error.xml"), "-o", programs});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.err, "");

    // An output that cannot be written is said in its turn; the others are written.
    std::filesystem::remove(programs + "/b-warning.bin");
    std::filesystem::create_directory(programs + "/b-warning.bin");
    std::filesystem::remove(programs + "/c-error.bin");
    const CliRun blockedOne = Cli({"compile", folder.Path("a-clean.xml"), folder.Path("b-warning.xml"),
                                   folder.Path("d-empty.xml"), folder.Path("c-error.xml"), "-o", programs});
    EXPECT_EQ(blockedOne.status, 1);
    EXPECT_THAT(Lines(blockedOne.err),
                ElementsAre(folder.Refusals()[0], "vok-cli: " + programs + "/b-warning.bin: Error: 00000015 説明: Is a directory"));
    EXPECT_EQ(ReadFile(programs + "/c-error.bin"), ImageOf(folder.Path("c-error.xml")));

    // Something that is no folder in the way: nothing is written.
    std::ofstream(folder.Path("out/file")) << "x";
    const CliRun blocked = Cli({"compile", folder.Path("a-clean.xml"), folder.Path("c-error.xml"), "-o", folder.Path("out/file")});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, "vok-cli: " + folder.Path("out/file") + ": not a folder\n");
    EXPECT_EQ(ReadFile(folder.Path("out/file")), "x");
}

// A field file beside the class's charts.
std::string WriteField(const testing::ClassFolder& folder, const std::string& name, const std::string& goal) {
    const std::string path = folder.Path("out/" + name);
    std::ofstream(path) << "<field width=\"2000\" height=\"2000\" edges=\"open\">\n"
                           "  <start x=\"1000\" y=\"1000\" heading=\"0\"/>\n"
                        << goal << "</field>\n";
    return path;
}

TEST(ClassSimulate, ALineForEachChartAndWhetherItReachedTheGoal) {
    testing::ClassFolder folder;
    const std::string a = folder.Path("a-clean.xml");
    const std::string b = folder.Path("b-warning.xml");
    const std::string c = folder.Path("c-error.xml");
    // The goal lies ahead of the robot: a forward of 1.5 s gets there, one of
    // no time does not.
    const std::string ahead = WriteField(folder, "ahead.xml", "  <goal x=\"900\" y=\"900\" width=\"200\" height=\"40\"/>\n");
    const CliRun run = Cli({"simulate", a, b, folder.Path("d-empty.xml"), c, "--field", ahead, "--seconds", "5"});
    EXPECT_EQ(run.status, 1); // the chart without a start stops on a bad instruction
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    const std::string pose = "ロボットの位置: x [0-9.]+ mm、y [0-9.]+ mm、向き [0-9.]+ 度";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(a + ": エンドに着きました（1\\.52 秒）、" + pose +
                                                      "、ゴールに着きました（(0\\.[0-9]{2}|1\\.[0-4][0-9]) 秒）")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(b + ": エンドに着きました（0\\.03 秒）、" + pose + "、ゴールに着いていません")))
        << lines[1];
    EXPECT_EQ(lines[2], c + ": スロット 1 にロボットの知らない命令があります（0.01 秒）、ロボットの位置: x 1000.0 mm、y 1000.0 mm、"
                            "向き 0.0 度、ゴールに着いていません");
    EXPECT_EQ(run.err, "vok-cli: " + folder.Path("d-empty.xml") + ": not well-formed XML (line 1, column 1: no element "
                       "found)\n");

    // A robot that starts in the goal is there at once; a field without a
    // goal says nothing of one.
    const std::string under = WriteField(folder, "under.xml", "  <goal x=\"950\" y=\"950\" width=\"100\" height=\"100\"/>\n");
    const CliRun there = Cli({"simulate", b, b, "--field", under});
    EXPECT_EQ(there.status, 0);
    EXPECT_THAT(Lines(there.out), ::testing::Each(::testing::EndsWith("、ゴールに着きました（0.00 秒）")));
    const CliRun none = Cli({"simulate", b, b});
    EXPECT_THAT(Lines(none.out), ::testing::Each(::testing::EndsWith("向き 0.0 度")));
}

// A file's name may hold a line break, or bytes that are no UTF-8: every
// line about it stays one line, with the name as ls -b shows it, and the JSON
// stays UTF-8.
TEST(ClassCommands, AFileNameIsShownOnOneLine) {
    testing::ClassFolder folder;
    const std::string odd = folder.Path("line\nbreak\xff.xml");
    const std::string malformed = folder.Path("bad\n.xml");
    std::filesystem::copy_file(folder.Path("a-clean.xml"), odd);
    std::filesystem::copy_file(folder.Path("e-malformed.xml"), malformed);
    const std::string shown = folder.Path("line\\nbreak\\377.xml");

    const CliRun check = Cli({"check", odd, malformed});
    EXPECT_THAT(Lines(check.out), ElementsAre(shown + ": 問題はありません"));
    EXPECT_THAT(Lines(check.err),
                ElementsAre(::testing::StartsWith("vok-cli: " + folder.Path("bad\\n.xml") + ": not well-formed XML")));

    const CliRun json = Cli({"check", "--json", odd});
    EXPECT_THAT(json.out, ::testing::HasSubstr("{\"file\": \"" + folder.Path("line\\\\nbreak\\\\377.xml") + "\""));
    EXPECT_EQ(json.out.find('\xff'), std::string::npos);

    const CliRun simulate = Cli({"simulate", odd, odd, "--seconds", "1"});
    EXPECT_THAT(Lines(simulate.out), ElementsAre(::testing::StartsWith(shown + ": "), ::testing::StartsWith(shown + ": ")));
}

} // namespace
} // namespace vok
