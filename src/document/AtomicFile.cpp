#include "document/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace {

ssize_t SysWrite(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int SysFsync(int fd) { return ::fsync(fd); }
int SysRename(const char* from, const char* to) { return ::rename(from, to); }

const AtomicFileOps kSystemOps{&SysWrite, &SysFsync, &SysRename};

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no other writer uses: pid, a counter and a random part, so two
// saves of the same file (or two programs) never share a temporary.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%08x", static_cast<long>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(random()));
    std::string dir = DirectoryOf(path);
    if (dir != "/")
        dir += '/';
    return dir + "." + BaseNameOf(path) + suffix;
}

int WriteAll(const AtomicFileOps& ops, int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno != 0 ? errno : EIO;
        }
        if (n == 0)
            return ENOSPC; // a write that makes no progress would loop forever
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes the rename itself durable. A failure here is not reported: the new
// file is already in place and complete.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

const AtomicFileOps& SystemFileOps() { return kSystemOps; }

std::string DescribeError(int error) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r(error, buffer, sizeof buffer);
#else
    if (::strerror_r(error, buffer, sizeof buffer) != 0)
        std::snprintf(buffer, sizeof buffer, "error %d", error);
    return buffer;
#endif
}

int WriteFileAtomically(const std::string& path, std::string_view data,
                        const AtomicFileOps& ops) {
    if (path.empty())
        return ENOENT;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TemporaryNameFor(path);
        // 0666 so that the umask decides, as for any new file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return error;
    };

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    if (const int error = WriteAll(ops, fd, data))
        return fail(error);
    if (ops.fsync(fd) != 0)
        return fail(errno != 0 ? errno : EIO);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail(errno != 0 ? errno : EIO);
    if (ops.rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno != 0 ? errno : EIO);
    SyncDirectory(DirectoryOf(path));
    return 0;
}

} // namespace vok
