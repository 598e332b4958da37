#pragma once
// The commands of vok-cli and what they share.

#include <iosfwd>
#include <string>
#include <vector>

#include "model/Prompts.h"

namespace vok::cli {

enum ExitStatus : int {
    EXIT_OK = 0,       // done
    EXIT_REJECTED = 1, // the input was refused or the output could not be written
    EXIT_USAGE = 2,    // the command line was wrong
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

} // namespace vok::cli
