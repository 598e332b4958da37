#include "cli/ChartInput.h"

#include <ostream>
#include <string_view>

#include "cli/Command.h"
#include "document/ChartFile.h"
#include "document/RegularFile.h"
#include "document/XMLReader.h"

namespace vok::cli {

namespace {

constexpr const char* kNotAChart = "not a chart (its root element is not <vkx>)";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Whether a well-formed document's root element is <vkx>: past the byte
// order mark, white space, the declaration, processing instructions and
// comments (a DOCTYPE never gets this far), the first tag.
bool RootIsChart(std::string_view doc) {
    if (StartsWith(doc, "\xEF\xBB\xBF"))
        doc.remove_prefix(3);
    for (;;) {
        const std::size_t tag = doc.find('<');
        if (tag == std::string_view::npos)
            return false;
        doc.remove_prefix(tag);
        std::string_view close;
        if (StartsWith(doc, "<?"))
            close = "?>";
        else if (StartsWith(doc, "<!--"))
            close = "-->";
        else
            break;
        const std::size_t end = doc.find(close);
        if (end == std::string_view::npos)
            return false;
        doc.remove_prefix(end + close.size());
    }
    if (!StartsWith(doc, "<vkx") || doc.size() == 4)
        return false;
    const char after = doc[4];
    return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

std::string ProblemOf(const FileResult& result) {
    return result.cause.empty() ? result.notice.text : result.cause;
}

} // namespace

void ReportFileProblem(std::ostream& err, const std::string& path, const std::string& problem) {
    std::string line = problem;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    err << "vok-cli: " << path << ": " << line << '\n';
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
        // Read here, so that the root can be looked at; a file that cannot
        // be read goes to the reader all the same, which says why.
        std::string data;
        const RegularFileRead file = ReadRegularFile(path, kMaxChartFileSize, data);
        const FileResult read = file.problem == RegularFileRead::NONE
                                    ? ReadChartData(loaded->chart, data, loaded->report)
                                    : ReadChartFile(loaded->chart, path, loaded->report);
        if (!read) {
            ReportFileProblem(err, path, ProblemOf(read));
            return refuse(ProblemOf(read));
        }
        if (file.problem == RegularFileRead::NONE && !RootIsChart(data)) {
            ReportFileProblem(err, path, kNotAChart);
            return refuse(kNotAChart);
        }
    }
    // Reading selects what it read; every output shows nothing selected.
    loaded->chart.ClearSelection();
    return loaded;
}

} // namespace vok::cli
