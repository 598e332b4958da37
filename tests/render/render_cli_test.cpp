// vok-cli render, run as the real program: sizes, formats, exit codes and
// what is left on disk.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "document/ChartFile.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "model/StandaloneChart.h"
#include "support/CliRunner.h"

namespace {

using Outcome = vok::testing::CliRun;

using vok::testing::ReadFile;

// Example charts live under the source directory given at build time by VOK_SOURCE_DIR.
std::string Example(const char* name) {
    return std::string(VOK_SOURCE_DIR) + "/examples/" + name;
}

// The chart's extent as a freshly started editor reads it.
vok::Rect ExtentOf(const std::string& path) {
    // The chart is read into a new StandaloneChart, and the test fails if the file does not read.
    // The whole-picture test expects a size of the extent's right and bottom plus 48.
    vok::StandaloneChart fresh;
    vok::REPORT_HEADER report;
    EXPECT_TRUE(vok::ReadChartFile(fresh.chart, path, report));
    return fresh.chart.GetExtent();
}

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vok-render-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the buffer itself, so the pattern string becomes the
        // new directory's path. A null result stops the test before any run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        ::chmod(dir_.c_str(), 0700);
        // Write permission is given back first, so remove_all can delete entries even after a test
        // set the directory to 0500.
        std::filesystem::remove_all(dir_);
    }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // The names are sorted, so tests can compare them with a fixed vector whatever order the
    // directory lists them in.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs vok-cli with the arguments, output and error captured; without a
    // display or a platform name when asked.
    Outcome RunCli(const std::vector<std::string>& args, bool withoutDisplay = false) const {
        vok::testing::CliOptions options;
        options.withoutDisplay = withoutDisplay;
        // The runner is given the program path fixed at build time, along with the arguments and
        // the display option.
        return vok::testing::RunProgram(VOK_CLI_PATH, args, options);
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(RenderCommand, HelpListsIt) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help must carry render's exact usage line: one chart to a PNG or SVG, or several charts
    // into a folder.
    EXPECT_NE(help.out.find("render CHART.xml -o CHART.png|CHART.svg [--whole] | CHART.xml... -o FOLDER [--whole]"),
              std::string::npos);
}

TEST_F(RenderCommand, SheetPictureIsTheWholeSheetWithoutADisplay) {
    const Outcome run =
        RunCli({"render", Example("touch-bounce.xml"), "-o", File("chart.png")}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage image(QString::fromStdString(File("chart.png")));
    ASSERT_FALSE(image.isNull());
    // Without --whole the picture has the full sheet size, whatever the chart holds.
    EXPECT_EQ(image.size(), QSize(1921, 2689));
    // Masking with 0xFFFFFF drops the alpha byte, so only the red, green and blue parts are
    // compared.
    EXPECT_EQ(image.pixel(24, 24) & 0xFFFFFFu, qRgb(131, 202, 255) & 0xFFFFFFu) << "grid";
    EXPECT_EQ(image.pixel(1920, 2688) & 0xFFFFFFu, qRgb(131, 202, 255) & 0xFFFFFFu) << "frame";
    // Reading selects everything; the picture shows nothing selected.
    int blue = 0;
    int black = 0;
    // Every pixel is counted exactly: no pure blue may appear, and more than 1000 pure black
    // pixels show that outlines were drawn.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
            blue += p == (qRgb(0, 0, 255) & 0xFFFFFFu);
            black += p == (qRgb(0, 0, 0) & 0xFFFFFFu);
        }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(black, 1000);
    // Only the picture is left, with no temporary file beside it.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.png"}));
}

TEST_F(RenderCommand, WholePictureIsCroppedToTheChartWithOneCellAround) {
    for (const char* name : {"square-drive.xml", "touch-bounce.xml", "line-follow-loop.xml"}) {
        SCOPED_TRACE(name);
        // An uppercase .PNG extension must be accepted as a PNG.
        const Outcome run = RunCli({"render", "--whole", Example(name), "-o", File("whole.PNG")});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage image(QString::fromStdString(File("whole.PNG")), "PNG");
        ASSERT_FALSE(image.isNull());
        const vok::Rect extent = ExtentOf(Example(name));
        // One 24-pixel cell is added on each side of the extent. An extent ending at (500, 700)
        // gives a 548 by 748 picture.
        EXPECT_EQ(image.size(), QSize(extent.right + 48, extent.bottom + 48));
        // White around, no grid; black outlines.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1) & 0xFFFFFFu, 0xFFFFFFu);
        // With --whole there is no grid, so (48, 48) must be plain white.
        EXPECT_EQ(image.pixel(24 + 24, 24 + 24) & 0xFFFFFFu, 0xFFFFFFu) << "no grid point";
    }
}

