#pragma once
// Runs a command-line program as a script would: its arguments, its exit
// status, everything it wrote on standard output and standard error. The
// tests of vok-cli all run it through here, and read what it wrote with
// ReadFile.

#include <string>
#include <vector>

namespace vok::testing {

struct CliRun {
    int status = -1; // the exit status, 128 + the signal when one ended it
    std::string out;
    std::string err;
};

struct CliOptions {
    // A file that takes standard output instead (out stays empty), for a
    // test of what is written there as it is.
    std::string standardOutput;
    // As user nobody, when the test runs as root: permissions then count.
    bool asNobody = false;
    // Without a display or a Qt platform named in the environment
    // (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY), as from a plain console.
    bool withoutDisplay = false;
};

CliRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CliOptions& options = {});

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

// A file's bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// The arguments of a, then those of b.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b);

} // namespace vok::testing
