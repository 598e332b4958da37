#pragma once
// Where the document benchmarks write: a folder of this process's own in
// memory (/dev/shm where there is one) or on a real disk (VOK_BENCH_DISK, or
// the current folder), where a flush is the disk's cost.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>

namespace vok::bench {

inline std::string Folder(const std::filesystem::path& base, const std::string& what) {
    return (base / ("vok-bench-" + what + "-" + std::to_string(getpid()))).string();
}

inline std::filesystem::path MemoryBase() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                     : std::filesystem::temp_directory_path();
}

inline std::filesystem::path DiskBase() {
    const char* chosen = std::getenv("VOK_BENCH_DISK");
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::current_path();
}

// tmpfs and ramfs keep files in memory: a sync there costs nothing.
inline bool IsMemoryBacked(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return true;
    return fs.f_type == 0x01021994 /* tmpfs */ ||
           fs.f_type == static_cast<decltype(fs.f_type)>(0x858458f6) /* ramfs */;
}

} // namespace vok::bench
