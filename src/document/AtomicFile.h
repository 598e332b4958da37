#pragma once
// Replacing a file without ever leaving it half written: the data goes to a
// temporary file beside the target, is flushed to the disk and then renamed
// over the target. A failure at any step leaves the old file as it was.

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
};

// write(2), fsync(2) and rename(2).
const AtomicFileOps& SystemFileOps();

// 0 when `path` now holds exactly `data`; otherwise the errno of the step that
// failed, with the target untouched and no temporary file left behind.
int WriteFileAtomically(const std::string& path, std::string_view data,
                        const AtomicFileOps& ops = SystemFileOps());

// The system's description of an errno value.
std::string DescribeError(int error);

} // namespace vok
