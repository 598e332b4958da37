// vok-cli: compiles and resaves chart files without a window.

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Command.h"

namespace vok::cli {

// First expansion of CommandList.h: a declaration of each command object, each of which is defined
// in its own file.
#define VOK_CLI_COMMAND(name) extern const Command name;
#include "cli/CommandList.h"
#undef VOK_CLI_COMMAND

namespace {

// Second expansion of the same list, as pointers; their order is the order usage lists the
// commands and lookup tries them.
const Command* const kCommands[] = {
#define VOK_CLI_COMMAND(name) &name,
#include "cli/CommandList.h"
#undef VOK_CLI_COMMAND
};

void PrintUsage(std::ostream& os) {
    os << "Usage: vok-cli COMMAND ARGUMENTS\n"
          "       vok-cli --help | --version\n"
          "\n"
          "Commands:\n";
    for (const Command* c : kCommands) {
        os << "  " << c->name << ' ' << c->arguments << '\n' << "      " << c->summary << '\n';
    }
    os << "\n"
          "Exit status: 0 done; 1 the input was refused, the output could not be\n"
          "written, no robot was found or the transfer failed (the reason on\n"
          "standard error; no output is left behind); 2 a wrong command line;\n"
          "3 check found warnings and no error.\n";
}

int Usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "vok-cli: " << problem << '\n';
    PrintUsage(std::cerr);
    return EXIT_USAGE;
}

} // namespace

int Main(int argc, char** argv) {
    // argv[0] is skipped when present; with argc of 0 the vector is empty and usage is reported.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return Usage("no command given");
    const std::string& first = args.front();
    // Help and version go to standard output and succeed, unlike usage errors, which go to
    // standard error.
    if (first == "--help" || first == "-h") {
        PrintUsage(std::cout);
        return EXIT_OK;
    }
    if (first == "--version") {
        std::cout << "vok-cli " << VOK_VERSION << '\n';
        return EXIT_OK;
    }
    for (const Command* c : kCommands) {
        if (first != c->name)
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        const int status = c->run(rest, std::cout, std::cerr);
        // Only a usage status adds the usage text; other failures leave just the command's own
        // messages.
        if (status == EXIT_USAGE)
            PrintUsage(std::cerr);
        return status;
    }
    // A first argument matching no command name, an unknown option included, ends here.
    return Usage("unknown command " + first);
}

} // namespace vok::cli

int main(int argc, char** argv) {
    return vok::cli::Main(argc, argv);
}
