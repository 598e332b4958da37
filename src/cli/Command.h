#pragma once
// The commands of vok-cli and what they share.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "document/FileResult.h"
#include "model/Prompts.h"

namespace vok {
class CFlowObjectManager;
}

namespace vok::cli {

enum ExitStatus : int {
    EXIT_OK = 0,       // done
    EXIT_REJECTED = 1, // the input was refused or the output could not be written
    EXIT_USAGE = 2,    // the command line was wrong
    EXIT_WARNINGS = 3, // check: warnings only
};

struct Command {
    const char* name;
    const char* arguments; // as shown in the usage, e.g. "CHART.xml -o PROGRAM.bin"
    const char* summary;
    // Arguments after the command name. A usage error is reported by
    // returning EXIT_USAGE after writing the reason to err; the caller then
    // adds the usage text.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Message boxes become lines on standard error; nobody is there to answer a
// question or choose a file, so questions get No and choices are cancelled.
class StderrPrompts final : public IPrompts {
public:
    explicit StderrPrompts(std::ostream& err) : err_(err) {}
    void MessageBox(const std::string& text, MessageIcon icon) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec&) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec&) override { return {}; }

private:
    std::ostream& err_;
};

// "IN -o OUT" (or "--output OUT", in any order). False, with the reason on
// err, when the arguments do not have that shape.
bool ParseInputOutput(const std::vector<std::string>& args, std::string& input, std::string& output,
                      std::ostream& err);

// "IN... -o OUT" for a command that takes several charts: the charts in the
// order given. The same reasons as ParseInputOutput when the shape is wrong;
// without needOutput, -o is not taken at all.
bool ParseInputsOutput(const std::vector<std::string>& args, std::vector<std::string>& inputs,
                       std::string& output, std::ostream& err, bool needOutput = true);

// For a command given several charts, -o names a folder: the file in it for
// each chart, named as the chart with `extension` (".bin", ".png"). False
// with the reason on err when -o is "-" or two charts would be written to
// one file.
bool OutputsInFolder(const std::vector<std::string>& inputs, const std::string& folder,
                     const char* extension, std::vector<std::string>& outputs, std::ostream& err);

// Makes the output folder when it is not there; false with the reason on err
// when it cannot be made or something else stands in its place.
bool MakeOutputFolder(const std::string& folder, std::ostream& err);

// A class's charts, each made into a file of its own in the folder (named as
// OutputsInFolder names it): make gives the file's bytes, or sets why and
// gives nothing. A chart that cannot be read or made is said in its turn and
// the others are written all the same. The command's exit status.
using MakeFile = std::function<std::string(const CFlowObjectManager& chart, const char*& why)>;
int WriteEachIntoFolder(const std::vector<std::string>& inputs, const std::string& folder,
                        const char* extension, std::ostream& err, const MakeFile& make);

// The text of a message box, as a line (or lines) on err.
void ShowNotice(std::ostream& err, const Notice& notice);

// Why a file could not be read: the editor's message, then the cause on a
// line of its own, naming the file, so that a run over many files says
// which one and why.
void ReportUnreadable(std::ostream& err, const std::string& path, const FileResult& result);

// Why a simulator field could not be read: the headline, then the field
// and the reason on a line of their own.
void ReportUnreadableField(std::ostream& err, const std::string& field, const std::string& problem);

// The output file named by -o: "-" is standard output, written as it is;
// any other name is replaced atomically. False after the editor's write
// error message when the bytes did not all reach it.
bool WriteOutput(const std::string& output, std::string_view bytes, std::ostream& out,
                 std::ostream& err);

} // namespace vok::cli
