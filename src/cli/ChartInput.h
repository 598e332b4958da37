#pragma once
// Reading the charts named on the command line, the one way every command
// reads them: into a chart of its own, as a freshly started editor opens a
// file, with nothing selected.
//
// A file that cannot be read is said in one of two ways. A command given one
// chart says it as before: the editor's message, then a line that names the
// file and why. A command given a class's charts says it in one line per
// file, naming it and why, and goes on with the others; there a file that
// is well-formed XML but no chart at all (its root is not <vkx>, which the
// editor would open as an empty chart) is refused too.

#include <iosfwd>
#include <memory>
#include <string>

#include "model/ReportHeader.h"
#include "model/StandaloneChart.h"

namespace vok::cli {

struct LoadedChart {
    StandaloneChart fresh;
    REPORT_HEADER report;
    CFlowObjectManager& chart = fresh.chart;
};

enum class ChartInputs {
    One,   // the command was given one chart
    Class, // the command was given several
};

// The chart in the file, or null after saying why on err (and in `problem`,
// when given, in a few words).
std::unique_ptr<LoadedChart> LoadChart(const std::string& path, ChartInputs inputs, std::ostream& err,
                                       std::string* problem = nullptr);

// The one line that names a file or an output and says what went wrong with
// it, for a command given several charts: "vok-cli: PATH: PROBLEM", every
// line break of the problem made a space.
void ReportFileProblem(std::ostream& err, const std::string& path, const std::string& problem);

} // namespace vok::cli
