// render: a picture of a chart, for a teacher who wants to see every pupil's
// chart without opening the editor; given several charts, one PNG each into
// a folder. Works without a display.

#include <algorithm>
#include <ostream>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "render/ChartPicture.h"

namespace vok::cli {

namespace {

// Checks the output name before the chart is read, so a bad name fails as a usage error without
// loading anything.
int RenderOne(const std::string& input, const std::string& output, PictureView view, std::ostream& out,
              std::ostream& err) {
    // Standard output takes a PNG; a file's name says which picture it is.
    PictureFormat format = PictureFormat::Png;
    // "-" keeps the PNG default. Any other name must end in a known extension: "a.svg" gives SVG,
    // while "a.jpg" gives EXIT_USAGE.
    if (output != "-" && !PictureFormatFor(output, format)) {
        err << "vok-cli: the picture must be a .png or an .svg file: " << output << '\n';
        return EXIT_USAGE;
    }
    const std::unique_ptr<LoadedChart> loaded = LoadChart(input, ChartInputs::One, err);
    if (!loaded)
        return EXIT_REJECTED;
    // The session is opened only after a successful load, so a rejected chart never starts one.
    PictureSession session;
    const std::string picture = RenderChartPicture(loaded->chart, view, format);
    if (picture.empty()) {
        err << "vok-cli: the picture could not be made\n";
        return EXIT_REJECTED;
    }
    return WriteOutput(output, picture, out, err) ? EXIT_OK : EXIT_REJECTED;
}

// Several charts go into a folder, always as PNG, while --whole still applies. WriteEachIntoFolder
// calls the lambda for each chart and returns the overall status.
int RenderClass(const std::vector<std::string>& inputs, const std::string& folder, PictureView view,
                std::ostream& err) {
    PictureSession session;
    return WriteEachIntoFolder(inputs, folder, ".png", err,
                               [&](const CFlowObjectManager& chart, const char*& why) {
                                   std::string picture =
                                       RenderChartPicture(chart, view, PictureFormat::Png);
                                   if (picture.empty())
                                       why = "the picture could not be made";
                                   return picture;
                               });
}

// --whole may appear anywhere and more than once. Every other argument is passed on for input and
// output parsing.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    bool whole = false;
    for (const std::string& a : args) {
        if (a == "--whole")
            whole = true;
        else
            rest.push_back(a);
    }
    std::vector<std::string> inputs;
    std::string output;
    if (!ParseInputsOutput(rest, inputs, output, err))
        return EXIT_USAGE;
    // Without --whole the full sheet is drawn.
    const PictureView view = whole ? PictureView::Whole : PictureView::Sheet;
    // One input renders to a file or standard output. Several inputs need -o to name a folder.
    return inputs.size() == 1 ? RenderOne(inputs[0], output, view, out, err) : RenderClass(inputs, output, view, err);
}

} // namespace

// Registers the command's name, usage line, help text and handler.
extern const Command kRenderCommand{
    "render", "CHART.xml -o CHART.png|CHART.svg [--whole] | CHART.xml... -o FOLDER [--whole]",
    "draw the chart as the work area shows it (the whole sheet, 1921 x 2689); with --whole, as "
    "whole view and printing show it, cropped to the chart with one cell around; -o - writes a "
    "PNG to standard output; for several charts, one CHART.png each into FOLDER",
    &RunRender};

} // namespace vok::cli
