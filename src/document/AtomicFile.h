#pragma once
// Replacing a file without ever leaving it half written: the data goes to a
// temporary file beside the target, is flushed to the disk and then renamed
// over the target. A failure at any step leaves the old file as it was.
//
// The target is the file a symbolic link names, not the link itself; a target
// that exists and is not a regular file (a folder, a device, a pipe) is
// refused, never replaced. Where the file system offers unnamed temporary
// files (O_TMPFILE), the data is written to one and only given a name just
// before the rename; where it does not, and for a save killed in between,
// the next save of the same file removes the temporaries that processes no
// longer running left beside it.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vok {

// The system calls the writer relies on. Tests swap one of them for a
// failing one, since a real full disk cannot be arranged on demand.
struct AtomicFileOps {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    // Off: always a named temporary file, as on a file system without
    // O_TMPFILE.
    bool unnamedTemporary = true;
};

// write(2), fsync(2) and rename(2), unnamed temporaries where possible.
const AtomicFileOps& SystemFileOps();

// 0 when the file that `path` names now holds exactly `data`; otherwise the
// errno of the step that failed (EISDIR for a folder, ENOTSUP for anything
// else that is not a regular file, ELOOP for a loop of links), with the
// target untouched and no temporary file left behind.
int WriteFileAtomically(const std::string& path, std::string_view data,
                        const AtomicFileOps& ops = SystemFileOps());

// The prefix of the temporary files that a save of `path` writes beside it:
// "." + the file's name + ".tmp-", followed by the writer's process id.
std::string TemporaryPrefixFor(const std::string& path);

// The system's description of an errno value.
std::string DescribeError(int error);

} // namespace vok
