// render: a picture of a chart, for a teacher who wants to see every pupil's
// chart without opening the editor. Works without a display.

#include <algorithm>
#include <ostream>

#include "cli/Command.h"
#include "document/ChartFile.h"
#include "model/StandaloneChart.h"
#include "render/ChartPicture.h"

namespace vok::cli {

namespace {

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    bool whole = false;
    for (const std::string& a : args) {
        if (a == "--whole")
            whole = true;
        else
            rest.push_back(a);
    }
    std::string input;
    std::string output;
    if (!ParseInputOutput(rest, input, output, err))
        return EXIT_USAGE;
    // Standard output takes a PNG; a file's name says which picture it is.
    PictureFormat format = PictureFormat::Png;
    if (output != "-" && !PictureFormatFor(output, format)) {
        err << "vok-cli: the picture must be a .png or an .svg file: " << output << '\n';
        return EXIT_USAGE;
    }

    StandaloneChart fresh;
    REPORT_HEADER report;
    if (const FileResult read = ReadChartFile(fresh.chart, input, report); !read) {
        ReportUnreadable(err, input, read);
        return EXIT_REJECTED;
    }
    // Reading selects what it read; a picture shows nothing selected.
    fresh.chart.ClearSelection();

    PictureSession session;
    const std::string picture =
        RenderChartPicture(fresh.chart, whole ? PictureView::Whole : PictureView::Sheet, format);
    if (picture.empty()) {
        err << "vok-cli: the picture could not be made\n";
        return EXIT_REJECTED;
    }
    if (!WriteOutput(output, picture, out, err))
        return EXIT_REJECTED;
    return EXIT_OK;
}

} // namespace

extern const Command kRenderCommand{
    "render", "CHART.xml -o CHART.png|CHART.svg [--whole]",
    "draw the chart as the work area shows it (the whole sheet, 1921 x 2689); with --whole, as "
    "whole view and printing show it, cropped to the chart with one cell around; -o - writes a "
    "PNG to standard output",
    &RunRender};

} // namespace vok::cli