TEST_F(RenderCommand, SvgDrawsWhatThePngShows) {
    for (const char* flag : {"", "--whole"}) {
        SCOPED_TRACE(flag);
        std::vector<std::string> args{"render", Example("touch-bounce.xml"), "-o", File("c.svg")};
        // The empty flag adds no argument, so the first pass renders the sheet and the second
        // renders with --whole.
        if (*flag)
            args.push_back(flag);
        ASSERT_EQ(RunCli(args).status, 0);
        // args[3] is the path after "-o", so the second run renders the same chart with the same
        // options as PNG.
        args[3] = File("c.png");
        ASSERT_EQ(RunCli(args).status, 0);
        const std::string svg = ReadFile(File("c.svg"));
        // Labels are kept as text, so a label's string is found in the SVG file itself.
        EXPECT_NE(svg.find("開始"), std::string::npos) << "labels stay text";

        const QImage png =
            QImage(QString::fromStdString(File("c.png"))).convertToFormat(QImage::Format_RGB32);
        QSvgRenderer renderer(QString::fromStdString(File("c.svg")));
        ASSERT_TRUE(renderer.isValid());
        // The SVG's viewBox must have the PNG's size, so both can be compared pixel for pixel.
        EXPECT_EQ(renderer.viewBox().size(), png.size());
        QImage drawn(png.size(), QImage::Format_RGB32);
        // Red is the ground, so any place the SVG leaves unpainted stays red and cannot match the
        // PNG's ground.
        drawn.fill(Qt::red);
        {
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        // Every outline and line pixel of the PNG is dark in the drawing too
        // (the drawing may smooth edges), and the ground is the same.
        int black = 0;
        int dark = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x)
                if ((png.pixel(x, y) & 0xFFFFFFu) == 0) {
                    ++black;
                    dark += qGray(drawn.pixel(x, y)) < 128;
                }
        EXPECT_GT(black, 1000);
        EXPECT_GT(dark, black * 9 / 10);
        // One pixel at the left edge, halfway down, stands for the ground colour.
        EXPECT_EQ(drawn.pixel(5, png.height() / 2), png.pixel(5, png.height() / 2));
    }
}

TEST_F(RenderCommand, RejectedInputLeavesTheOldPicture) {
    // Contents that are not a picture; finding them unchanged shows that the command never wrote
    // to the file.
    std::ofstream(File("old.png")) << "old picture";
    // A cut-off XML document, which must be refused as unreadable.
    std::ofstream(File("broken.xml")) << "<vkx><chart><fobj id=";
    for (const std::string& input : {File("broken.xml"), File("missing.xml")}) {
        const Outcome run = RunCli({"render", input, "-o", File("old.png")});
        // Both a broken input and a missing input must give exit status 1 with a message.
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(ReadFile(File("old.png")), "old picture");
    }
    // Neither failed run created a file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"broken.xml", "old.png"}));
}

TEST_F(RenderCommand, UnwritableOutputIsExitOneWithTheEditorsMessage) {
    const Outcome missingDir =
        RunCli({"render", Example("square-drive.xml"), "-o", File("no/such/dir.png")});
    EXPECT_EQ(missingDir.status, 1);
    EXPECT_FALSE(missingDir.err.empty());
    // Root ignores directory permissions, so the read-only case runs only for other users.
    if (::geteuid() != 0) {
        ::chmod(dir_.c_str(), 0500);
        const Outcome readOnly =
            RunCli({"render", Example("square-drive.xml"), "-o", File("c.png")});
        ::chmod(dir_.c_str(), 0700);
        EXPECT_EQ(readOnly.status, 1);
    }
    // Neither run may leave a picture or a temporary file behind.
    EXPECT_TRUE(Entries().empty()) << "no temporary file left behind";
}

TEST_F(RenderCommand, ReplacesAnExistingPictureWhole) {
    // A 10 MB file. A valid image under 1 MB afterwards shows it was replaced, not written over
    // with old bytes left at the end.
    std::ofstream(File("c.png")) << std::string(10'000'000, 'x');
    const Outcome run =
        RunCli({"render", Example("touch-bounce.xml"), "-o", File("c.png"), "--whole"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(QImage(QString::fromStdString(File("c.png"))).isNull());
    EXPECT_LT(std::filesystem::file_size(File("c.png")), 1'000'000u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"c.png"}));
}

// As for every command, "-o -" is standard output: the same picture as a
// PNG file would hold.
TEST_F(RenderCommand, DashWritesThePngToStandardOutput) {
    // The output to "-" must match the file both for the sheet and with --whole.
    for (const bool whole : {false, true}) {
        std::vector<std::string> toFile{"render", Example("touch-bounce.xml"), "-o", File("c.png")};
        std::vector<std::string> toOutput{"render", Example("touch-bounce.xml"), "-o", "-"};
        if (whole) {
            toFile.push_back("--whole");
            toOutput.push_back("--whole");
        }
        const Outcome file = RunCli(toFile);
        ASSERT_EQ(file.status, 0) << file.err;
        const Outcome out = RunCli(toOutput);
        ASSERT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.err, "");
        // The first 8 bytes must be the PNG file signature.
        EXPECT_EQ(out.out.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
        // Standard output must carry exactly the bytes of the file run.
        EXPECT_EQ(out.out, ReadFile(File("c.png"))) << (whole ? "whole" : "sheet");
    }
    // The "-" runs create no file; only the file runs' c.png is there.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"c.png"}));
}

TEST_F(RenderCommand, UsageErrorsAreExitTwo) {
    // No chart, no -o, -o without a path, a .jpg or extensionless output, an unknown option,
    // several charts to "-", and several charts to a path that is not a folder.
    const std::vector<std::vector<std::string>> cases = {
        {"render"},
        {"render", Example("square-drive.xml")},
        {"render", Example("square-drive.xml"), "-o"},
        {"render", Example("square-drive.xml"), "-o", File("c.jpg")},
        {"render", Example("square-drive.xml"), "-o", File("c")},
        {"render", Example("square-drive.xml"), "-o", File("c.png"), "--zoom"},
        // Several charts go into a folder, one picture each.
        {"render", Example("square-drive.xml"), Example("touch-bounce.xml"), "-o", "-"},
        {"render", Example("square-drive.xml"), Example("square-drive.xml"), "-o", File("class")},
    };
    for (const auto& args : cases) {
        const Outcome run = RunCli(args);
        // The last argument names the case in the failure message.
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("Usage: vok-cli"), std::string::npos);
    }
    // No usage error may write anything.
    EXPECT_TRUE(Entries().empty());
}
