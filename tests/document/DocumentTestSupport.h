#pragma once
// What the document tests share: a chart with its own collaborators, a
// scratch folder and small file helpers.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cstdlib>
#include <unistd.h>

#include "document/MessageArea.h"
#include "support/Engine.h"

namespace vok::testing {

// The shared chart fixture with a bound log, as a freshly started editor has.
struct ChartEnv : Engine {
    CMessageArea log;

    ChartEnv() { log.Bind(); }
};

// A folder that is removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        // Memory-backed when there is one: every save syncs its file to the
        // disk, which is slow on a real disk and proves nothing more here.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vok-doc-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path path_;
};

// A line between two symbols' connectors, drawn as the work area draws it.
inline ObjectId Link(ChartEnv& env, ObjectId from, int key, ObjectId to,
                     std::vector<Point> bends = {}) {
    return env.Link(from, key, to, std::move(bends));
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vok::testing
