// compile and resave: open a chart as a freshly started editor does, then
// write what the editor would send or save.

#include <ostream>
#include <string_view>

#include "cli/Command.h"
#include "codegen/TNKProgramManager.h"
#include "document/ChartFile.h"
#include "model/StandaloneChart.h"

namespace vok::cli {

namespace {

// Reads the chart named on the command line into a fresh chart; the exit
// status to stop with when that fails. There is no message area: a line the
// editor would log there repeats the message already on standard error.
struct LoadedChart {
    explicit LoadedChart(std::ostream& err) : prompts(err) {}
    StderrPrompts prompts;
    StandaloneChart fresh;
    REPORT_HEADER report;
    std::string output;
};

int LoadChart(const std::vector<std::string>& args, LoadedChart& loaded, std::ostream& err) {
    std::string input;
    if (!ParseInputOutput(args, input, loaded.output, err))
        return EXIT_USAGE;
    if (const FileResult read = ReadChartFile(loaded.fresh.chart, input, loaded.report); !read) {
        ReportUnreadable(err, input, read);
        return EXIT_REJECTED;
    }
    return EXIT_OK;
}

int RunCompile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    LoadedChart loaded(err);
    if (const int status = LoadChart(args, loaded, err))
        return status;
    ProgramFit fit = ProgramFit::Fits;
    const ProgramImage image = BuildProgramImage(loaded.fresh.chart, fit);
    // The robot would not get every symbol: no program is written, as none
    // is sent.
    if (const char* why = ProgramFitText(fit)) {
        ShowNotice(err, Notice{why, MessageIcon::Warning});
        return EXIT_REJECTED;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    return WriteOutput(loaded.output, bytes, out, err) ? EXIT_OK : EXIT_REJECTED;
}

int RunResave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    LoadedChart loaded(err);
    if (const int status = LoadChart(args, loaded, err))
        return status;
    const std::string text = ChartDocumentText(loaded.fresh.chart, loaded.report);
    return WriteOutput(loaded.output, text, out, err) ? EXIT_OK : EXIT_REJECTED;
}

} // namespace

extern const Command kCompileCommand{
    "compile", "CHART.xml -o PROGRAM.bin",
    "write the 512-byte program image that the editor would send to the robot", &RunCompile};

extern const Command kResaveCommand{
    "resave", "CHART.xml -o OUT.xml",
    "open the chart and save it again as the editor does, report header included", &RunResave};

} // namespace vok::cli
