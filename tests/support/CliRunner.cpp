/*
 * Spawns a program with fork and execve, sending its standard output and error into fresh
 * temporary files that the parent reads back and deletes once the child has ended; small helpers
 * then split and join the texts. The argument and environment arrays are built before the fork, so
 * the child only opens files, redirects, switches user and execs.
 */
#include "support/CliRunner.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vok::testing {

namespace {

// A new empty file in the temporary folder, outside every folder a test
// looks into.
std::string TemporaryFile() {
    // An unset or empty TMPDIR falls back to /tmp; mkstemp fills in the XXXXXX in place, so
    // pattern becomes the created file's name.
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/vok-cli-run-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    // An empty name signals failure, which RunProgram answers with status -1 and empty texts.
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

std::string ReadAndRemove(const std::string& path) {
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    ::unlink(path.c_str());
    return text;
}

// True only for an entry of the form NAME=..., so "DISPLAY=:0" names DISPLAY but "DISPLAYX=1" and
// a bare "DISPLAY" do not.
bool Names(std::string_view entry, std::string_view variable) {
    return entry.size() > variable.size() && entry.substr(0, variable.size()) == variable &&
           entry[variable.size()] == '=';
}

} // namespace

CliRun RunProgram(const std::string& program, const std::vector<std::string>& args, const CliOptions& options) {
    CliRun run;
    // A caller's output file is written by the child but never read or removed here; standard
    // error always goes to a temporary file.
    const std::string out = options.standardOutput.empty() ? TemporaryFile() : options.standardOutput;
    const std::string err = TemporaryFile();
    if (out.empty() || err.empty())
        return run;

    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a process with threads.
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into argStore's strings, which must stay alive until execve; argv[0] is the
    // program path itself.
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (options.withoutDisplay &&
            (Names(*e, "QT_QPA_PLATFORM") || Names(*e, "DISPLAY") || Names(*e, "WAYLAND_DISPLAY")))
            continue;
        envp.push_back(*e);
    }
    envp.push_back(nullptr);
    // Without root rights the option is ignored and the program runs as the current user.
    const bool asNobody = options.asNobody && ::geteuid() == 0;

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Status 127 marks every failure in the child before the program takes over, a failed
        // execve included.
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(127);
        // The group is changed before the user, since after setuid the process may no longer
        // change its group.
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(127);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        // Waits again whenever a signal interrupts the wait.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A program killed by signal 9 reports 137, as a shell would.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Even when fork fails, status stays -1 and both temporary files are still read and removed.
    if (options.standardOutput.empty())
        run.out = ReadAndRemove(out);
    run.err = ReadAndRemove(err);
    return run;
}

// A last line without a line break is still returned; an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace vok::testing
