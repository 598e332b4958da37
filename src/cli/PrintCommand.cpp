// print: the chart's report as the editor prints it, into a PDF file; given
// a class's charts, one PDF with a page for each in the order given. Works
// without a display.

#include <ostream>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "render/ChartPicture.h"
#include "render/ReportPrintDate.h"
#include "render/ReportPrintPdf.h"

namespace vok::cli {

namespace {

// Loads the single chart, renders a one-page PDF dated today on the chosen paper, and writes it to
// the output. Any failure prints a message and gives EXIT_REJECTED.
int PrintOne(const std::string& input, const std::string& output, ReportPaper paper, std::ostream& out,
             std::ostream& err) {
    const std::unique_ptr<LoadedChart> loaded = LoadChart(input, ChartInputs::One, err);
    if (!loaded)
        return EXIT_REJECTED;
    // The session is opened only after the chart has loaded, so a rejected chart returns before
    // any picture session starts.
    PictureSession session;
    // An empty string is how the renderer reports failure; a real PDF is never empty.
    const std::string pdf = RenderReportPdf(loaded->chart, loaded->report, render::TodayReportDate(), paper);
    if (pdf.empty()) {
        err << "vok-cli: the report could not be made\n";
        return EXIT_REJECTED;
    }
    return WriteOutput(output, pdf, out, err) ? EXIT_OK : EXIT_REJECTED;
}

// Builds one book in which every page shares the same paper and date. A chart that cannot be read
// or added marks the exit status as rejected, but the loop goes on, so the remaining charts still
// get their pages.
int PrintClass(const std::vector<std::string>& inputs, const std::string& output, ReportPaper paper,
               std::ostream& out, std::ostream& err) {
    PictureSession session;
    ReportPdfBook book(paper, render::TodayReportDate());
    int status = EXIT_OK;
    for (const std::string& input : inputs) {
        // One chart at a time: its page is drawn before the next is read.
        const std::unique_ptr<LoadedChart> loaded = LoadChart(input, ChartInputs::Class, err);
        if (!loaded) {
            // The reason has already been printed by LoadChart. Only the status needs setting
            // here.
            status = EXIT_REJECTED;
        } else if (!book.AddPage(loaded->chart, loaded->report)) {
            ReportFileProblem(err, input, "the report could not be made");
            status = EXIT_REJECTED;
        }
    }
    // If every chart failed, nothing is written. For example, three unreadable inputs give
    // EXIT_REJECTED and leave no file behind.
    if (book.Pages() == 0) {
        err << "vok-cli: no chart could be read; no PDF is written\n";
        return EXIT_REJECTED;
    }
    const std::string pdf = book.Finish();
    if (pdf.empty()) {
        err << "vok-cli: the report could not be made\n";
        return EXIT_REJECTED;
    }
    // A written file still returns the loop's status. Five charts with one bad one give a
    // four-page PDF and EXIT_REJECTED.
    return WriteOutput(output, pdf, out, err) ? status : EXIT_REJECTED;
}

// Takes --paper SIZE pairs out of the argument list wherever they appear. Everything else goes to
// ParseInputsOutput unchanged, and the paper is A4 when none is given.
int RunPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    ReportPaper paper = ReportPaper::A4;
    bool paperGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--paper") {
            rest.push_back(args[i]);
            continue;
        }
        // --paper given as the last argument has no size after it.
        if (i + 1 >= args.size()) {
            err << "vok-cli: --paper needs a paper size (" << ReportPaperNames() << ")\n";
            return EXIT_USAGE;
        }
        // A second --paper is refused even when it names the same size.
        if (paperGiven) {
            err << "vok-cli: more than one paper size\n";
            return EXIT_USAGE;
        }
        // The pre-increment uses up the size, so it is never taken as an input file.
        const std::string& name = args[++i];
        if (!ReportPaperFor(name, paper)) {
            err << "vok-cli: unknown paper size " << name << " (" << ReportPaperNames() << ")\n";
            return EXIT_USAGE;
        }
        paperGiven = true;
    }
    std::vector<std::string> inputs;
    std::string output;
    if (!ParseInputsOutput(rest, inputs, output, err))
        return EXIT_USAGE;
    // Exactly one input prints a single report. Any other count goes to the multi-page book.
    return inputs.size() == 1 ? PrintOne(inputs[0], output, paper, out, err)
                              : PrintClass(inputs, output, paper, out, err);
}

} // namespace

// Registers the command's name, usage line, help text and handler.
extern const Command kPrintCommand{
    "print", "CHART.xml... -o REPORT.pdf [--paper SIZE]",
    "print the report as the editor does (date, header, comment and chart on one page) into a "
    "PDF file, a page for each chart in the order given; A4 portrait unless --paper gives A3, A4, "
    "A5, B4, B5 (JIS), Letter or Legal",
    &RunPrint};

} // namespace vok::cli
