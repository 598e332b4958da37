// vok-cli print and render over a class's folder of good and bad files: one
// PDF with a page for each chart in the order given, one picture for each
// chart, each the picture a run for that chart alone makes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/report_print_tools.h"
#include "support/CliRunner.h"
#include "support/ClassFolder.h"

namespace vok {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Runs the program built at VOK_CLI_PATH with these arguments and asNobody set, and returns the
// run whose status, out and err the tests check.
testing::CliRun Cli(std::vector<std::string> args) {
    testing::CliOptions options;
    options.asNobody = true;
    return testing::RunProgram(VOK_CLI_PATH, args, options);
}

using vok::testing::Concat;

using vok::testing::ReadFile;

// pdftotext with -f and -l both set to page extracts that one page, and "-" sends its text to
// standard output, which RunTool gathers into text.
QString PageText(const std::string& pdf, int page) {
    QString text;
    testing::RunTool(QStringLiteral("pdftotext"),
                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                      QString::fromStdString(pdf), QStringLiteral("-")},
                     &text);
    return text;
}

// Reads the "Pages:" line of the PDF's info and returns its number, or -1 when no such line
// matches, so a missing PDF makes the page count checks fail with -1.
int PageCount(const std::string& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(testing::PdfInfo(QString::fromStdString(pdf)));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(ClassPrint, OnePdfWithAPageForEachChartInTheOrderGiven) {
    testing::ClassFolder folder;
    const std::string pdf = folder.Path("out/class.pdf");
    const std::vector<std::string> all = folder.All();
    // The error chart first: the pages follow the command line, not the names.
    std::vector<std::string> files{all[2], all[0], all[1]};
    files.insert(files.end(), all.begin() + 3, all.end());
    const testing::CliRun run = Cli(Concat({"print", "-o", pdf, "--paper", "B5"}, files));
    // Status 1 because some files are refused, yet the PDF is still written for the charts that
    // could be read; err holds exactly the refusals, in order.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(testing::Lines(run.err), ElementsAreArray(folder.Refusals()));
    // Only the three readable charts get a page, however many files are given.
    ASSERT_EQ(PageCount(pdf), 3);
    const char* titles[] = {"開始がない", "まっすぐ進む", "すぐ止まる"};
    const char* names[] = {"c-error.xml", "a-clean.xml", "b-warning.xml"};
    for (int page = 1; page <= 3; ++page) {
        const QString text = PageText(pdf, page);
        SCOPED_TRACE(page);
        EXPECT_THAT(text.toStdString(), HasSubstr(titles[page - 1]));
        EXPECT_THAT(text.toStdString(), HasSubstr(names[page - 1]));
        EXPECT_THAT(text.toStdString(), HasSubstr("メインフローチャート"));
        // Each page must hold only its own chart's title, so no page mixes two charts.
        for (int other = 0; other < 3; ++other) {
            if (other != page - 1) {
                EXPECT_THAT(text.toStdString(), ::testing::Not(HasSubstr(titles[other])));
            }
        }
    }
    // JIS B5 is 182 × 257 mm, 516 × 729 points.
    EXPECT_THAT(testing::PdfInfo(QString::fromStdString(pdf)).toStdString(), HasSubstr("516 x 729"));
}

// Both files here are refused (Refusals()[0] and [2]); with no chart left, a final line is added
// and no file is written at all.
TEST(ClassPrint, NoChartAtAllWritesNoPdf) {
    testing::ClassFolder folder;
    const std::string pdf = folder.Path("out/class.pdf");
    const testing::CliRun run = Cli({"print", folder.Path("d-empty.xml"), folder.Path("f-other.xml"), "-o", pdf});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(testing::Lines(run.err),
                ElementsAre(folder.Refusals()[0], folder.Refusals()[2], "vok-cli: no chart could be read; no PDF is written"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(ClassRender, APictureForEachChartAsItsOwnRunDrawsIt) {
    testing::ClassFolder folder;
    // Each mode writes to its own folder, so the listing checked below holds only that mode's
    // pictures.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "sheet");
        const std::string pictures = folder.Path(whole ? "out/whole" : "out/sheet");
        std::vector<std::string> args = Concat({"render", "-o", pictures}, folder.All());
        if (whole)
            args.push_back("--whole");
        const testing::CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(testing::Lines(run.err), ElementsAreArray(folder.Refusals()));
        std::vector<std::string> written;
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        for (const auto& e : std::filesystem::directory_iterator(pictures))
            written.push_back(e.path().filename().string());
        std::sort(written.begin(), written.end());
        // A picture is named after its chart file with .png in place of .xml; refused files get
        // none.
        EXPECT_THAT(written, ElementsAre("a-clean.png", "b-warning.png", "c-error.png"));
        for (const char* name : {"a-clean", "b-warning", "c-error"}) {
            const std::string alone = folder.Path(std::string("out/") + name + ".png");
            std::vector<std::string> one{"render", folder.Path(std::string(name) + ".xml"), "-o", alone};
            if (whole)
                one.push_back("--whole");
            // A run for one file must succeed and give the same bytes as the batch picture, which
            // shows the batch draws each chart just as a run of its own does.
            ASSERT_EQ(Cli(one).status, 0);
            EXPECT_EQ(ReadFile(pictures + "/" + name + ".png"), ReadFile(alone)) << name;
        }
    }
}

} // namespace
} // namespace vok
