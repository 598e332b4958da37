#include <ostream>

#include "cli/Command.h"

namespace vok::cli {

void StderrPrompts::MessageBox(const std::string& text, MessageIcon) {
    err_ << text;
    if (text.empty() || text.back() != '\n')
        err_ << '\n';
}

bool StderrPrompts::AskYesNo(const std::string& text) {
    err_ << text << '\n';
    return false;
}

bool ParseInputOutput(const std::vector<std::string>& args, std::string& input, std::string& output,
                      std::ostream& err) {
    input.clear();
    output.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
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
        } else if (input.empty()) {
            input = a;
        } else {
            err << "vok-cli: unexpected argument " << a << '\n';
            return false;
        }
    }
    if (input.empty() || output.empty()) {
        err << "vok-cli: " << (input.empty() ? "no chart file given" : "no output file given (-o)") << '\n';
        return false;
    }
    return true;
}

} // namespace vok::cli
