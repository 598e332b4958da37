// compile and resave: open a chart as a freshly started editor does, then
// write what the editor would send or save.

#include <ostream>
#include <string_view>

#include "cli/Command.h"
#include "codegen/TNKProgramManager.h"
#include "document/AtomicFile.h"
#include "document/ChartFile.h"
#include "document/XMLWriter.h"
#include "model/MessageLog.h"
#include "model/StandaloneChart.h"

namespace vok::cli {

namespace {

// There is no message area: what the pupil would read there has already
// been shown as a message on standard error.
class NoLog final : public IMessageLog {
public:
    void AddLine(const std::string&) override {}
};

// Reads the chart named on the command line into a fresh chart; the exit
// status to stop with when that fails.
struct LoadedChart {
    explicit LoadedChart(std::ostream& err) : prompts(err) {}
    StderrPrompts prompts;
    NoLog log;
    StandaloneChart fresh;
    REPORT_HEADER report;
    std::string output;
};

int LoadChart(const std::vector<std::string>& args, LoadedChart& loaded, std::ostream& err) {
    std::string input;
    if (!ParseInputOutput(args, input, loaded.output, err))
        return EXIT_USAGE;
    if (!ReadChartFile(loaded.fresh.chart, input, loaded.report, loaded.prompts, loaded.log))
        return EXIT_REJECTED;
    return EXIT_OK;
}

int RunCompile(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    LoadedChart loaded(err);
    if (const int status = LoadChart(args, loaded, err))
        return status;
    const ProgramImage image = BuildProgramImage(loaded.fresh.chart);
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    if (const int error = WriteFileAtomically(loaded.output, bytes)) {
        loaded.prompts.MessageBox(FormatWriteError(error), MessageIcon::Error);
        return EXIT_REJECTED;
    }
    return EXIT_OK;
}

int RunResave(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    LoadedChart loaded(err);
    if (const int status = LoadChart(args, loaded, err))
        return status;
    return WriteChartFile(loaded.fresh.chart, loaded.output, loaded.report, loaded.prompts)
               ? EXIT_OK
               : EXIT_REJECTED;
}

} // namespace

extern const Command kCompileCommand{
    "compile", "CHART.xml -o PROGRAM.bin",
    "write the 512-byte program image that the editor would send to the robot", &RunCompile};

extern const Command kResaveCommand{
    "resave", "CHART.xml -o OUT.xml",
    "open the chart and save it again as the editor does, report header included", &RunResave};

} // namespace vok::cli
