/*
 * Shared plumbing for the commands: parsing the "IN... -o OUT" shape, turning notices and prompts
 * into lines on standard error, and writing output to standard output or atomically to a file.
 * WriteEachIntoFolder joins these for a class of charts. It derives and checks one output name per
 * input, makes the folder, and loads each chart with per-file reporting. It then asks the caller's
 * make function for the bytes and queues them on an OutputWriter, whose Finish settles the final
 * status.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/ChartInput.h"
#include "cli/Command.h"
#include "cli/OutputWriter.h"
#include "document/AtomicFile.h"
#include "document/DisplayPath.h"
#include "document/FileResult.h"

namespace vok::cli {

void ShowNotice(std::ostream& err, const Notice& notice) {
    err << notice.text;
    // A newline is added only when the text lacks one, so a notice ending in a line break is not
    // followed by a blank line.
    if (notice.text.empty() || notice.text.back() != '\n')
        err << '\n';
}

void ReportUnreadable(std::ostream& err, const std::string& path, const FileResult& result) {
    if (!result.notice.text.empty())
        ShowNotice(err, result.notice);
    // Either part is skipped when empty; a result with neither writes nothing.
    if (!result.cause.empty())
        err << "vok-cli: " << DisplayPath(path) << ": " << result.cause << '\n';
}

namespace {

// 0 or the errno of the write that failed.
int WriteToStandardOutput(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked, so the loop resumes from done, and an
        // interrupted call is retried.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that accepts nothing would make no progress, so it is reported as EIO.
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    // A pipe or a terminal has nothing to sync; a redirected file does, and a
    // full disk may only say so now.
    if (::fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

} // namespace

bool WriteOutput(const std::string& output, std::string_view bytes, std::ostream& out,
                 std::ostream& err) {
    int error = 0;
    if (output == "-") {
        out.flush(); // whatever went before stays before
        error = WriteToStandardOutput(bytes);
    } else {
        error = WriteFileAtomically(output, bytes);
    }
    if (error != 0) {
        ShowNotice(err, Notice{FormatWriteError(error), MessageIcon::Error});
        return false;
    }
    return true;
}

void StderrPrompts::MessageBox(const std::string& text, MessageIcon icon) {
    ShowNotice(err_, Notice{text, icon});
}

bool StderrPrompts::AskYesNo(const std::string& text) {
    err_ << text << '\n';
    return false;
}

namespace {

// The one walk over "IN... -o OUT": at most maxInputs charts (a further one
// is an unexpected argument where it stands), -o only when needOutput.
bool ParseCharts(const std::vector<std::string>& args, std::size_t maxInputs, bool needOutput,
                 std::vector<std::string>& inputs, std::string& output, std::ostream& err) {
    inputs.clear();
    output.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The flag takes the next argument whatever it looks like, so "-o -x" names an output "-x"
        // and "-o -" names standard output.
        if (needOutput && (a == "-o" || a == "--output")) {
            if (i + 1 >= args.size()) {
                err << "vok-cli: " << a << " needs a file name\n";
                return false;
            }
            if (!output.empty()) {
                err << "vok-cli: more than one output file\n";
                return false;
            }
            output = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "vok-cli: unknown option " << a << '\n';
            return false;
        } else if (inputs.size() < maxInputs) {
            inputs.push_back(a);
        } else {
            err << "vok-cli: unexpected argument " << a << '\n';
            return false;
        }
    }
    // When both are missing, only the missing charts are named.
    if (inputs.empty() || (needOutput && output.empty())) {
        err << "vok-cli: " << (inputs.empty() ? "no chart file given" : "no output file given (-o)")
            << '\n';
        return false;
    }
    return true;
}

} // namespace

bool ParseInputOutput(const std::vector<std::string>& args, std::string& input, std::string& output,
                      std::ostream& err) {
    std::vector<std::string> inputs;
    input.clear();
    if (!ParseCharts(args, 1, true, inputs, output, err))
        return false;
    input = inputs.front();
    return true;
}

bool ParseInputsOutput(const std::vector<std::string>& args, std::vector<std::string>& inputs,
                       std::string& output, std::ostream& err, bool needOutput) {
    // max_size stands for no limit on the number of inputs.
    return ParseCharts(args, inputs.max_size(), needOutput, inputs, output, err);
}

bool OutputsInFolder(const std::vector<std::string>& inputs, const std::string& folder,
                     const char* extension, std::vector<std::string>& outputs, std::ostream& err) {
    if (folder == "-") {
        err << "vok-cli: with several charts, -o names a folder\n";
        return false;
    }
    outputs.clear();
    for (const std::string& input : inputs) {
        const std::filesystem::path name = std::filesystem::path(input).filename();
        std::string stem = name.stem().string();
        // A name with no usable stem falls back to the whole file name, or to "chart" when even
        // that is empty: an input ending in a slash has an empty filename and becomes chart.bin.
        if (stem.empty() || stem == "." || stem == "..")
            stem = name.string().empty() ? "chart" : name.string();
        const std::string output = (std::filesystem::path(folder) / (stem + extension)).string();
        // Inputs that share a stem in different folders, such as a/x.xml and b/x.xml, both map to
        // x.bin and are refused before anything is written.
        if (std::find(outputs.begin(), outputs.end(), output) != outputs.end()) {
            err << "vok-cli: two charts would both be written to " << output << '\n';
            return false;
        }
        outputs.push_back(output);
    }
    return true;
}

bool MakeOutputFolder(const std::string& folder, std::ostream& err) {
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    const int error = errno;
    struct stat st {};
    // mkdir gives EEXIST for any existing entry, so stat tells an existing folder, which is
    // accepted, from a file standing in its place.
    if (error == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    ReportFileProblem(err, folder, error == EEXIST ? "not a folder" : std::strerror(error));
    return false;
}

int WriteEachIntoFolder(const std::vector<std::string>& inputs, const std::string& folder,
                        const char* extension, std::ostream& err, const MakeFile& make) {
    std::vector<std::string> outputs;
    if (!OutputsInFolder(inputs, folder, extension, outputs, err))
        return EXIT_USAGE;
    if (!MakeOutputFolder(folder, err))
        return EXIT_REJECTED;
    int status = EXIT_OK;
    OutputWriter writer(err);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::unique_ptr<LoadedChart> loaded = LoadChart(inputs[i], ChartInputs::Class, err);
        if (!loaded) {
            status = EXIT_REJECTED;
            // LoadChart has already reported the file; the remaining charts still run.
            continue;
        }
        const char* why = nullptr;
        std::string bytes = make(loaded->chart, why);
        if (why) {
            ReportFileProblem(err, inputs[i], why);
            status = EXIT_REJECTED;
        } else {
            writer.Write(outputs[i], std::move(bytes));
        }
    }
    // Finish waits for every queued file; a failed write makes the status EXIT_REJECTED even when
    // every chart loaded.
    return writer.Finish() ? status : EXIT_REJECTED;
}

} // namespace vok::cli
