#include "document/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace {

RegularFileRead FromErrno(int error) {
    RegularFileRead r;
    r.error = error;
    r.problem = error == ENOENT || error == ENOTDIR ? RegularFileRead::NOT_FOUND
                : error == EACCES || error == EPERM ? RegularFileRead::PERMISSION_DENIED
                                                    : RegularFileRead::FAILED;
    return r;
}

RegularFileRead Problem(RegularFileRead::Problem problem) {
    RegularFileRead r;
    r.problem = problem;
    return r;
}

} // namespace

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& data) {
    data.clear();
    // Looked at before it is opened: opening a pipe or a device can block or
    // have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return FromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Problem(RegularFileRead::NOT_REGULAR_FILE);

    // Non-blocking and checked again, in case something else took the
    // name's place in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return FromErrno(errno);
    RegularFileRead result;
    if (::fstat(fd, &st) != 0) {
        result = FromErrno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result = Problem(RegularFileRead::NOT_REGULAR_FILE);
    } else if (static_cast<unsigned long long>(st.st_size) > maxSize) {
        result = Problem(RegularFileRead::TOO_LARGE);
    } else {
        // The size may change while it is read: read until the end, but never
        // more than one byte past the limit.
        data.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t done = 0;
        for (;;) {
            if (done == data.size()) {
                if (data.size() > maxSize) {
                    result = Problem(RegularFileRead::TOO_LARGE);
                    break;
                }
                data.resize(std::min(maxSize + 1, data.size() * 2 + 4096));
            }
            const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                result = FromErrno(errno);
                break;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        data.resize(result.problem == RegularFileRead::NONE ? done : 0);
    }
    ::close(fd);
    if (result.problem != RegularFileRead::NONE)
        data.clear();
    return result;
}

} // namespace vok
