// vok-cli print, run as the real program: the report of a chart file as a
// PDF, its paper, exit codes and what is left on disk.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "document/ChartFile.h"
#include "model/StandaloneChart.h"
#include "render/ReportPrintDate.h"
#include "render/report_print_tools.h"
#include "support/CliRunner.h"

namespace {

using Outcome = vok::testing::CliRun;

using vok::testing::ReadFile;

// Each test gets a fresh temporary directory that already holds chart.xml, a small chart written
// with its report.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vok-print-XXXXXX").string();
        // mkdtemp writes the directory's name into the pattern buffer, and the test stops if it
        // fails.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // A chart with a start, a forward symbol and an end, and a report.
        vok::StandaloneChart fresh;
        // Three symbols in one column at x 48, rows 48, 144 and 240, each 96 below the last.
        fresh.chart.CreateSymbol(vok::KIND_START, 48, 48);
        fresh.chart.CreateSymbol(vok::KIND_FWD, 48, 144);
        fresh.chart.CreateSymbol(vok::KIND_END, 48, 240);
        vok::REPORT_HEADER report;
        report.school = "A";
        report.grade = "1";
        report.klass = "2";
        report.number = "3";
        report.name = "B";
        report.title = "C";
        // A comment of two lines, so the print test can check that both come out, in order.
        report.comment = "一行目\n二行目";
        // The file must be written, or every test in this fixture stops here.
        ASSERT_TRUE(vok::WriteChartFile(fresh.chart, File("chart.xml"), report));
    }
    void TearDown() override {
        ::chmod(dir_.c_str(), 0700);
        // Write permission is given back before the directory is removed.
        std::filesystem::remove_all(dir_);
    }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // The same path as a QString, for the PDF helper functions.
    QString QFile(const std::string& name) const { return QString::fromStdString(File(name)); }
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
        return vok::testing::RunProgram(VOK_CLI_PATH, args, options);
    }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(PrintCommand, HelpListsIt) {
    const Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help must carry print's usage line: several charts into one PDF, with an optional paper
    // size.
    EXPECT_NE(help.out.find("print CHART.xml... -o REPORT.pdf [--paper SIZE]"), std::string::npos);
}

TEST_F(PrintCommand, PrintsTheReportOnA4WithoutADisplay) {
    // The date is taken both before and after the run, so a run that crosses midnight still
    // matches one of them.
    const std::string before = vok::render::TodayReportDate();
    const Outcome run = RunCli({"print", File("chart.xml"), "-o", File("report.pdf")}, true);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.xml", "report.pdf"}));
    const QString info = vok::testing::PdfInfo(QFile("report.pdf"));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("テヌカレポート"))) << info.toStdString();
    // Exactly one page: "Pages:", spaces, then 1 and a line end, so 10 or 11 would not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n"))))
        << info.toStdString();

    const QStringList lines = vok::testing::PdfLines(QFile("report.pdf"));
    // Six lines are needed: the first line and the five header lines compared below.
    ASSERT_GE(lines.size(), 6);
    // The first line starts with the school and ends with the print date.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("A"))) << lines[0].toStdString();
    const std::string after = vok::render::TodayReportDate();
    EXPECT_TRUE(lines[0].endsWith(QString::fromStdString(before)) ||
                lines[0].endsWith(QString::fromStdString(after)))
        << lines[0].toStdString();
    const QStringList header = {QStringLiteral("1年　2組　3番"), QStringLiteral("B"),
                                QStringLiteral("C"), QString(),
                                QStringLiteral("メインフローチャート")};
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(lines[i + 1].simplified(), header[i].simplified());
    const QString text = lines.join(QLatin1Char('\n'));
    // The symbols' text comes before the comment heading, and the comment's two lines follow it in
    // their written order.
    EXPECT_LT(text.indexOf(QStringLiteral("前進")), text.indexOf(QStringLiteral("コメント")));
    EXPECT_LT(text.indexOf(QStringLiteral("コメント")), text.indexOf(QStringLiteral("一行目")));
    EXPECT_LT(text.indexOf(QStringLiteral("一行目")), text.indexOf(QStringLiteral("二行目")));
}

