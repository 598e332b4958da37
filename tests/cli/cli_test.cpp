/*
 * Runs the built vok-cli as a separate process in a fresh temporary folder for each test, and
 * compares its exit status, standard output and standard error with exact texts. The compile,
 * resave, check and transfer commands are run on the shipped examples and on charts written by
 * hand. ImageOf rebuilds the expected program image in-process from the same file, so a compiled
 * output is checked against what the editor would send. Refused inputs and outputs that cannot be
 * written must leave earlier files as they were. Status 2 marks a usage error, 1 a refusal or
 * failed write, and 0 success.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"
#include "model/StandaloneChart.h"
#include "support/CliRunner.h"

namespace {

using ::testing::HasSubstr;

using Outcome = vok::testing::CliRun;
using RunOptions = vok::testing::CliOptions;

using vok::testing::ReadFile;

// Binary mode puts the text into the file unchanged. The temporary stream is closed, and the file
// flushed, at the end of the statement, before anything reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class VokCli : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the writable
        // buffer of the pattern string then holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // remove_all takes the folder and everything a test left in it, including fifos, device nodes
    // and links.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // Entries lists only the top level. The names are sorted so tests can compare them with a
    // fixed list whatever order the directory gives.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs vok-cli with the arguments, standard output and error captured.
    Outcome RunCli(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        // VOK_CLI_PATH names the built program; each call starts a new process, so no state passes
        // between runs.
        return vok::testing::RunProgram(VOK_CLI_PATH, args, options);
    }

    std::filesystem::path dir_;
};

// VOK_SOURCE_DIR locates the source tree, so examples are read in place; every output in these
// tests goes to File paths instead.
std::string Example(const char* name) {
    return std::string(VOK_SOURCE_DIR) + "/examples/" + name;
}

// What a freshly started editor would send for the chart in the file.
std::string ImageOf(const std::string& path) {
    vok::StandaloneChart fresh;
    vok::REPORT_HEADER report;
    // A failed read adds a test failure, yet an image is still built from whatever the chart
    // holds.
    EXPECT_EQ(vok::ReadChartFile(fresh.chart, path, report).ok, 1);
    const vok::ProgramImage image = vok::BuildProgramImage(fresh.chart);
    // The bytes are copied into a string so they compare directly with ReadFile's result and with
    // captured standard output.
    return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

TEST_F(VokCli, HelpAndVersion) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("compile CHART.xml -o PROGRAM.bin"));
    EXPECT_THAT(help.out, HasSubstr("resave CHART.xml -o OUT.xml"));
    EXPECT_EQ(help.err, "");

    const Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vok-cli ") + VOK_VERSION + "\n");
}

TEST_F(VokCli, WrongCommandLinesAreUsageErrors) {
    // Each command line is malformed: arguments missing or extra, an unknown command or option,
    // two outputs, or several charts aimed at standard output or at one file. Each must give
    // status 2 with the usage text.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"compile"},
        {"compile", Example("square-drive.xml")},
        {"compile", Example("square-drive.xml"), "-o"},
        {"compile", "-o", File("a.bin")},
        // Several charts go into a folder, one file each, never to one place.
        {"compile", Example("square-drive.xml"), Example("touch-bounce.xml"), "-o", "-"},
        {"compile", Example("square-drive.xml"), Example("square-drive.xml"), "-o", File("class")},
        {"check"},
        {"check", Example("square-drive.xml"), "-o", File("a.txt")},
        {"resave", Example("square-drive.xml"), "-x", "-o", File("a.xml")},
        {"resave", Example("square-drive.xml"), "-o", File("a.xml"), "-o", File("b.xml")},
    };
    for (const auto& args : cases) {
        const Outcome run = RunCli(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(run.err, HasSubstr("Usage: vok-cli")) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
    }
    // No usage error may create anything, not even the a.bin, a.txt or class named on its line.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(VokCli, CompileWritesTheImageTheEditorWouldSend) {
    for (const char* name : {"square-drive.xml", "touch-bounce.xml", "line-follow-loop.xml"}) {
        const std::string out = File(std::string(name) + ".bin");
        const Outcome run = RunCli({"compile", Example(name), "-o", out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string image = ReadFile(out);
        // Each built image is 512 bytes whatever the chart, so a short or padded write fails here
        // first.
        ASSERT_EQ(image.size(), 512u);
        EXPECT_EQ(image, ImageOf(Example(name)));
        // Slot 0 is zero; the start at address 0 sits in slot 1 and links on
        // to the first symbol after the start and end, address 2.
        EXPECT_EQ(image.substr(0, 8), std::string("\0\0\0\0\xC1\0\x02\x02", 8)) << name;
    }
    // The square drive, byte by byte where it counts: forward 1 s at medium
    // speed, right turn 0.5 s, ... and stop, each linking to the next.
    const std::string square = ReadFile(File("square-drive.xml.bin"));
    EXPECT_EQ(square.substr(12, 8), std::string("\x41\x03\x00\x64\x43\x04\x00\x32", 8));
    EXPECT_EQ(square.substr(44, 4), std::string("\x47\x01\x00\x0A", 4));
    // Every byte from offset 48 to the end must be 0xFF, so the unused rest of the image has a
    // fixed filler.
    EXPECT_EQ(square.substr(48), std::string(512 - 48, '\xFF'));
}

TEST_F(VokCli, RefusedChartsLeaveNothingWritten) {
    // broken.xml stops inside an open element, odd.xml parses but holds a 端子 symbol carrying
    // op_fwd, and kept.bin holds earlier output that must survive.
    WriteFile(File("broken.xml"), "<vkx><chart>");
    WriteFile(File("odd.xml"),
              "<vkx><chart chartId=\"0\"><fobj id=\"7\" symbol=\"端子\"><name>op_fwd</name>"
              "<qevaobj name=\"op_fwd\" argo=\"4\">0x04,0x01,0xF4</qevaobj></fobj></chart></vkx>");
    WriteFile(File("kept.bin"), "previous program");
    struct Case {
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {File("broken.xml"), "正常に読み込めません(構文エラー)\nvok-cli: " + File("broken.xml") +
                                 ": not well-formed XML (line 1, column 13: no element found)\n"},
        {File("missing.xml"),
         "正常に読み込めません(構文エラー)\nvok-cli: " + File("missing.xml") + ": not found\n"},
        {File("odd.xml"), "<chart chartId=\"0\" ... \n<fobj id=\"7\" ...\n周辺に問題があります\n"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"compile", "resave"}) {
            // compile and resave both aim at kept.bin, so a refusal that still opened or truncated
            // the output would show in the next ReadFile.
            const Outcome run = RunCli({command, c.input, "-o", File("kept.bin")});
            EXPECT_EQ(run.status, 1) << command << ' ' << c.input;
            EXPECT_EQ(run.err, c.message) << command << ' ' << c.input;
            EXPECT_EQ(ReadFile(File("kept.bin")), "previous program");
        }
    }
    // The missing input is not created and no temporary output is left behind.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"broken.xml", "kept.bin", "odd.xml"}));
}

// A teacher running the tool over a class's files learns which file could
// not be read and why, on the line after the editor's message.
TEST_F(VokCli, SaysWhyAFileCannotBeRead) {
    std::filesystem::create_directory(File("folder.xml"));
    ASSERT_EQ(::mkfifo(File("pipe.xml").c_str(), 0600), 0);
    WriteFile(File("big.xml"), "<vkx>");
    // resize_file pads big.xml with zero bytes to one byte over 16777216, just past the limit the
    // message names.
    std::filesystem::resize_file(File("big.xml"), 16u * 1024u * 1024u + 1u);
    WriteFile(File("secret.xml"), ReadFile(Example("square-drive.xml")));
    // Mode 0 denies reading to everyone except root, so this case alone runs as nobody.
    ASSERT_EQ(::chmod(File("secret.xml").c_str(), 0), 0);
    struct Case {
        const char* name;
        const char* cause;
        bool asNobody;
    };
    const Case cases[] = {
        {"missing.xml", "not found", false},
        {"no/such/folder/chart.xml", "not found", false},
        {"folder.xml", "not a regular file", false},
        {"pipe.xml", "not a regular file", false}, // and it does not wait for a writer
        {"big.xml", "too large (more than 16777216 bytes)", false},
        {"secret.xml", "permission denied", true},
    };
    for (const Case& c : cases) {
        for (const char* command : {"compile", "resave", "transfer"}) {
            std::vector<std::string> args{command, File(c.name)};
            // transfer takes no -o; --virtual-robot is put straight after the command word
            // instead.
            if (std::string(command) != "transfer")
                args.insert(args.end(), {"-o", File("out")});
            else
                args.insert(args.begin() + 1, "--virtual-robot");
            const Outcome run = RunCli(args, {"", c.asNobody});
            EXPECT_EQ(run.status, 1) << command << ' ' << c.name;
            EXPECT_EQ(run.err, "正常に読み込めません(構文エラー)\nvok-cli: " + File(c.name) + ": " +
                                   c.cause + "\n")
                << command << ' ' << c.name;
            EXPECT_EQ(run.out, "");
        }
    }
    // No command got past reading its chart, so no out may exist.
    EXPECT_FALSE(std::filesystem::exists(File("out")));
}

TEST_F(VokCli, DashWritesToStandardOutputAndAFullOneIsReported) {
    // With -o -, the image goes byte for byte to standard output and no file named - is made.
    const Outcome compile = RunCli({"compile", Example("square-drive.xml"), "-o", "-"});
    EXPECT_EQ(compile.status, 0) << compile.err;
    EXPECT_EQ(compile.out, ImageOf(Example("square-drive.xml")));
    const Outcome resave = RunCli({"resave", Example("touch-bounce.xml"), "--output", "-"});
    EXPECT_EQ(resave.status, 0) << resave.err;
    EXPECT_EQ(resave.out, ReadFile(Example("touch-bounce.xml")));
    EXPECT_FALSE(std::filesystem::exists(File("-")));

    for (const char* command : {"compile", "resave"}) {
        // With /dev/full set in the run options, the write cannot complete. The command must fail
        // with status 1 and print the error code and its text on standard error.
        const Outcome full =
            RunCli({command, Example("square-drive.xml"), "-o", "-"}, {"/dev/full", false});
        EXPECT_EQ(full.status, 1) << command;
        EXPECT_EQ(full.err, "Error: 0000001C\n説明: No space left on device\n") << command;
    }
}

// Outputs that are not regular files are refused and stay what they were; a
// link is followed and the file it names replaced.
TEST_F(VokCli, OutputsAreOnlyEverRegularFiles) {
    ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
    bool device = false;
    // Only root may make a device node. When mknod fails, device stays false and the null target
    // is skipped.
    if (::geteuid() == 0) // a private copy of /dev/null
        device = ::mknod(File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    for (const char* command : {"compile", "resave"}) {
        for (const char* target : {"pipe", "null"}) {
            if (std::string(target) == "null" && !device)
                continue;
            const Outcome run = RunCli({command, Example("square-drive.xml"), "-o", File(target)});
            EXPECT_EQ(run.status, 1) << command << ' ' << target;
            EXPECT_EQ(run.err, "Error: 0000005F\n説明: Operation not supported\n")
                << command << ' ' << target;
        }
    }
    // The refused targets must be untouched: lstat shows the fifo still a fifo and the device
    // still a character device.
    struct stat st {};
    ASSERT_EQ(::lstat(File("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (device) {
        ASSERT_EQ(::lstat(File("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    WriteFile(File("program.bin"), "old");
    // The link's target is relative, so it is resolved from the folder that holds the link.
    ASSERT_EQ(::symlink("program.bin", File("link.bin").c_str()), 0);
    const Outcome run = RunCli({"compile", Example("square-drive.xml"), "-o", File("link.bin")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(File("program.bin")), ImageOf(Example("square-drive.xml")));
    ASSERT_EQ(::lstat(File("link.bin").c_str(), &st), 0);
    // lstat does not follow the link, so this shows the link itself survived and the write went
    // through it to program.bin.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(VokCli, AnOutputThatCannotBeWrittenIsReported) {
    std::filesystem::create_directory(File("folder"));
    const Outcome compile =
        RunCli({"compile", Example("square-drive.xml"), "-o", File("no/such/dir/a.bin")});
    EXPECT_EQ(compile.status, 1);
    EXPECT_EQ(compile.err, "Error: 00000002\n説明: No such file or directory\n");
    const Outcome resave = RunCli({"resave", Example("square-drive.xml"), "-o", File("folder")});
    EXPECT_EQ(resave.status, 1);
    EXPECT_EQ(resave.err, "Error: 00000015\n説明: Is a directory\n");
    // Neither failure left anything behind: no no folder exists and folder is still empty.
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(File("folder")));
}

// A chart file as a hand (or a script) may write it: starts, an end and
// stops, in file id order.
std::string ChartOf(int starts, int stops) {
    auto fobj = [](int id, const char* symbol, const char* name, const char* args) {
        // argo is the comma count plus two. One byte such as 0x00 gives 2, and the three bytes of
        // op_stop give 4, the values the hand-written charts also use.
        return "<fobj id=\"" + std::to_string(id) + "\" symbol=\"" + symbol + "\"><name>" + name +
               "</name><qevaobj name=\"" + name + "\" argo=\"" +
               std::to_string(std::count(args, args + std::strlen(args), ',') + 2) + "\">" + args +
               "</qevaobj><position>1," + std::to_string(id) + "</position></fobj>";
    };
    std::string text = "<vkx><chart chartId=\"0\">";
    // Ids run from 1 in file order, starts first, then the end, then the stops; each position's
    // second number repeats the id.
    int id = 1;
    for (int i = 0; i < starts; ++i)
        text += fobj(id++, "端子", "start_flow", "0x00");
    text += fobj(id++, "端子", "end_flow", "0x00");
    for (int i = 0; i < stops; ++i)
        text += fobj(id++, "処理", "op_stop", "0x04,0x00,0x64");
    return text + "</chart></vkx>";
}

// The robot takes the instructions of addresses 0 to 126; a chart read from a
// file may hold more, or a second start, and would lose symbols on the way.
TEST_F(VokCli, ChartsWhoseProgramWouldLoseSymbolsAreNeitherCompiledNorSent) {
    const std::string tooMany = "図記号が多すぎて、テヌカのプログラムに入りません。\n";
    const std::string twoStarts = "開始か終了が2個以上あるので、テヌカのプログラムを作れません。\n";
    struct Case {
        const char* name;
        int starts;
        int stops;
        std::string refusal; // empty: it fits
    };
    const Case cases[] = {
        {"last address sent", 1, 125, ""},
        {"one address beyond", 1, 126, tooMany},
        {"two starts", 2, 3, twoStarts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(File("chart.xml"), ChartOf(c.starts, c.stops));
        WriteFile(File("kept.bin"), "previous program");
        // Both commands read the same chart.xml. compile aims at kept.bin, so a refusal must leave
        // its earlier text in place.
        const Outcome compile = RunCli({"compile", File("chart.xml"), "-o", File("kept.bin")});
        const Outcome transfer = RunCli({"transfer", "--virtual-robot", File("chart.xml")});
        if (c.refusal.empty()) {
            EXPECT_EQ(compile.status, 0) << compile.err;
            EXPECT_EQ(ReadFile(File("kept.bin")), ImageOf(File("chart.xml")));
            EXPECT_EQ(transfer.status, 0) << transfer.err;
            continue;
        }
        EXPECT_EQ(compile.status, 1);
        EXPECT_EQ(compile.err, c.refusal);
        EXPECT_EQ(ReadFile(File("kept.bin")), "previous program");
        EXPECT_EQ(transfer.status, 1);
        EXPECT_THAT(transfer.err, HasSubstr(c.refusal));
        // transfer says the refusal on both streams: standard output has the failure line followed
        // by the refusal, and never the completion line.
        EXPECT_THAT(transfer.out, HasSubstr("データ転送に失敗しました。\n" + c.refusal));
        EXPECT_THAT(transfer.out, ::testing::Not(HasSubstr("データ転送が完了しました。")));
    }
}

TEST_F(VokCli, ResaveWritesWhatTheEditorWouldSave) {
    // The examples were saved by the same writer: resaving changes nothing.
    for (const char* name : {"square-drive.xml", "touch-bounce.xml", "line-follow-loop.xml"}) {
        const Outcome run = RunCli({"resave", Example(name), "-o", File("out.xml")});
        ASSERT_EQ(run.status, 0) << run.err;
        // The examples must come back byte for byte, so any change in the writer's layout or
        // escaping shows here.
        EXPECT_EQ(ReadFile(File("out.xml")), ReadFile(Example(name))) << name;
    }
    // A hand-written chart comes out in the editor's own form, report header
    // included; it compiles to the same program either way.
    WriteFile(File("hand.xml"),
              "<?xml version='1.0'?>\n<vkx><report title='手書き'><user name='Ken'/></report>"
              "<chart chartId=' 0'>"
              "<fobj id='03' symbol='処理'><name>op_back</name><qevaobj name='op_back' "
              "argo='4'>6,0,0x64</qevaobj>"
              "<position>3,9</position></fobj>"
              "<fobj id=' 1' symbol='端子'><name>start_flow</name><qevaobj name='start_flow' "
              "argo='2'>0</qevaobj>"
              "<position>3,3</position><next id='3'/></fobj>"
              "</chart></vkx>");
    const Outcome run = RunCli({"resave", File("hand.xml"), "-o", File("out.xml")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(File("out.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<vkx>\n"
              "  <report title=\"手書き\">\n"
              "    <user school=\"\" grade=\"\" class=\"\" number=\"\" name=\"Ken\" />\n"
              "    <comment />\n"
              "  </report>\n"
              "  <chart chartId=\"0\" chartArea=\"80,112\">\n"
              "    <fobj id=\"1\" symbol=\"端子\">\n"
              "      <name>start_flow</name>\n"
              "      <qevaobj name=\"start_flow\" argo=\"2\">0x00</qevaobj>\n"
              "      <position>3,3</position>\n"
              "      <next id=\"3\" />\n"
              "    </fobj>\n"
              "    <fobj id=\"3\" symbol=\"処理\">\n"
              "      <name>op_back</name>\n"
              "      <qevaobj name=\"op_back\" argo=\"4\">0x06,0x00,0x64</qevaobj>\n"
              "      <position>3,9</position>\n"
              "    </fobj>\n"
              "  </chart>\n"
              "</vkx>\n");
    // Both images are built from files, and they must match, so rewriting changed only the form of
    // the chart, not its program.
    EXPECT_EQ(ImageOf(File("out.xml")), ImageOf(File("hand.xml")));
}

} // namespace
