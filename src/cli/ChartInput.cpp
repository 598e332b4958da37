/*
 * Loads one chart file into a new LoadedChart and reports a failure in the way the command's input
 * count calls for. With one chart, ReportUnreadable gives the editor's message and then a cause
 * line. With several, ReportFileProblem gives one line per file, and a file whose root is not a
 * chart is refused as well. When the caller passes a problem string, it receives the short reason
 * and the function returns null.
 */
#include "cli/ChartInput.h"

#include <ostream>

#include "cli/Command.h"
#include "document/ChartFile.h"
#include "document/DisplayPath.h"

namespace vok::cli {

namespace {

constexpr const char* kNotAChart = "not a chart (its root element is not <vkx>)";

std::string ProblemOf(const FileResult& result) {
    // The cause is used when it has one; otherwise the whole notice text becomes the problem.
    return result.cause.empty() ? result.notice.text : result.cause;
}

} // namespace

void ReportFileProblem(std::ostream& err, const std::string& path, const std::string& problem) {
    std::string line = problem;
    // Trailing line breaks are dropped first so they do not become trailing spaces, then inner
    // ones become spaces: "bad\nfile\n" is written as "bad file".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    err << "vok-cli: " << DisplayPath(path) << ": " << line << '\n';
}

std::unique_ptr<LoadedChart> LoadChart(const std::string& path, ChartInputs inputs, std::ostream& err,
                                       std::string* problem) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<LoadedChart> {
        if (problem)
            *problem = why;
        return nullptr;
    };
    auto loaded = std::make_unique<LoadedChart>();
    if (inputs == ChartInputs::One) {
        if (const FileResult read = ReadChartFile(loaded->chart, path, loaded->report); !read) {
            ReportUnreadable(err, path, read);
            return refuse(ProblemOf(read));
        }
    } else {
        bool rootIsChart = false;
        const FileResult read = ReadChartFile(loaded->chart, path, loaded->report, &rootIsChart);
        if (!read) {
            ReportFileProblem(err, path, ProblemOf(read));
            return refuse(ProblemOf(read));
        }
        if (!rootIsChart) {
            ReportFileProblem(err, path, kNotAChart);
            return refuse(kNotAChart);
        }
    }
    // Reading selects what it read; every output shows nothing selected.
    loaded->chart.ClearSelection();
    return loaded;
}

} // namespace vok::cli