TEST_F(PrintCommand, PaperOptionChoosesTheSize) {
    struct Case {
        const char* name;
        const char* pdfinfo; // what pdfinfo says of the page size
    };
    const std::vector<Case> cases = {
        {"A3", "(A3)"},
        {"a5", "(A5)"},
        {"B5", "516 x 729 pts"}, // JIS B5, 182 x 257 mm
        {"letter", "612 x 792 pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run =
            RunCli({"print", "--paper", c.name, File("chart.xml"), "-o", File("paper.pdf")});
        ASSERT_EQ(run.status, 0) << run.err;
        const QString info = vok::testing::PdfInfo(QFile("paper.pdf"));
        EXPECT_TRUE(info.contains(QString::fromLatin1(c.pdfinfo))) << info.toStdString();
        // The chart heading must be present on every paper size.
        EXPECT_TRUE(vok::testing::PdfText(QFile("paper.pdf"))
                        .contains(QStringLiteral("メインフローチャート")));
    }
}

TEST_F(PrintCommand, StandardOutputGetsThePdf) {
    const Outcome run = RunCli({"print", File("chart.xml"), "-o", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 only looks at the start, so this checks that the output begins with
    // the PDF header.
    EXPECT_EQ(run.out.rfind("%PDF-", 0), 0u);
    EXPECT_NE(run.out.find("%%EOF"), std::string::npos);
    // Writing to standard output leaves no file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.xml"}));
}

TEST_F(PrintCommand, ReplacesAnExistingFileWhole) {
    // A 5 MB file of x. No run of x may remain, so the PDF replaced the file whole.
    std::ofstream(File("report.pdf")) << std::string(5'000'000, 'x');
    const Outcome run = RunCli({"print", File("chart.xml"), "-o", File("report.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = ReadFile(File("report.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(pdf.find("xxxxxxxx"), std::string::npos);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.xml", "report.pdf"}));
}

TEST_F(PrintCommand, RejectedInputLeavesTheOldFile) {
    std::ofstream(File("old.pdf")) << "old report";
    std::ofstream(File("broken.xml")) << "<vkx><chart><fobj id=";
    for (const std::string& input : {File("broken.xml"), File("missing.xml")}) {
        const Outcome run = RunCli({"print", input, "-o", File("old.pdf")});
        EXPECT_EQ(run.status, 1) << input;
        // The error message must name the input it refused.
        EXPECT_NE(run.err.find(input), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(File("old.pdf")), "old report");
    }
    // The failed runs created no file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"broken.xml", "chart.xml", "old.pdf"}));
}

TEST_F(PrintCommand, UnwritableOutputIsExitOneAndLeavesNothing) {
    const Outcome missingDir =
        RunCli({"print", File("chart.xml"), "-o", File("no/such/dir/report.pdf")});
    EXPECT_EQ(missingDir.status, 1);
    EXPECT_FALSE(missingDir.err.empty());
    // The output path is an existing directory; printing must fail and leave it a directory.
    std::filesystem::create_directory(File("folder.pdf"));
    const Outcome folder = RunCli({"print", File("chart.xml"), "-o", File("folder.pdf")});
    EXPECT_EQ(folder.status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(File("folder.pdf")));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.xml", "folder.pdf"}))
        << "no temporary file left behind";
}

TEST_F(PrintCommand, UsageErrorsAreExitTwo) {
    const std::string chart = File("chart.xml");
    const std::string out = File("r.pdf");
    // No chart, no -o, -o without a path, --paper without a size, an unknown size, --paper given
    // twice, render's --whole option, and -o with no chart.
    const std::vector<std::vector<std::string>> cases = {
        {"print"},
        {"print", chart},
        {"print", chart, "-o"},
        {"print", chart, "-o", out, "--paper"},
        {"print", chart, "-o", out, "--paper", "A9"},
        {"print", chart, "-o", out, "--paper", "A4", "--paper", "A5"},
        {"print", chart, "-o", out, "--whole"},
        {"print", "-o", out},
    };
    for (const auto& args : cases) {
        const Outcome run = RunCli(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_NE(run.err.find("Usage: vok-cli"), std::string::npos);
    }
    // Only the fixture's chart is left.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"chart.xml"}));
}
