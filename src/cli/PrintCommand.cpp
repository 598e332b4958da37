// print: the chart's report as the editor prints it, into a PDF file, for a
// teacher who prints a whole class's charts at once. Works without a display.

#include <ostream>

#include "cli/Command.h"
#include "document/ChartFile.h"
#include "model/StandaloneChart.h"
#include "render/ChartPicture.h"
#include "render/ReportPrintDate.h"
#include "render/ReportPrintPdf.h"

namespace vok::cli {

namespace {

int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    ReportPaper paper = ReportPaper::A4;
    bool paperGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--paper") {
            rest.push_back(args[i]);
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "vok-cli: --paper needs a paper size (" << ReportPaperNames() << ")\n";
            return EXIT_USAGE;
        }
        if (paperGiven) {
            err << "vok-cli: more than one paper size\n";
            return EXIT_USAGE;
        }
        const std::string& name = args[++i];
        if (!ReportPaperFor(name, paper)) {
            err << "vok-cli: unknown paper size " << name << " (" << ReportPaperNames() << ")\n";
            return EXIT_USAGE;
        }
        paperGiven = true;
    }
    std::string input;
    std::string output;
    if (!ParseInputOutput(rest, input, output, err))
        return EXIT_USAGE;

    StandaloneChart fresh;
    REPORT_HEADER report;
    if (const FileResult read = ReadChartFile(fresh.chart, input, report); !read) {
        ReportUnreadable(err, input, read);
        return EXIT_REJECTED;
    }
    // Reading selects what it read; the printout shows nothing selected.
    fresh.chart.ClearSelection();

    PictureSession session;
    const std::string pdf = RenderReportPdf(fresh.chart, report, render::TodayReportDate(), paper);
    if (pdf.empty()) {
        err << "vok-cli: the report could not be made\n";
        return EXIT_REJECTED;
    }
    if (!WriteOutput(output, pdf, out, err))
        return EXIT_REJECTED;
    return EXIT_OK;
}

} // namespace

extern const Command kPrintCommand{
    "print", "CHART.xml -o REPORT.pdf [--paper SIZE]",
    "print the report as the editor does (date, header, comment and chart on one page) into a "
    "PDF file; A4 portrait unless --paper gives A3, A4, A5, B4, B5 (JIS), Letter or Legal",
    &RunPrint};

} // namespace vok::cli
