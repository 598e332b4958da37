// check: the chart checks of the editor for a class's charts, one line for
// each finding and a summary for each chart; --json for scripts.

#include <cstdio>
#include <ostream>

#include "check/ChartCheck.h"
#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "document/DisplayPath.h"

namespace vok::cli {

namespace {

// One input's result, kept for the JSON report; findings stay empty for an unreadable file, and
// problem holds the short reason LoadChart gave.
struct CheckedFile {
    std::string path;
    bool readable = false;
    std::string problem; // why it could not be read
    std::vector<check::Finding> findings;
};

// A file's name as one line of UTF-8, whatever bytes it holds.
void WriteText(std::ostream& out, const CheckedFile& file) {
    // Each finding line is prefixed with the file name, and the summary line is written even when
    // there are no findings.
    const std::string name = DisplayPath(file.path);
    for (const check::Finding& f : file.findings)
        out << name << ": " << check::FindingLine(f) << '\n';
    out << name << ": " << check::FindingsSummary(file.findings) << '\n';
}

// --- JSON ------------------------------------------------------------------------------

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            q += "\\\"";
            break;
        case '\\':
            q += "\\\\";
            break;
        case '\n':
            q += "\\n";
            break;
        case '\r':
            q += "\\r";
            break;
        case '\t':
            q += "\\t";
            break;
        default:
            if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                q += escaped;
            } else {
                q += c;
            }
        }
    }
    return q + "\"";
}

const char* ConnectorName(int connector) {
    // Any connector value other than CONNECTOR_BRANCH is written as next.
    return connector == CONNECTOR_BRANCH ? "branch" : "next";
}

void WriteJsonFinding(std::ostream& out, const check::Finding& f) {
    out << "{\"kind\": " << Quoted(check::FindingKindName(f.kind))
        << ", \"level\": " << Quoted(check::LevelName(f.level)) << ", \"address\": ";
    // An address is written only for a finding tied to a symbol with a non-negative address;
    // otherwise it is JSON null, and the label is null too when there is no symbol.
    if (f.symbol != 0 && f.address >= 0)
        out << f.address;
    else
        out << "null";
    out << ", \"label\": " << (f.symbol != 0 ? Quoted(f.label) : "null");
    // A negative connector omits the key entirely rather than writing null.
    if (f.connector >= 0)
        out << ", \"connector\": " << Quoted(ConnectorName(f.connector));
    out << ", \"text\": " << Quoted(f.text) << '}';
}

void WriteJson(std::ostream& out, const std::vector<CheckedFile>& files) {
    out << "{\"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const CheckedFile& file = files[i];
        // The first entry opens on a new indented line and later ones follow a comma, keeping the
        // array valid JSON.
        out << (i ? ",\n  " : "\n  ") << "{\"file\": " << Quoted(DisplayPath(file.path));
        // An unreadable file carries only its problem, with no counts or findings.
        if (!file.readable) {
            out << ", \"readable\": false, \"problem\": " << Quoted(file.problem) << '}';
            continue;
        }
        const check::FindingCount count = check::CountFindings(file.findings);
        out << ", \"readable\": true, \"errors\": " << count.errors << ", \"warnings\": " << count.warnings
            << ", \"findings\": [";
        for (std::size_t k = 0; k < file.findings.size(); ++k) {
            out << (k ? ",\n    " : "\n    ");
            WriteJsonFinding(out, file.findings[k]);
        }
        // An empty list closes on the same line as []; otherwise the bracket goes on a line of its
        // own.
        out << (file.findings.empty() ? "]}" : "\n  ]}");
    }
    out << "\n]}\n";
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    bool json = false;
    // --json may stand anywhere among the arguments; it is taken out first so the parse does not
    // call it an unknown option.
    for (const std::string& a : args) {
        if (a == "--json")
            json = true;
        else
            rest.push_back(a);
    }
    std::vector<std::string> inputs;
    std::string unused;
    // With needOutput false, a -o here is reported as an unknown option.
    if (!ParseInputsOutput(rest, inputs, unused, err, false))
        return EXIT_USAGE;
    // One input keeps the editor's two-part report; several switch to one line per file plus the
    // root check.
    const ChartInputs mode = inputs.size() == 1 ? ChartInputs::One : ChartInputs::Class;

    std::vector<CheckedFile> files;
    bool errors = false;
    bool warnings = false;
    for (const std::string& path : inputs) {
        CheckedFile file;
        file.path = path;
        // What went before stays before the line about this file.
        out.flush();
        if (const std::unique_ptr<LoadedChart> loaded = LoadChart(path, mode, err, &file.problem)) {
            file.readable = true;
            file.findings = check::CheckChart(loaded->chart);
        }
        const check::FindingCount count = check::CountFindings(file.findings);
        // An unreadable file counts as an error, so the run exits 1 even when every readable chart
        // is clean.
        errors = errors || !file.readable || count.errors > 0;
        warnings = warnings || count.warnings > 0;
        if (!json && file.readable)
            WriteText(out, file);
        if (json)
            files.push_back(std::move(file));
    }
    if (json)
        WriteJson(out, files);
    // Errors outrank warnings: one error among many warnings still exits 1, and warnings alone
    // give 3.
    return errors ? EXIT_REJECTED : warnings ? EXIT_WARNINGS : EXIT_OK;
}

} // namespace

extern const Command kCheckCommand{
    "check", "[--json] CHART.xml...",
    "check each chart as the editor does before it sends it: every finding as FILE: SYMBOL: TEXT, then a "
    "summary for each chart; --json writes them as JSON instead. Exit status 0 with no findings, 3 with "
    "warnings only, 1 with an error or a file that cannot be read",
    &RunCheck};

} // namespace vok::cli
