#include "document/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vok {

namespace {

ssize_t SysWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int SysFsync(int fd) {
    return ::fsync(fd);
}
int SysRename(const char* from, const char* to) {
    return ::rename(from, to);
}

const AtomicFileOps kSystemOps{&SysWrite, &SysFsync, &SysRename, true};

// Enough for any chain of links a user sets up; the kernel's own limit.
constexpr int kMaxLinkHops = 40;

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

int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

// The file that `path` names once every symbolic link on its last part is
// followed. A link to a file that does not exist yet names where it will be.
int FollowLinks(std::string path, std::string& target) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return 0;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = 0;
        while ((n = ::readlink(path.c_str(), link.data(), link.size())) >= 0 &&
               static_cast<std::size_t>(n) == link.size())
            link.resize(link.size() * 2);
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOENT;
        link.resize(static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const std::string dir = DirectoryOf(path);
            link = (dir == "/" ? dir : dir + '/') + link;
        }
        path = std::move(link);
    }
    return ELOOP;
}

// A name no other writer uses: pid, a counter and a random part, so two
// saves of the same file (or two programs) never share a temporary.
std::string TemporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld-%u-%08x", static_cast<long>(::getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(random()));
    std::string dir = DirectoryOf(path);
    if (dir != "/")
        dir += '/';
    return dir + TemporaryPrefixFor(path) + suffix;
}

// Temporaries beside `path` whose writer was killed before it could rename
// or remove them. A process that still runs (or runs as another user, or was
// given the same id since) keeps its temporaries.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string prefix = TemporaryPrefixFor(path);
    DIR* dir = ::opendir(DirectoryOf(path).c_str());
    if (!dir)
        return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(name + prefix.size(), &end, 10);
        if (errno != 0 || end == name + prefix.size() || *end != '-' || pid <= 0 || pid == self)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

int WriteAll(const AtomicFileOps& ops, int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        errno = 0;
        const ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ErrnoOr(EIO);
        }
        if (n == 0)
            return ENOSPC; // a write that makes no progress would loop forever
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes, keeps the old file's permissions and flushes to the disk.
int FillAndSync(const AtomicFileOps& ops, int fd, std::string_view data, const struct stat* old) {
    // A replaced file keeps its permissions.
    if (old)
        ::fchmod(fd, old->st_mode & 07777);
    if (const int error = WriteAll(ops, fd, data))
        return error;
    errno = 0;
    if (ops.fsync(fd) != 0)
        return ErrnoOr(EIO);
    return 0;
}

// Gives the unnamed file behind fd a temporary name. False when the system
// will not (no /proc and no privilege for AT_EMPTY_PATH).
bool NameUnnamedFile(int fd, const std::string& path, std::string& temp) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = TemporaryNameFor(path);
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The rename that puts the new file in place, and the sync that makes the
// rename itself durable. A failure of that sync is not reported: the new
// file is already in place and complete.
int Publish(const AtomicFileOps& ops, const std::string& temp, const std::string& target) {
    errno = 0;
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        const int error = ErrnoOr(EIO);
        ::unlink(temp.c_str());
        return error;
    }
    const int fd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return 0;
}

// -1 when the file system offers no unnamed temporary; otherwise the result.
int WriteThroughUnnamedFile(const AtomicFileOps& ops, const std::string& target,
                            std::string_view data, const struct stat* old) {
#ifdef O_TMPFILE
    // 0666 so that the umask decides, as for any new file.
    const int fd = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (const int error = FillAndSync(ops, fd, data, old)) {
        ::close(fd);
        return error;
    }
    std::string temp;
    if (!NameUnnamedFile(fd, target, temp)) {
        ::close(fd);
        return -1;
    }
    if (::close(fd) != 0) {
        const int error = ErrnoOr(EIO);
        ::unlink(temp.c_str());
        return error;
    }
    return Publish(ops, temp, target);
#else
    (void)ops, (void)target, (void)data, (void)old;
    return -1;
#endif
}

int WriteThroughNamedFile(const AtomicFileOps& ops, const std::string& target,
                          std::string_view data, const struct stat* old) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TemporaryNameFor(target);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    int error = FillAndSync(ops, fd, data, old);
    if (::close(fd) != 0 && error == 0)
        error = ErrnoOr(EIO);
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    return Publish(ops, temp, target);
}

} // namespace

const AtomicFileOps& SystemFileOps() {
    return kSystemOps;
}

std::string TemporaryPrefixFor(const std::string& path) {
    std::string prefix(1, '.');
    prefix += BaseNameOf(path);
    prefix += ".tmp-";
    return prefix;
}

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

int WriteFileAtomically(const std::string& path, std::string_view data, const AtomicFileOps& ops) {
    if (path.empty())
        return ENOENT;
    std::string target;
    if (const int error = FollowLinks(path, target))
        return error;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    // A device, a pipe or a socket would be replaced by a plain file, and
    // what was meant for it would never reach it.
    if (exists && !S_ISREG(old.st_mode))
        return ENOTSUP;

    RemoveStaleTemporaries(target);
    if (ops.unnamedTemporary) {
        const int result = WriteThroughUnnamedFile(ops, target, data, exists ? &old : nullptr);
        if (result >= 0)
            return result;
    }
    return WriteThroughNamedFile(ops, target, data, exists ? &old : nullptr);
}

} // namespace vok
